; A small image for the x86 CPU's own tests: the handshake of a driver
; image (near jump at 0 to an init that fills the LoadRequest, description
; pointer at 3) and an entry table whose slots lead to far procedures that
; behave well or badly in one way each. The tests name them by the slots
; they sit in.
bits 16
cpu 386
org 0

        jmp near init                   ; 0000
        dw description, 0               ; 0003: segment fixed up at load
description:
        db "x86 CPU test image", 0

; init(LoadRequest far *): interface code, entry table; the image's size in
; paragraphs in AX.
init:
        push bp
        mov bp, sp
        push ds
        push bx
        lds bx, [bp + 6]
        mov word [bx], 13
        mov word [bx + 2], entry_table
        mov [bx + 4], cs
        pop bx
        pop ds
        pop bp
        mov ax, (image_end - $$ + 15) / 16
        retf 4

; Slot 18, three words: returns as it should and does nothing.
good:
        retf 6

; Slot 28, four words (a, b, c, d): Map Mask = a, the byte b written at
; A000:c, the byte at A000:d read, the BIOS video mode asked for, and DOS
; asked for 0xFFFF paragraphs (refused). AX = DOS's error code, DX = 1 when
; the carry flag came back set; BL = the mode the BIOS gave.
services:
        push bp
        mov bp, sp
        push es
        push bx
        mov dx, 0x3C4
        mov al, 2
        out dx, al
        inc dx
        mov al, [bp + 12]
        out dx, al
        mov ax, 0xA000
        mov es, ax
        mov bx, [bp + 8]
        mov al, [bp + 10]
        mov [es:bx], al
        mov bx, [bp + 6]
        mov al, [es:bx]
        mov ah, 0x0F
        int 0x10
        mov ah, 0x48
        mov bx, 0xFFFF
        int 0x21
        setc dl
        xor dh, dh
        pop bx
        pop es
        pop bp
        retf 8

; Slot 44, four words (a, b, c, d): the word b written at A000:a and the
; word d sent to port c, as two bytes each.
word_access:
        push bp
        mov bp, sp
        push es
        push bx
        mov ax, 0xA000
        mov es, ax
        mov bx, [bp + 12]
        mov ax, [bp + 10]
        mov [es:bx], ax
        mov dx, [bp + 8]
        mov ax, [bp + 6]
        out dx, ax
        pop bx
        pop es
        pop bp
        retf 8

; Slot 24, two words (p, _): waits at port p for a vertical retrace to
; begin and then to end, as a program does before it touches the display;
; AX = the byte the last read gave.
wait_retrace:
        push bp
        mov bp, sp
        mov dx, [bp + 8]
.begin: in al, dx
        test al, 8
        jz .begin
.end:   in al, dx
        test al, 8
        jnz .end
        xor ah, ah
        pop bp
        retf 4

; Slot 10, one word: changes the register the word names and returns.
clobber:
        push bp
        mov bp, sp
        mov ax, [bp + 6]
        pop bp
        cmp ax, 11
        jae .done
        shl ax, 1
        xchg ax, bx
        mov bx, [cs:bx + .table]
        xchg ax, bx
        jmp ax
.table: dw .si, .di, .bp, .ds, .es, .bx, .cx, .df, .esi_high, .fs, .gs
.si:    inc si
        jmp .done
.di:    inc di
        jmp .done
.bp:    inc bp
        jmp .done
.ds:    mov ax, ds
        inc ax
        mov ds, ax
        jmp .done
.es:    mov ax, es
        inc ax
        mov es, ax
        jmp .done
.bx:    inc bx
        jmp .done
.cx:    inc cx
        jmp .done
.df:    cld
        jmp .done
.esi_high:
        add esi, 0x10000
        jmp .done
.fs:    mov ax, fs
        inc ax
        mov fs, ax
        jmp .done
.gs:    mov ax, gs
        inc ax
        mov gs, ax
.done:  retf 2

; Slot 20, two words (n, _): n turns of a LOOP, then returns: n + 6
; instructions in all.
counted_loop:
        push bp
        mov bp, sp
        push cx
        mov cx, [bp + 8]
