# Writes OUTPUT, a header giving the offset in the genuine image at which its
# writable part begins (its first .data or .bss input section; the private
# stack follows them), read from the linker's map MAP.
# Run as: cmake -DMAP=... -DOUTPUT=... -P image_data_begin.cmake
file(STRINGS "${MAP}" lines REGEX ":\\(\\.(data|bss)")
set(lowest "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *([0-9a-f]+) ")
    math(EXPR value "0x${CMAKE_MATCH_1}")
    if(lowest STREQUAL "" OR value LESS lowest)
      set(lowest ${value})
    endif()
  endif()
endforeach()
if(lowest STREQUAL "")
  message(FATAL_ERROR "${MAP} names no .data or .bss section")
endif()
file(WRITE "${OUTPUT}.part"
"// Generated from ${MAP} by image_data_begin.cmake; do not edit.
#pragma once

#include <cstdint>

// Where the genuine image's writable bytes begin: its data, then its stack.
inline constexpr uint16_t genuine_image_data_begin = ${lowest};
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
