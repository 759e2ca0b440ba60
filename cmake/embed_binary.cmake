# Writes OUTPUT, a C++ source defining FUNCTION (declared in HEADER, in
# namespace egadrv::host) that returns the bytes of the binary file INPUT.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DHEADER=... -DFUNCTION=... -P embed_binary.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.part"
"// Generated from ${INPUT} by embed_binary.cmake; do not edit.
#include \"${HEADER}\"

namespace egadrv::host {
namespace {

constexpr uint8_t kBytes[] = {
    ${bytes}};

}  // namespace

std::span<const uint8_t> ${FUNCTION}() {
  return kBytes;
}

}  // namespace egadrv::host
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
