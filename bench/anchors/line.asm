; line(x1, y1, x2, y2): a line between two points on the screen, neither
; horizontal, vertical nor at 45 degrees, by Bresenham's method walked from
; the end with the smaller major coordinate; every pixel's byte read and
; then written with the pixel's bit. The error term steps diagonally when
; it is above zero.
%macro pixel_address 0            ; ax = x, bx = y -> di = offset, bl = bit (cx lost)
        imul di, bx, 80
        mov cx, ax
        shr cx, 3
        add di, cx
        mov cl, al
        and cl, 7
        mov bl, 0x80
        shr bl, cl
%endmacro

line:
        push bp
        mov bp, sp
        push es
        push di
        push si
        push bx
        push cx
        sub sp, 6                 ; [bp-12] major length, [bp-14] minor length, [bp-16] step
        mov ax, 0xA000
        mov es, ax
        mov ax, [bp + 12]         ; x1
        mov bx, [bp + 10]         ; y1
        mov cx, [bp + 8]          ; x2
        mov dx, [bp + 6]          ; y2
        mov si, cx
        sub si, ax
        jns .adx
        neg si
.adx:   mov di, dx
        sub di, bx
        jns .ady
        neg di
.ady:   cmp si, di
        jb .y_major

        cmp ax, cx                ; x major: from the smaller x
        jle .x_ordered
        xchg ax, cx
        xchg bx, dx
.x_ordered:
        mov [bp - 12], si
        mov [bp - 14], di
        mov word [bp - 16], 80
        cmp bx, dx
        jle .x_down
        mov word [bp - 16], -80
.x_down:
        pixel_address
        mov si, [bp - 14]
        add si, si                ; straight step 2 * ady
        mov dx, si
        sub dx, [bp - 12]
        sub dx, [bp - 12]         ; diagonal step 2 * ady - 2 * adx
        mov ax, [bp - 16]
        mov cx, [bp - 12]
        inc cx
        push si
        sub si, [bp - 12]         ; error 2 * ady - adx
        pop bp
.x_pixel:
        mov bh, [es:di]
        mov [es:di], bl
        ror bl, 1
        adc di, 0
        test si, si
        jg .x_diagonal
        add si, bp
        loop .x_pixel
        jmp .done
.x_diagonal:
        add si, dx
        add di, ax
        loop .x_pixel
        jmp .done

.y_major:
        cmp bx, dx                ; y major: from the smaller y
        jle .y_ordered
        xchg ax, cx
        xchg bx, dx
.y_ordered:
        mov [bp - 12], di
        mov [bp - 14], si
        sub cx, ax
        mov [bp - 16], cx         ; x2 - x1: its sign is the direction
        pixel_address
        mov si, [bp - 14]
        add si, si                ; straight step 2 * adx
        mov dx, si
        sub dx, [bp - 12]
        sub dx, [bp - 12]         ; diagonal step 2 * adx - 2 * ady
        mov ax, 80
        mov cx, [bp - 12]
        inc cx
        push si
        sub si, [bp - 12]         ; error 2 * adx - ady
        cmp word [bp - 16], 0
        pop bp
        jl .left_pixel
.right_pixel:
        mov bh, [es:di]
        mov [es:di], bl
        add di, ax
        test si, si
        jg .right_diagonal
        add si, bp
        loop .right_pixel
        jmp .done
.right_diagonal:
        ror bl, 1
        adc di, 0
        add si, dx
        loop .right_pixel
        jmp .done
.left_pixel:
        mov bh, [es:di]
        mov [es:di], bl
        add di, ax
        test si, si
        jg .left_diagonal
        add si, bp
        loop .left_pixel
        jmp .done
.left_diagonal:
        rol bl, 1
        sbb di, 0
        add si, dx
        loop .left_pixel

.done:  add sp, 6
        pop cx
        pop bx
        pop si
        pop di
        pop es
        pop bp
        retf 8
