; EXAMPLE.COM: a small DOS host for the egadrv display driver, the template
; to start a host of your own from. It
;   1. gives back the memory DOS gave it beyond its own code and stack,
;   2. loads EGADRV.DRV with DOS's own loader (int 21h AX=4B03h),
;   3. runs the handshake (driver_init) and takes the entry table,
;   4. opens the screen and draws a scene: the same calls, one for one, as
;      examples/host/scene.egs, so that its picture equals `egadrv run` of it,
;   5. writes the four planes of video memory to PLANES.BIN,
;   6. closes the screen, frees the driver and exits with a status:
;      0 done, 1 a slot broke the calling convention, 2 it could not run.
; It prints what it does; run it as "EXAMPLE > CONSOLE.TXT" to keep that.
;
; Assemble with the include the tool writes (egadrv interface -o DIR):
;   nasm -f bin -I DIR/ -o EXAMPLE.COM host.asm
; The driver is 386 code, and so is this host.

        cpu     386
        bits    16
        org     0x100

%include "slots.inc"

; One slot call: the slot's address from the entry table, then its
; arguments pushed first argument first, then the far call, checked. A far
; pointer into this program is pushed as its segment, then its offset:
;       SLOT SLOT_LINE, 0, 0, 639, 349
;       SLOT SLOT_DRAW_TEXT, 40, cs, hello, 48, 200
%macro SLOT 1-*
        mov     bx, %1
        call    slot_address
        mov     [sp_before], sp
  %rep %0 - 1
    %rotate 1
        push    word %1
  %endrep
        call    checked_far_call
%endmacro

start:
        mov     sp, stack_top
        ; 1. A .COM program owns all free memory: keep the program and its
        ;    stack (ES = our PSP), so that the driver finds room.
        mov     bx, (program_end - $$ + 0x100 + 15) / 16
        mov     ah, 0x4A
        int     0x21
        mov     si, msg_memory
        jc      fail

        call    load_driver
        call    handshake

        ; 4. The scene. open_display first: the largest zoom divisor used
        ;    below is 2; the error byte tells success (AX is always 0).
        mov     ah, 0x0F                ; the video mode close_display is to restore
        int     0x10
        mov     [mode_before], al
        call    largest_free_block
        mov     [free_before], ax
        SLOT    SLOT_OPEN_DISPLAY, cs, work_buffer, 2, cs, open_error
        mov     si, msg_open
        cmp     byte [open_error], 0
        jne     fail
        call    largest_free_block
        mov     [free_after], ax

        SLOT    SLOT_SET_CLIP_WINDOW, 0, 0, 639, 349   ; world units = pixels
        SLOT    SLOT_SET_COLOR, 1
        SLOT    SLOT_LINE, 0, 0, 639, 0
        SLOT    SLOT_LINE, 639, 0, 639, 349
        SLOT    SLOT_LINE, 639, 349, 0, 349
        SLOT    SLOT_LINE, 0, 349, 0, 0
        SLOT    SLOT_DRAW_TEXT, 40, cs, hello, 48, 40
        SLOT    SLOT_FILL_RECT, 40, 60, 200, 140
        SLOT    SLOT_OVAL, 320, 100, 60, 40, 0
        SLOT    SLOT_OVAL, 500, 100, 50, 50, 1
        SLOT    SLOT_DRAW_TRACK, 60, 200, 300, 300, 15, 2
        SLOT    SLOT_THICK_ARC, 480, 260, 480, 200, 480, 320, 30, 11
        SLOT    SLOT_DASHED_LINE, 20, 330, 620, 330
        SLOT    SLOT_SET_XOR_MODE
        SLOT    SLOT_INVERT_RECT, 100, 80, 140, 120
        SLOT    SLOT_SET_OR_MODE
        ; A zoomed view: the window (0, 0)..(399, 99) at zoom 2 from device
        ; pixel (400, 160), 200 x 50 pixels.
        SLOT    SLOT_SET_CLIP_WINDOW, 0, 0, 399, 99
        SLOT    SLOT_SET_ORIGIN, 400, 160
        SLOT    SLOT_SET_ZOOM, 2
        SLOT    SLOT_DRAW_GRID, 40
        SLOT    SLOT_DRAW_STROKE_TEXT, 20, cs, zoomed, 10, 60, 3
        SLOT    SLOT_GET_ZOOM
        mov     si, msg_zoom
        cmp     ax, 2
        jne     fail

        ; 5. The picture, while the screen is still open.
        call    dump_planes

        ; 6. Close: the video mode from before open_display comes back and
        ;    the driver's buffers go back to DOS; then unload the driver.
        SLOT    SLOT_CLOSE_DISPLAY
        mov     ah, 0x0F
        int     0x10
        mov     [mode_after], al
        mov     es, [load_seg]
        mov     ah, 0x49
        int     0x21
        push    cs
        pop     es
        call    report_memory
        mov     si, msg_done
        mov     al, [status]
        jmp     finish

