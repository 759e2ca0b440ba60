; DOSHOST.COM: a DOS host program for the egadrv display driver.
;
; It loads DRIVER.DRV with DOS's own loader (int 21h AX=4B03h, load overlay,
; relocation factor = load paragraph), runs the handshake with the signature
; CALLS.BIN asks for, then makes every far call CALLS.BIN lists through the
; entry table the driver returned, checking after each one that the driver
; kept the calling convention. It writes:
;   RESULTS.BIN  the handshake's result and LoadRequest, then for each call
;                AX, DX, the convention faults and the host data block as the
;                call left it (docs/host-interface.md describes both files)
;   LOADED.BIN   the load module as DOS's loader left it, in whole paragraphs
;   PLANES.BIN   the four planes of video memory, offsets 0..65535 each
;   STATUS.TXT   one line: "0 ok", "1 convention broken" or "2 <what failed>"
; and exits with that status (int 21h AH=4Ch). Needs a 386 (so does the
; driver). Whatever the driver prints goes to standard output; run it as
; "DOSHOST > CONSOLE.TXT" to keep it, RESULTS.BIN gives the position of that
; file after each call.

        cpu     386
        bits    16
        org     0x100

%include "slots.inc"
%include "dos_host_formats.inc"

MAX_ARG_WORDS   equ 16
DATA_PARAGRAPHS equ 0x1000              ; the host data block: 64 KiB

start:
        cld
        mov     sp, stack_top
        ; Keep only the program and its stack; the rest goes back to DOS.
        mov     bx, program_end + 15
        shr     bx, 4
        mov     ah, 0x4A                ; ES = our PSP
        int     0x21
        mov     si, msg_memory
        jc      fail

        ; The host data block, zeroed like the model host's memory.
        mov     ah, 0x48
        mov     bx, DATA_PARAGRAPHS
        int     0x21
        jc      fail
        mov     [data_seg], ax
        mov     es, ax
        xor     di, di
        xor     ax, ax
        mov     cx, 0x8000
        rep     stosw
        push    cs
        pop     es

        call    load_driver
        call    open_files

        ; The handshake: one far pointer to the LoadRequest.
        mov     ax, [list_header + 6]   ; signature
        mov     [request + LOAD_REQUEST_SIGNATURE], ax
        mov     word [args], cs         ; pushed first: the segment above the offset
        mov     word [args + 2], request
        mov     word [nargs], 2
        mov     word [target], 0
        mov     ax, [load_seg]
        mov     [target + 2], ax
        call    invoke
        mov     ax, [r_ax]
        mov     [init_result], ax
        mov     si, request
        mov     di, init_request
        mov     cx, LOAD_REQUEST_WORDS
        rep     movsw
        mov     ax, [load_seg]
        mov     [init_load_seg], ax
        mov     ax, [data_seg]
        mov     [init_data_seg], ax
        mov     ax, [r_faults]
        mov     [init_faults], ax
        call    console_position
        mov     [init_console], ax
        mov     [init_console + 2], dx
        mov     dx, init_record
        mov     cx, INIT_RECORD_BYTES
        call    write_results
        mov     si, msg_init
        cmp     word [r_faults], 0      ; no table to trust after a broken handshake
        jne     fail
        mov     ax, [request + LOAD_REQUEST_TABLE_OFFSET]
        mov     [table], ax
        mov     ax, [request + LOAD_REQUEST_TABLE_SEGMENT]
        mov     [table + 2], ax

.next_call:
        mov     ax, [calls_left]
        test    ax, ax
        jz      .calls_done
        dec     word [calls_left]
        call    read_call
        call    invoke
        call    write_call
        jmp     .next_call
.calls_done:
        call    dump_planes
        mov     ax, 0x0003              ; back to text mode
        int     0x10
        mov     si, msg_ok
        mov     al, 0
        cmp     word [all_faults], 0
        je      finish
        mov     si, msg_convention
        mov     al, 1
        jmp     finish

; Ends the run with status 2 and the message at SI.
fail:
        push    cs
        pop     ds
        mov     ax, 0x0003
        int     0x10
        mov     al, 2
; Writes STATUS.TXT (the line at SI) and exits with status AL.
finish:
        mov     [exit_status], al
        mov     ah, 0x3C
        xor     cx, cx
        mov     dx, status_name
        int     0x21
        jc      .exit
        mov     bx, ax
        mov     dx, si
        xor     cx, cx                  ; the line's length, up to its LF
.measure:
        mov     di, si
        add     di, cx
        inc     cx
        cmp     byte [di], 10
        jne     .measure
        mov     ah, 0x40
        int     0x21
        mov     ah, 0x3E
        int     0x21
.exit:
        mov     al, [exit_status]
        mov     ah, 0x4C
        int     0x21

; Allocates a block for DRIVER.DRV and loads it there with DOS's loader.
load_driver:
        mov     ax, 0x3D00
        mov     dx, image_name
        int     0x21
        mov     si, msg_image
        jc      fail
        mov     bx, ax
        mov     ah, 0x3F
        mov     cx, 32
        mov     dx, mz_header
        int     0x21
        jc      fail
        cmp     ax, 32
        jne     fail
        mov     ah, 0x3E
        int     0x21
        mov     si, msg_not_mz
        cmp     word [mz_header], 'MZ'
        je      .signed
        cmp     word [mz_header], 'ZM'          ; DOS's loader takes either order
        jne     fail
.signed:
        ; The load module's size: the file's pages less the header, in
        ; paragraphs, and the extra paragraphs the header asks for (minimum
        ; allocation). The block is the last one allocated, so a driver
        ; asking DOS for more can grow it in place.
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
        mov     [module_paragraphs], ax
        add     ax, [mz_header + 0x0A]          ; minimum allocation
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
        mov     bx, overlay_block
        int     0x21
        push    cs
        pop     ds
        push    cs
        pop     es
        mov     si, msg_load
        jc      fail
        ; What DOS's loader made of the image, for comparison with other
        ; loaders: the load module's paragraphs as they now are.
        mov     ah, 0x3C
        xor     cx, cx
        mov     dx, loaded_name
        int     0x21
        mov     si, msg_loaded
        jc      fail
        mov     bx, ax
        mov     ax, [load_seg]
        mov     si, [module_paragraphs]
.chunk:
        test    si, si
        jz      .dumped
        mov     cx, si                  ; at most 0x800 paragraphs (32 KiB) a write
        cmp     cx, 0x800
        jbe     .size
        mov     cx, 0x800
.size:
        sub     si, cx
        push    ax
        push    cx
        shl     cx, 4
        push    ds
        mov     ds, ax
        xor     dx, dx
        mov     ah, 0x40
        int     0x21
        pop     ds
        pop     cx
        pop     ax
        jc      .failed
        add     ax, cx
        jmp     .chunk
.dumped:
        mov     ah, 0x3E
        int     0x21
        ret
.failed:
        mov     si, msg_loaded
        jmp     fail

; Opens CALLS.BIN and checks its header; creates RESULTS.BIN.
open_files:
        mov     ax, 0x3D00
        mov     dx, calls_name
        int     0x21
        mov     si, msg_calls
        jc      fail
        mov     [calls_handle], ax
        mov     dx, list_header
        mov     cx, 10
        call    read_calls
        cmp     dword [list_header], CALLS_TAG
        jne     fail
        cmp     word [list_header + 4], FORMAT_VERSION
        jne     fail
        mov     ax, [list_header + 8]
        mov     [calls_left], ax
        mov     ah, 0x3C
        xor     cx, cx
        mov     dx, results_name
        int     0x21
        mov     si, msg_results
        jc      fail
        mov     [results_handle], ax
        ret

; Reads CX bytes of CALLS.BIN to DS:DX; anything short is a broken list.
read_calls:
        mov     bx, [cs:calls_handle]
        mov     ah, 0x3F
        push    cx
        int     0x21
        pop     cx
        jc      .short
        cmp     ax, cx
        jne     .short
        ret
.short:
        mov     si, msg_calls
        jmp     fail

; Writes CX bytes from DS:DX to RESULTS.BIN.
write_results:
        mov     bx, [cs:results_handle]
        mov     ah, 0x40
        push    cx
        int     0x21
        pop     cx
        jc      .failed
        cmp     ax, cx
        jne     .failed
        ret
.failed:
        mov     si, msg_results
        jmp     fail

; Reads the next call of the list: slot, argument words with the mask of
; those that take the host data segment, and the host data block's bytes
; 0..length-1, copied into the block. Sets args, nargs and target.
read_call:
        mov     dx, call_header
        mov     cx, 6
        call    read_calls
        mov     si, msg_calls
        mov     bx, [call_header]               ; slot
        cmp     bx, SLOT_COUNT
        jae     fail
        mov     cx, [call_header + 2]           ; argument words
        cmp     cl, [slot_arg_words + bx]       ; as the entry table says
        jne     fail
        mov     [nargs], cx
        shl     cx, 1
        jz      .no_args
        mov     dx, args
        call    read_calls
.no_args:
        mov     cx, [nargs]
        mov     ax, [call_header + 4]           ; segment mask, bit i for word i
        mov     dx, [data_seg]
        mov     di, args
.segments:
        jcxz    .segments_done
        shr     ax, 1
        jnc     .not_segment
        mov     [di], dx
.not_segment:
        add     di, 2
        dec     cx
        jmp     .segments
.segments_done:
        mov     dx, data_length
        mov     cx, 2
        call    read_calls
        mov     cx, [data_length]
        jcxz    .no_data
        push    ds
        mov     ds, [data_seg]
        xor     dx, dx
        call    read_calls
        pop     ds
.no_data:
        ; The slot's far address: (table segment, table[slot]).
        mov     bx, [call_header]
        shl     bx, 1
        add     bx, [table]
        mov     es, [table + 2]
        mov     ax, [es:bx]
        push    cs
        pop     es
        mov     [target], ax
        mov     ax, [table + 2]
        mov     [target + 2], ax
        ret

; Appends the call's record to RESULTS.BIN: slot, AX, DX, faults, the
; console position, then the host data block as the call left it.
write_call:
        mov     ax, [call_header]
        mov     [call_record], ax
        mov     ax, [r_ax]
        mov     [call_record + 2], ax
        mov     ax, [r_dx]
        mov     [call_record + 4], ax
        mov     ax, [r_faults]
        mov     [call_record + 6], ax
        call    console_position
        mov     [call_record + 8], ax
        mov     [call_record + 10], dx
        mov     ax, [data_length]
        mov     [call_record + 12], ax
        mov     dx, call_record
        mov     cx, CALL_RECORD_BYTES
        call    write_results
        mov     cx, [data_length]
        jcxz    .done
        push    ds
        mov     ds, [data_seg]
        xor     dx, dx
        call    write_results
        pop     ds
.done:
        ret

; DX:AX := the position in standard output (0xFFFF:0xFFFF when it is no file).
console_position:
        mov     ax, 0x4201
        mov     bx, 1
        xor     cx, cx
        xor     dx, dx
        int     0x21
        jnc     .done
        mov     ax, 0xFFFF
        mov     dx, ax
.done:
        ret

; Far-calls `target` with the nargs words at args pushed first to last, with
; known values in ES, FS, GS, EBP, ESI and EDI (all 32 bits), the high half
; of ESP zero and the direction flag clear, and sets r_faults to what the
; callee failed to give back as it found it.
invoke:
        and     esp, 0xFFFF             ; a real-mode caller's ESP is zero above SP
        mov     [saved_sp], sp
        mov     cx, [nargs]
        mov     si, args
.push:
        jcxz    .pushed
        lodsw
        push    ax
        dec     cx
        jmp     .push
.pushed:
        ; Fresh values on every call, so that a callee setting a register
        ; to a constant of its own is caught too.
        add     word [canary], 0x3B1D
        mov     ax, [canary]
        xor     ax, 0x1111
        shl     eax, 16
        mov     ax, [canary]
        mov     ebp, eax
        xor     eax, 0x22225A5A
        mov     esi, eax
        xor     eax, 0x44440FF0
        mov     edi, eax
        mov     [given_ebp], ebp
        mov     [given_esi], esi
        mov     [given_edi], edi
        mov     bx, cs
        mov     [given_ss], bx
        mov     [given_ds], bx
        xor     ax, 0x6666
        mov     [given_fs], ax
        mov     fs, ax
        xor     ax, 0x0101
        mov     [given_gs], ax
        mov     gs, ax
        mov     es, [data_seg]
        cld
        call    far [target]
        mov     [cs:r_ax], ax
        mov     [cs:r_dx], dx
        mov     [cs:r_sp], sp
        mov     [cs:r_ss], ss
        mov     [cs:r_ds], ds
        mov     [cs:r_es], es
        mov     [cs:r_bp], bp
        mov     [cs:r_si], si
        mov     [cs:r_di], di
        mov     [cs:r_ebp], ebp
        mov     [cs:r_esi], esi
        mov     [cs:r_edi], edi
        mov     [cs:r_esp], esp
        mov     [cs:r_fs], fs
        mov     [cs:r_gs], gs
        mov     ax, cs                  ; mov leaves the callee's flags alone
        mov     ss, ax
        mov     sp, [cs:saved_sp]
        pushf
        pop     word [cs:r_flags]
        mov     ds, ax
        mov     es, ax
        cld
        mov     ax, [r_flags]
        and     ax, 0x0400              ; the direction flag, given clear
        mov     [r_df], ax
        xor     bx, bx
        CHECK_KEPT_REGISTERS
        mov     [r_faults], bx
        or      [all_faults], bx
        ret

; Writes the four planes of video memory to PLANES.BIN, plane 0 first, each
; read through Read Map Select in read mode 0.
dump_planes:
        mov     ah, 0x3C
        xor     cx, cx
        mov     dx, planes_name
        int     0x21
        mov     si, msg_planes
        jc      fail
        mov     bx, ax
        mov     dx, 0x3CE
        mov     ax, 0x0005              ; Mode: read mode 0, write mode 0
        out     dx, ax
        xor     cl, cl                  ; the plane
.plane:
        mov     dx, 0x3CE
        mov     al, 4                   ; Read Map Select
        mov     ah, cl
        out     dx, ax
        push    cx
        push    ds
        mov     ax, 0xA000
        mov     ds, ax
        xor     dx, dx                  ; two halves: a write takes at most 65535 bytes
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
        cmp     ax, 0x8000
        jne     .failed
        ret
.failed:
        push    cs
        pop     ds
        jmp     fail

image_name      db "DRIVER.DRV", 0
calls_name      db "CALLS.BIN", 0
results_name    db "RESULTS.BIN", 0
planes_name     db "PLANES.BIN", 0
status_name     db "STATUS.TXT", 0
loaded_name     db "LOADED.BIN", 0

msg_ok          db "0 ok", 13, 10
msg_convention  db "1 convention broken", 13, 10
msg_memory      db "2 no memory for the host", 13, 10
msg_image       db "2 cannot read DRIVER.DRV", 13, 10
msg_not_mz      db "2 DRIVER.DRV is not an MZ image", 13, 10
msg_driver_memory db "2 no memory for the driver", 13, 10
msg_load        db "2 DOS could not load DRIVER.DRV", 13, 10
msg_init        db "2 driver_init broke the calling convention", 13, 10
msg_loaded      db "2 cannot write LOADED.BIN", 13, 10
msg_calls       db "2 CALLS.BIN is missing or malformed", 13, 10
msg_results     db "2 cannot write RESULTS.BIN", 13, 10
msg_planes      db "2 cannot write PLANES.BIN", 13, 10

canary          dw 0x1234
zero_word       dw 0
all_faults      dw 0
request         times LOAD_REQUEST_WORDS dw 0

; RESULTS.BIN's first record: its tag and format version, init's AX, the
; LoadRequest's words, the load and host data paragraphs, init's faults and
; the console position.
init_record     dd RESULTS_TAG
                dw FORMAT_VERSION
init_result     dw 0
init_request    times LOAD_REQUEST_WORDS dw 0
init_load_seg   dw 0
init_data_seg   dw 0
init_faults     dw 0
init_console    dd 0
%if $ - init_record != INIT_RECORD_BYTES
%error "the first record of RESULTS.BIN is not the size the tool reads"
%endif

; The argument words each slot takes, by slot number.
slot_arg_words: SLOT_ARG_WORDS_TABLE
; Each call's record: slot, AX, DX, faults, console position, data length
; (CALL_RECORD_BYTES).

        section .bss
exit_status     resb 1
                alignb 2
load_seg        resw 1
module_paragraphs resw 1
data_seg        resw 1
overlay_block   resw 2
calls_handle    resw 1
results_handle  resw 1
calls_left      resw 1
table           resw 2                  ; entry table offset, segment
target          resw 2                  ; offset, segment of the next far call
nargs           resw 1
args            resw MAX_ARG_WORDS
call_header     resw 3
data_length     resw 1
saved_sp        resw 1
r_ax            resw 1
r_dx            resw 1
r_sp            resw 1
r_ss            resw 1
r_ds            resw 1
r_es            resw 1
r_bp            resw 1
r_si            resw 1
r_di            resw 1
r_flags         resw 1
r_faults        resw 1
r_ebp           resd 1
r_esi           resd 1
r_edi           resd 1
r_esp           resd 1
r_fs            resw 1
r_gs            resw 1
r_df            resw 1
given_ebp       resd 1
given_esi       resd 1
given_edi       resd 1
given_fs        resw 1
given_gs        resw 1
given_ss        resw 1
given_ds        resw 1
; What the check reads for the other kept registers (CHECK_KEPT_REGISTERS):
; the words given and the words back, by the names the list gives them.
given_sp        equ saved_sp
given_es        equ data_seg
given_bp        equ given_ebp
given_si        equ given_esi
given_di        equ given_edi
given_esi_high  equ given_esi + 2
given_edi_high  equ given_edi + 2
given_ebp_high  equ given_ebp + 2
given_esp_high  equ zero_word
given_df        equ zero_word
r_esi_high      equ r_esi + 2
r_edi_high      equ r_edi + 2
r_ebp_high      equ r_ebp + 2
r_esp_high      equ r_esp + 2
mz_header       resb 32
list_header     resb 10
call_record     resb CALL_RECORD_BYTES
                alignb 16
stack           resb 1024
stack_top:
program_end:
