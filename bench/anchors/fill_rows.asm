; fill_rows(first, rows, row_bytes): from video offset `first`, `rows` scan
; lines of `row_bytes` bytes each (the next line 80 bytes on from the
; start of the last), each byte read and then written 0xFF. The one
; instruction `or [es:di], al` is the pair: its read loads the latches,
; its write stores 0xFF whatever it read.
fill_rows:
        push bp
        mov bp, sp
        push es
        push di
        push si
        push cx
        mov ax, 0xA000
        mov es, ax
        mov si, [bp + 10]         ; first
        mov dx, [bp + 8]          ; rows
        mov al, 0xFF
.row:   mov di, si
        mov cx, [bp + 6]          ; row_bytes
.byte:  or [es:di], al
        inc di
        loop .byte
        add si, 80
        dec dx
        jnz .row
        pop cx
        pop si
        pop di
        pop es
        pop bp
        retf 6