; --- Loading ---------------------------------------------------------------

; 2. Allocates the driver's paragraphs (the rule of docs/host-interface.md,
;    from the MZ header) and loads the image there with DOS's loader.
load_driver:
        mov     ax, 0x3D00              ; open EGADRV.DRV for reading
        mov     dx, image_name
        int     0x21
        mov     si, msg_image
        jc      fail
        mov     bx, ax
        mov     ah, 0x3F                ; read its 32-byte MZ header
        mov     cx, 32
        mov     dx, mz_header
        int     0x21
        jc      fail
        cmp     ax, 32
        jne     fail
        mov     ah, 0x3E
        int     0x21
        cmp     word [mz_header], 'MZ'
        jne     fail
        ; paragraphs = (file bytes - header bytes + 15) / 16 + minimum allocation
        movzx   eax, word [mz_header + 4]       ; pages of 512 bytes
        shl     eax, 9
        movzx   ecx, word [mz_header + 2]       ; bytes in the last page, 0 = all
        jcxz    .whole_pages
        sub     eax, 512
        add     eax, ecx
.whole_pages:
        movzx   ecx, word [mz_header + 8]       ; header paragraphs
        shl     ecx, 4
        sub     eax, ecx
        add     eax, 15
        shr     eax, 4
        add     ax, [mz_header + 0x0A]          ; minimum allocation: the driver's stack
        mov     bx, ax
        mov     ah, 0x48
        int     0x21
        mov     si, msg_driver_memory
        jc      fail
        mov     [load_seg], ax
        mov     [overlay_block], ax             ; load paragraph
        mov     [overlay_block + 2], ax         ; relocation factor
        mov     ax, 0x4B03
        mov     dx, image_name
        mov     bx, overlay_block               ; ES:BX (ES = DS = CS here)
        int     0x21
        push    cs                              ; the loader may change them
        pop     ds
        push    cs
        pop     es
        mov     si, msg_load
        jc      fail
        ret

; 3. driver_init at load paragraph:0000, one far pointer to the LoadRequest;
;    it removes it and returns the driver's paragraphs in AX.
handshake:
        mov     word [request + LOAD_REQUEST_SIGNATURE], SIGNATURE_QUIET
        mov     word [slot_target], 0
        mov     ax, [load_seg]
        mov     [slot_target + 2], ax
        mov     [sp_before], sp
        push    cs                              ; the segment word first
        push    request                         ; then the offset
        call    checked_far_call
        mov     si, msg_handshake
        cmp     word [request + LOAD_REQUEST_INTERFACE_CODE], INTERFACE_CODE
        jne     fail
        mov     ax, [request + LOAD_REQUEST_TABLE_OFFSET]
        mov     [table_offset], ax
        mov     ax, [request + LOAD_REQUEST_TABLE_SEGMENT]
        mov     [table_segment], ax
        ret

; --- Calling slots ---------------------------------------------------------

; [slot_target] := the far address of slot BX: table[slot] is the slot's
; offset in the table's segment.
slot_address:
        push    es
        mov     es, [table_segment]
        shl     bx, 1
        add     bx, [table_offset]
        mov     ax, [es:bx]
        pop     es
        mov     [slot_target], ax
        mov     ax, [table_segment]
        mov     [slot_target + 2], ax
        ret

; The far call through slot_target, with the arguments on the stack above
; this near call's return address (taken off first, so that the slot finds
; its arguments right above its own return address) and [sp_before] the SP
; before they were pushed. BP, SI and DI get values the driver must give
; back; the driver must also keep DS and ES (both CS here) and remove its
; arguments. A difference sets status 1 and the host carries on.
checked_far_call:
        pop     word [near_return]
        mov     bp, 0xB0B0
        mov     si, 0x5151
        mov     di, 0xD1D1
        call    far [slot_target]
        mov     bx, ds
        mov     dx, es
        push    cs
        pop     ds
        mov     cx, cs
        cmp     bx, cx
        jne     .broken
        cmp     dx, cx
        jne     .broken
        cmp     sp, [sp_before]
        jne     .broken
        cmp     bp, 0xB0B0
        jne     .broken
        cmp     si, 0x5151
        jne     .broken
        cmp     di, 0xD1D1
        je      .kept
.broken:
        mov     sp, [sp_before]
        push    cs
        pop     es
        mov     byte [status], 1
.kept:
        jmp     word [near_return]

; --- Output ----------------------------------------------------------------

; Writes the four planes of video memory to PLANES.BIN, plane 0 first, each
; read through the Graphics Controller's Read Map Select in read mode 0.
dump_planes:
        mov     ah, 0x3C
        xor     cx, cx
        mov     dx, planes_name
        int     0x21
        mov     si, msg_planes
        jc      fail
        mov     bx, ax
        mov     dx, 0x3CE
        mov     ax, 0x0005              ; Mode := 0: read mode 0
        out     dx, ax
        xor     cl, cl                  ; the plane
