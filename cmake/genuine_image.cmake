# The genuine image: the driver's sources (src/driver) and the image's own
# parts (src/image) compiled with clang for the 16-bit real-mode target,
# linked by ld.lld into one segment, checked for string instructions, wrapped
# into an MZ file and embedded into the host library.
find_program(EGADRV_CXX16 NAMES clang++ clang++-14 REQUIRED)
find_program(EGADRV_LD16 NAMES ld.lld ld.lld-14 REQUIRED)
find_program(EGADRV_OBJCOPY16 NAMES llvm-objcopy llvm-objcopy-14 REQUIRED)
find_program(EGADRV_OBJDUMP16 NAMES llvm-objdump llvm-objdump-14 REQUIRED)

set(EGADRV_IMAGE_FLAGS
    --target=i386-unknown-none-code16 -march=i386 -std=c++20 -Oz -flto -mregparm=3 -mrtd -fomit-frame-pointer
    -ffreestanding -nostdlib -nostdlibinc -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-pic -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
    -mno-mmx -mno-sse -mno-80387 -mstack-alignment=4 -ffunction-sections -fdata-sections
    -Wall -Wextra -Werror -DEGADRV_PLATFORM_DOS16 -I${CMAKE_CURRENT_SOURCE_DIR}/src)

set(image_dir ${CMAKE_CURRENT_BINARY_DIR}/genuine)
file(GLOB_RECURSE IMAGE_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/src/driver/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/image/*.cpp)
set(image_objects)
foreach(source ${IMAGE_SOURCES})
  file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${source})
  string(REPLACE "/" "_" object_name ${relative})
  set(object ${image_dir}/obj/${object_name}.o)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${EGADRV_CXX16} ${EGADRV_IMAGE_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "16-bit ${relative}"
    VERBATIM)
  list(APPEND image_objects ${object})
endforeach()

set(image_script ${CMAKE_CURRENT_SOURCE_DIR}/src/image/image.ld)
set(image_elf ${image_dir}/egadrv.elf)
set(image_module ${image_dir}/egadrv.bin)
set(EGADRV_GENUINE_IMAGE ${image_dir}/EGADRV.DRV)
set(image_checked ${image_dir}/code-checked.stamp)
add_custom_command(
  OUTPUT ${image_elf}
  COMMAND ${EGADRV_LD16} -m elf_i386 -T ${image_script} --gc-sections --no-undefined --lto-O2
          -Map=${image_dir}/egadrv.map -o ${image_elf} ${image_objects}
  DEPENDS ${image_objects} ${image_script}
  COMMENT "Linking the genuine image"
  VERBATIM)
# String instructions take ES as the segment of their destination; the
# platform points ES at whatever it last reached through a far pointer, so
# no compiled code may use them.
add_custom_command(
  OUTPUT ${image_checked}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-image-code.sh ${EGADRV_OBJDUMP16} ${image_elf}
  COMMAND ${CMAKE_COMMAND} -E touch ${image_checked}
  DEPENDS ${image_elf} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-image-code.sh
  COMMENT "Checking the genuine image's code for string instructions"
  VERBATIM)
add_custom_command(
  OUTPUT ${image_module}
  COMMAND ${EGADRV_OBJCOPY16} -O binary -j .head -j .text -j .rodata -j .data ${image_elf} ${image_module}
  DEPENDS ${image_elf} ${image_checked}
  VERBATIM)

add_executable(egadrv_mkimage tools/mkimage/mkimage.cpp src/host/mz_image.cpp
                              src/host/genuine_image_layout.cpp)
target_include_directories(egadrv_mkimage PRIVATE src)
add_custom_command(
  OUTPUT ${EGADRV_GENUINE_IMAGE}
  COMMAND egadrv_mkimage ${image_module} ${EGADRV_GENUINE_IMAGE}
  DEPENDS egadrv_mkimage ${image_module}
  COMMENT "Wrapping the genuine image into an MZ file"
  VERBATIM)

set(GENUINE_IMAGE_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/genuine_image_file.cpp)
egadrv_embed(OUTPUT ${GENUINE_IMAGE_CPP} INPUT ${EGADRV_GENUINE_IMAGE} SCRIPT embed_binary
             HEADER host/genuine_image.h FUNCTION genuine_image_file
             COMMENT "Embedding the genuine image")
add_custom_target(egadrv_genuine_image DEPENDS ${EGADRV_GENUINE_IMAGE})
