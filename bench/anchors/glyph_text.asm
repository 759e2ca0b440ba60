; glyph_text(text, x, y): the zero-terminated text (far pointer) in the 8 x 8
; font at `font`, the first character's bottom-left pixel at (x, y), the
; characters 8 pixels apart. For columns not on a byte boundary only: each
; glyph row, bottom row first, is two bytes, the row's bits shifted right by
; x mod 8 into the first and the rest into the second, each byte read and
; then written.
glyph_text:
        push bp
        mov bp, sp
        push ds
        push es
        push si
        push di
        push bx
        push cx
        mov ax, 0xA000
        mov es, ax
        imul di, [bp + 6], 80     ; y
        mov ax, [bp + 8]          ; x
        mov cx, ax
        shr ax, 3
        add di, ax
        and cl, 7
        lds si, [bp + 10]         ; text
.char:  lodsb
        test al, al
        jz .done
        movzx bx, al
        shl bx, 3
        add bx, font - 0x20 * 8
        mov dl, 8
        push di
.row:   mov ah, [cs:bx]
        xor al, al
        shr ax, cl
        mov dh, [es:di]
        mov [es:di], ah
        mov dh, [es:di + 1]
        mov [es:di + 1], al
        inc bx
        sub di, 80
        dec dl
        jnz .row
        pop di
        inc di
        jmp .char
.done:  pop cx
        pop bx
        pop di
        pop si
        pop es
        pop ds
        pop bp
        retf 8