.plane:
        mov     dx, 0x3CE
        mov     al, 4                   ; Read Map Select := the plane
        mov     ah, cl
        out     dx, ax
        push    cx
        push    ds
        mov     ax, 0xA000
        mov     ds, ax
        xor     dx, dx                  ; two halves: one write takes at most 65535 bytes
        call    .half
        mov     dx, 0x8000
        call    .half
        pop     ds
        pop     cx
        inc     cl
        cmp     cl, 4
        jb      .plane
        mov     ah, 0x3E
        int     0x21
        ret
.half:
        mov     cx, 0x8000
        mov     ah, 0x40
        int     0x21
        jc      .failed
        cmp     ax, cx
        jne     .failed
        ret
.failed:
        push    cs
        pop     ds
        mov     si, msg_planes
        jmp     fail

; AX := the largest free DOS block, in paragraphs.
largest_free_block:
        mov     ah, 0x48
        mov     bx, 0xFFFF              ; more than DOS ever has: it says how much it has
        int     0x21
        mov     ax, bx
        ret

; Prints the largest free block before and after open_display, and the
; video mode before open_display and after close_display.
report_memory:
        mov     dx, msg_free_before
        mov     ah, 0x09
        int     0x21
        mov     ax, [free_before]
        call    print_hex
        mov     dx, msg_free_after
        mov     ah, 0x09
        int     0x21
        mov     ax, [free_after]
        call    print_hex
        mov     dx, msg_mode_before
        mov     ah, 0x09
        int     0x21
        movzx   ax, byte [mode_before]
        call    print_hex
        mov     dx, msg_mode_after
        mov     ah, 0x09
        int     0x21
        movzx   ax, byte [mode_after]
        call    print_hex
        mov     dx, msg_newline
        mov     ah, 0x09
        int     0x21
        ret

; Prints AX as four hex digits.
print_hex:
        mov     cx, 4
.digit:
        rol     ax, 4
        push    ax
        and     al, 0x0F
        add     al, '0'
        cmp     al, '9'
        jbe     .show
        add     al, 'A' - '9' - 1
.show:
        mov     dl, al
        mov     ah, 0x02
        int     0x21
        pop     ax
        loop    .digit
        ret

; Prints the message at SI, writes STATUS.TXT and exits with status AL.
fail:
        mov     al, 2
finish:
        mov     [status], al
        mov     dx, si
        mov     ah, 0x09
        int     0x21
        mov     ah, 0x3C
        xor     cx, cx
        mov     dx, status_name
        int     0x21
        jc      .exit
        mov     bx, ax
        mov     al, [status]
        add     al, '0'
        mov     [status_text], al
        mov     ah, 0x40
        mov     cx, 3
        mov     dx, status_text
        int     0x21
        mov     ah, 0x3E
        int     0x21
.exit:
        mov     al, [status]
        mov     ah, 0x4C
        int     0x21

; --- Data ------------------------------------------------------------------

image_name      db "EGADRV.DRV", 0
planes_name     db "PLANES.BIN", 0
status_name     db "STATUS.TXT", 0
hello           db "Hello from a DOS host", 0
zoomed          db "Zoom 2", 0

msg_memory        db "cannot shrink the program's memory", 13, 10, "$"
msg_image         db "cannot read EGADRV.DRV", 13, 10, "$"
msg_driver_memory db "not enough memory for the driver", 13, 10, "$"
msg_load          db "DOS could not load EGADRV.DRV", 13, 10, "$"
msg_handshake     db "the handshake did not report interface 13", 13, 10, "$"
msg_open          db "open_display reported an error", 13, 10, "$"
msg_zoom          db "set_zoom 2 was refused", 13, 10, "$"
msg_planes        db "cannot write PLANES.BIN", 13, 10, "$"
msg_done          db "scene drawn", 13, 10, "$"
msg_free_before   db "largest free block before open_display: $"
msg_free_after    db ", after: $"
msg_mode_before   db 13, 10, "video mode before open_display: $"
msg_mode_after    db ", after close_display: $"
msg_newline       db 13, 10, "$"

status          db 0
status_text     db "0", 13, 10

        align   2
request         times LOAD_REQUEST_WORDS dw 0
overlay_block   dw 0, 0
load_seg        dw 0
table_offset    dw 0
table_segment   dw 0
slot_target     dw 0, 0
sp_before       dw 0
near_return     dw 0
work_buffer     dw 0
open_error      db 0
mode_before     db 0
mode_after      db 0
        align   2
free_before     dw 0
free_after      dw 0
mz_header       times 32 db 0

        align   16
stack           times 512 db 0
stack_top:
program_end:
