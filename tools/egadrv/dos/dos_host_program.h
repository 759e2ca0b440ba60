#pragma once

#include <string_view>

namespace egadrv::tool {

// DOSHOST.COM, the DOS host program (tools/doshost/doshost.asm), as built.
std::string_view dos_host_program();

}  // namespace egadrv::tool
