; no_op(a, b, c): the entry and return a slot needs, around an empty body:
; the caller's DS and BP kept, DS set to the kernel's own segment, the
; arguments addressed in place, three words removed on return.
no_op:
        push bp
        mov bp, sp
        push ds
        push cs
        pop ds
        call .body
        pop ds
        pop bp
        retf 6
.body:  ret
