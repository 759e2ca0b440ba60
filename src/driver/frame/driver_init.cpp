/*
 * Answers a host's load request in place: it reads the signature word from the caller's block,
 * writes the replies into the same block and returns the size of the image. The signature decides
 * two independent things, whether the device word is written and whether DOS is called to resize
 * the block and print the notice. The interface code and the address of the entry table are
 * written in either case. The Driver serves only as the way to its Pc; no drawing, cursor or
 * screen state is changed here.
 */
#include "driver/frame/driver_init.h"

#include "driver/driver.h"
#include "driver/frame/load_request.h"

namespace egadrv {

uint16_t driver_init(Driver& d, FarPtr request) {
  Pc& pc = d.pc;
  // Field offsets are added modulo 65536, so the request block is addressed within its own
  // segment, as 16-bit code would address it.
  const uint16_t signature =
      pc.peek16(request.segment, static_cast<uint16_t>(request.offset + load_request_signature));
  // Only the two known signatures get the device word; for another value that word of the host's
  // block keeps what it held.
  if (signature == signature_quiet || signature == signature_announce)
    pc.poke16(request.segment, static_cast<uint16_t>(request.offset + load_request_device_word),
              device_word);
  const uint16_t code_segment = pc.code_segment();
  // These places are offsets within the image and a size in paragraphs; paired with code_segment
  // they become far addresses.
  const ImagePlaces image = pc.image_places();
  // This is a test for "not quiet" rather than for signature_announce: 0xA55B gets the device
  // word, the resize and the notice, 0xA55A the device word alone, and an unknown value such as 0
  // the resize and the notice without the device word.
  if (signature != signature_quiet) {
    pc.dos_resize(code_segment, image.paragraphs);  // a refusal is ignored
    // FarPtr takes the offset first and the segment second. The DOS print service stops at "$", so
    // the notice has to end in one.
    pc.dos_print(FarPtr{image.sign_on, code_segment});
  }
  pc.poke16(request.segment, static_cast<uint16_t>(request.offset + load_request_interface_code),
            interface_code);
  // The entry table lies in the driver's own code segment, so the same value serves the table and
  // the slots it leads to.
  pc.poke16(request.segment, static_cast<uint16_t>(request.offset + load_request_table_segment),
            code_segment);
  pc.poke16(request.segment, static_cast<uint16_t>(request.offset + load_request_table_offset),
            image.entry_table);
  // This is the same figure the resize uses, so a quiet host, for which no resize is made, still
  // learns how much memory the driver needs.
  return image.paragraphs;
}

}  // namespace egadrv
