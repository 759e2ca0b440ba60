#pragma once

#include <string_view>

namespace egadrv::tool {

// The built-in demo: examples/demo.egs, embedded when the tool is built.
std::string_view demo_script();

}  // namespace egadrv::tool
