# Writes OUTPUT, a C++ source defining FUNCTION (declared in HEADER, in
# NAMESPACE, egadrv::host unless given) that returns the bytes of the binary
# file INPUT.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DHEADER=... -DFUNCTION=... [-DNAMESPACE=...]
#         -P embed_binary.cmake
if(NOT NAMESPACE)
  set(NAMESPACE egadrv::host)
endif()
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.part"
"// Generated from ${INPUT} by embed_binary.cmake; do not edit.
#include \"${HEADER}\"

namespace ${NAMESPACE} {
namespace {

constexpr uint8_t kBytes[] = {
    ${bytes}};

}  // namespace

std::span<const uint8_t> ${FUNCTION}() {
  return kBytes;
}

}  // namespace ${NAMESPACE}
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
