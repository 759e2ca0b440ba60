; The adapter probe, a DOS .COM: runs the register programs of PROG.BIN on
; the adapter in mode 0x0F and writes what each left behind to OUT.BIN, so
; that the same programs run on the model can be compared byte for byte.
;
; PROG.BIN is a stream of steps, an opcode byte and its operands each
; (words little-endian):
;   01                    sets mode 0x0F, then reads offset 0 (the mode set
;                         cleared it, so the latches are known)
;   02 port:w value:b     OUT port, value
;   03 offset:w value:b   writes value at A000:offset
;   04 offset:w           reads A000:offset; the byte joins the reads
;   05                    ends a program: OUT.BIN receives its read count
;                         (a word), its reads, and the four planes, 65,536
;                         bytes each, plane 0 first, read through Read Map
;                         Select in read mode 0
;   00                    the end of the stream
; At the end OUT.BIN receives the word FFFFh, and the probe exits with 0;
; any failure exits with 1 and no end word.
bits 16
cpu 386
org 0x100

MAX_READS equ 0x8000

start:
        mov     ax, cs                  ; PROG.BIN goes 64 KiB above us
        add     ax, 0x1000
        mov     [prog_segment], ax
        mov     ax, 0x3D00
        mov     dx, prog_name
        int     0x21
        jc      fail
        mov     bx, ax
        push    ds
        mov     ds, [prog_segment]
        xor     dx, dx
        mov     cx, 0xFFFF
        mov     ah, 0x3F
        int     0x21
        pop     ds
        jc      fail
        mov     ah, 0x3E
        int     0x21
        mov     ah, 0x3C
        xor     cx, cx
        mov     dx, out_name
        int     0x21
        jc      fail
        mov     [out_handle], ax
        mov     es, [prog_segment]
        mov     ax, 0xA000
        mov     fs, ax
        xor     si, si

next_step:
        mov     al, [es:si]
        inc     si
        cmp     al, 1
        je      .mode_set
        cmp     al, 2
        je      .out
        cmp     al, 3
        je      .write
        cmp     al, 4
        je      .read
        cmp     al, 5
        je      .dump
        test    al, al
        jnz     fail
        mov     word [end_word], 0xFFFF
        mov     dx, end_word
        mov     cx, 2
        call    write_out
        mov     ax, 0x4C00
        int     0x21
.mode_set:
        mov     ax, 0x000F
        int     0x10
        mov     al, [fs:0]
        mov     word [read_count], 0
        jmp     next_step
.out:
        mov     dx, [es:si]
        mov     al, [es:si + 2]
        add     si, 3
        out     dx, al
        jmp     next_step
.write:
        mov     bx, [es:si]
        mov     al, [es:si + 2]
        add     si, 3
        mov     [fs:bx], al
        jmp     next_step
.read:
        mov     bx, [es:si]
        add     si, 2
        mov     al, [fs:bx]
        mov     bx, [read_count]
        cmp     bx, MAX_READS
        jae     fail
        mov     [reads + bx], al
        inc     word [read_count]
        jmp     next_step
.dump:
        mov     dx, read_count
        mov     cx, 2
        call    write_out
        mov     dx, reads
        mov     cx, [read_count]
        call    write_out
        call    dump_planes
        jmp     next_step

; Writes CX bytes at DS:DX to OUT.BIN.
write_out:
        jcxz    .done
        push    cx
        mov     bx, [cs:out_handle]
        mov     ah, 0x40
        int     0x21
        pop     cx
        jc      fail
        cmp     ax, cx
        jne     fail
.done:
        ret

; The four planes to OUT.BIN, each in two halves (a write takes at most
; 65,535 bytes).
dump_planes:
        mov     dx, 0x3CE
        mov     ax, 0x0005              ; Mode: read mode 0, write mode 0
        out     dx, ax
        xor     di, di                  ; the plane
.plane:
        mov     dx, 0x3CE
        mov     al, 4                   ; Read Map Select
        mov     ah, [cs:plane_numbers + di]
        out     dx, ax
        push    ds
        mov     ax, 0xA000
        mov     ds, ax
        xor     dx, dx
        mov     cx, 0x8000
        call    write_out
        mov     dx, 0x8000
        mov     cx, 0x8000
        call    write_out
        pop     ds
        inc     di
        cmp     di, 4
        jb      .plane
        ret

fail:
        mov     ax, 0x4C01
        int     0x21

prog_name       db "PROG.BIN", 0
out_name        db "OUT.BIN", 0
plane_numbers   db 0, 1, 2, 3
prog_segment    dw 0
out_handle      dw 0
end_word        dw 0
read_count      dw 0
reads:
