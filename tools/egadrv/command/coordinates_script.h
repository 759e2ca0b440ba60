#pragma once

#include <string_view>

namespace egadrv::tool {

// The script of the coordinate model's picture in the host guide:
// examples/host/coordinates.egs, embedded when the tool is built.
std::string_view coordinates_script();

}  // namespace egadrv::tool
