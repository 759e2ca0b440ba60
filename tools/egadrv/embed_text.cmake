# Writes OUTPUT, a C++ source that defines the function FUNCTION (declared in
# HEADER, in namespace egadrv::tool) returning the bytes of INPUT as a
# std::string_view. Run as: cmake -DINPUT=... -DOUTPUT=... -DHEADER=...
# -DFUNCTION=... -P embed_text.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.part"
"// Generated from ${INPUT} by embed_text.cmake; do not edit.
#include \"${HEADER}\"

namespace egadrv::tool {
namespace {

constexpr unsigned char kText[] = {
    ${bytes}0x00};

}  // namespace

std::string_view ${FUNCTION}() {
  return {reinterpret_cast<const char*>(kText), sizeof kText - 1};
}

}  // namespace egadrv::tool
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
