; Hand-written 386 real-mode kernels that make the same video-memory
; accesses, in the same order, as the driver does for the benchmark's
; workloads: the yardstick its instruction counts are read against.
; Each kernel is a far procedure taking its arguments on the stack as the
; driver's slots do (pushed in order, removed on return); each saves what
; it uses. The image starts with a table of the kernels' offsets.
        bits 16
        cpu 386
        org 0

        dw fill_rows        ; 0
        dw line             ; 2
        dw glyph_text       ; 4
        dw no_op            ; 6
        dw font             ; 8: 96 glyphs of 8 bytes, bottom row first, for glyph_text

%include "fill_rows.asm"
%include "line.asm"
%include "glyph_text.asm"
%include "no_op.asm"

        align 2
font:   times 96 * 8 db 0