.again: loop .again
        pop cx
        pop bp
        retf 4

; Slot 25, one word: never returns.
endless:
        jmp endless

; Slot 29, two words: divides by zero.
divide:
        xor dx, dx
        xor ax, ax
        div ax
        retf 4

; Slot 30, two words: an invalid opcode.
invalid:
        ud2
        retf 4

; Slot 31, two words: jumps to memory outside the image.
jump_out:
        jmp 0x9000:0x0000

; Slot 12, two words: removes one word of its two.
short_return:
        retf 2

; Slot 9, no words: a software interrupt nothing serves.
other_interrupt:
        int 0x33
        retf

; Slot 7, no words: a DOS function this PC does not provide.
unknown_dos:
        mov ah, 0x30
        int 0x21
        retf

; Slot 32, no words: a far jump out of the image, to a segment and offset
; that differ from the low bits of the linear address.
far_jump_out:
        jmp 0x1234:0x0005

; Slot 33, no words: reads memory the PC does not have, 6 bytes in.
read_unmapped:
        mov ebx, 0x00200000
        mov al, [ebx]
        retf

; Slot 34, no words: halts.
halt:
        hlt
        retf

; Slot 35, no words: prints an empty text for ever.
print_forever:
        push cs
        pop ds
        mov dx, .empty
.again: mov ah, 0x09
        int 0x21
        jmp .again
.empty: db "$"

; Slot 36, no words: asks the BIOS for the video mode for ever.
ask_mode_forever:
        mov ah, 0x0F
        int 0x10
        jmp ask_mode_forever

; Slot 37, no words: writes video memory for ever.
write_video_forever:
        mov ax, 0xA000
        mov es, ax
.again: mov [es:0], al
        jmp .again

; Slot 45, four words (segment, offset, value, _): writes the byte value
; at segment:offset, wherever that is.
poke:
        push bp
        mov bp, sp
        push ds
        push bx
        mov ds, [bp + 12]
        mov bx, [bp + 10]
        mov al, [bp + 8]
        mov [bx], al
        pop bx
        pop ds
        pop bp
        retf 8

; Slot 6, two far pointers to words: writes 639 and 349 through them.
limits:
        push bp
        mov bp, sp
        push ds
        push bx
        lds bx, [bp + 10]
        mov word [bx], 639
        lds bx, [bp + 6]
        mov word [bx], 349
        pop bx
        pop ds
        pop bp
        retf 8

; Slot 46, no words: writes into its own code, then runs what it wrote (a
; NOP over an INT3).
self_modify:
        mov byte [cs:.patched], 0x90
.patched:
        int3
        retf

; Slot 47, no words: writes a byte beside its own code, twenty times.
write_beside_code:
        push cx
        mov cx, 20
.again: mov [cs:.beside], cl
        loop .again
        pop cx
        retf
.beside: db 0

%macro slot 1
        dw %1
%endmacro
entry_table:
%assign k 0
%rep 52
  %if k == 18
        slot good
  %elif k == 28
        slot services
  %elif k == 44
        slot word_access
  %elif k == 24
        slot wait_retrace
  %elif k == 10
        slot clobber
  %elif k == 20
        slot counted_loop
  %elif k == 25
        slot endless
  %elif k == 29
        slot divide
  %elif k == 30
        slot invalid
  %elif k == 31
        slot jump_out
  %elif k == 12
        slot short_return
  %elif k == 9
        slot other_interrupt
  %elif k == 7
        slot unknown_dos
  %elif k == 32
        slot far_jump_out
  %elif k == 33
        slot read_unmapped
  %elif k == 34
        slot halt
  %elif k == 35
        slot print_forever
  %elif k == 36
        slot ask_mode_forever
  %elif k == 37
        slot write_video_forever
  %elif k == 45
        slot poke
  %elif k == 46
        slot self_modify
  %elif k == 47
        slot write_beside_code
  %elif k == 6
        slot limits
  %else
        slot invalid
  %endif
  %assign k k + 1
%endrep
image_end:
