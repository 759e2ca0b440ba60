; A stand-in driver image for testing the DOS host program's checks: an MZ
; file with the real handshake, whose slots each keep or break the calling
; convention in one known way. Slots the tests do not call return at once.
        cpu     386
        bits    16
        org     0

%include "slots.inc"

header:
        db      'MZ'
        dw      (file_end - header) % 512           ; bytes in the last page
        dw      (file_end - header + 511) / 512     ; pages
        dw      1                                   ; relocations
        dw      (module - header) / 16              ; header paragraphs
        dw      0, 0xFFFF                           ; minimum, maximum allocation
        dw      0, 0, 0                             ; SS, SP, checksum
        dw      0, 0                                ; IP, CS
        dw      relocations - header
        dw      0
relocations:
        dw      own_segment - module, 0
        align   16, db 0

module:
        jmp     near init
        dw      0, 0                    ; no description pointer needed here
own_segment:
        dw      0                       ; DOS's loader puts the load paragraph here

table:
%assign k 0
%rep SLOT_COUNT
  %if k == SLOT_GET_SCREEN_LIMITS
        dw      screen_limits - module
  %elif k == SLOT_GET_COLOR
        dw      color - module
  %elif k == SLOT_GET_WORK_BUFFER
        dw      work_buffer - module
  %elif k == SLOT_NO_OP
        dw      removes_too_little - module
  %elif k == SLOT_SET_COLOR
        dw      changes_si - module
  %elif k == SLOT_SET_ZOOM
        dw      leaves_direction_set - module
  %elif k == SLOT_SET_ORIGIN
        dw      changes_ds - module
  %elif k == SLOT_MOVE_TO
        dw      changes_es - module
  %elif k == SLOT_MOVE_REL
        dw      changes_bp - module
  %elif k == SLOT_LINE_REL
        dw      changes_di_and_si - module
  %elif k == SLOT_SET_CURSOR_STYLE
        dw      changes_fs_and_gs - module
  %elif k == SLOT_SET_CLIP_WINDOW
        dw      changes_high_halves - module
  %else
        dw      unused - module
  %endif
%assign k k + 1
%endrep

init:                                   ; driver_init(request): fills it in, returns 0x0100
        push    bp
        mov     bp, sp
        push    ds
        push    bx
        lds     bx, [bp + 6]
        mov     word [bx + LOAD_REQUEST_INTERFACE_CODE], INTERFACE_CODE
        mov     word [bx + LOAD_REQUEST_TABLE_OFFSET], table - module
        mov     ax, [cs:own_segment - module]
        mov     [bx + LOAD_REQUEST_TABLE_SEGMENT], ax
        mov     word [bx + LOAD_REQUEST_DEVICE_WORD], 2
        pop     bx
        pop     ds
        pop     bp
        mov     ax, 0x0100
        retf    4

unused:
        retf

screen_limits:                          ; keeps the convention, writes both words
        push    bp
        mov     bp, sp
        push    ds
        push    bx
        lds     bx, [bp + 10]
        mov     word [bx], 639
        lds     bx, [bp + 6]
        mov     word [bx], 349
        pop     bx
        pop     ds
        pop     bp
        retf    2 * SLOT_GET_SCREEN_LIMITS_WORDS
color:                                  ; keeps the convention, returns a byte
        mov     al, 0x5C
        retf
work_buffer:                            ; keeps the convention, returns DX:AX
        mov     ax, 0x1234
        mov     dx, 0x5678
        retf
removes_too_little:
        retf    2 * SLOT_NO_OP_WORDS - 2
changes_si:
        mov     si, 0x1111
        retf    2 * SLOT_SET_COLOR_WORDS
leaves_direction_set:
        std
        retf    2 * SLOT_SET_ZOOM_WORDS
changes_ds:
        push    cs
        pop     ds
        retf    2 * SLOT_SET_ORIGIN_WORDS
changes_es:
        push    cs
        pop     es
        retf    2 * SLOT_MOVE_TO_WORDS
changes_bp:
        inc     bp
        retf    2 * SLOT_MOVE_REL_WORDS
changes_di_and_si:
        inc     di
        dec     si
        retf    2 * SLOT_LINE_REL_WORDS
changes_fs_and_gs:
        push    ds
        pop     fs
        push    ds
        pop     gs
        retf    2 * SLOT_SET_CURSOR_STYLE_WORDS
changes_high_halves:                    ; ESI, EDI and EBP above their low words
        ror     esi, 16
        inc     si
        ror     esi, 16
        ror     edi, 16
        inc     di
        ror     edi, 16
        ror     ebp, 16
        inc     bp
        ror     ebp, 16
        retf    2 * SLOT_SET_CLIP_WINDOW_WORDS

file_end:
