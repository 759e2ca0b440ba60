/* The genuine image: one segment, its load module starting at offset 0.
   Code, constants, the driver's state and its private stack all lie in it,
   so CS = DS = SS inside the driver. The output sections follow each other
   without gaps; only .text holds code. The scratch data (.image.scratch:
   each object written before it is read) and the private stack lie past
   the end of the load module: the file does not carry them, its MZ header
   asks for the paragraphs they need beyond the module. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(image_start)

SECTIONS
{
  .head 0 : {
    KEEP(*(.image.head))
    . = 0x07;
    image_sign_on = .;
    KEEP(*(.image.notice))
    . = 0x57;
    KEEP(*(.image.info))
    /* Constants that fit the room left before the entry table. */
    *(.rodata._ZN6egadrv10arrow_maskE)
    *(.rodata._ZN6egadrv12dash_patternE)
    . = 0x73;
    image_entry_table = .;
    KEEP(*(.image.table))
  } =0
  .text : {
    KEEP(*(.image.entry))
    *(.text .text.*)
  } =0
  .rodata : { *(.rodata .rodata.*) } =0
  .data : {
    *(.data .data.*)
    *(.bss .bss.* COMMON)
    image_module_end = .;
  } =0
  .scratch (NOLOAD) : { *(.image.scratch) }
  .stack (NOLOAD) : {
    . = ALIGN(16);
    image_stack_bottom = .;
    . += 2048;
    image_stack_top = .;
    image_end = .;
  }
  image_paragraphs = (image_end + 15) / 16;

  .init_array : { *(.init_array .init_array.* .ctors .ctors.* .fini_array .fini_array.* .dtors .dtors.*) }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.llvm_addrsig) }
}

ASSERT(SIZEOF(.init_array) == 0, "the image must not need static constructors")
ASSERT(image_end < 0x10000, "the image must fit one 64 KiB segment")
ASSERT(image_entry_table == 0x73, "the entry table must follow the notice")
