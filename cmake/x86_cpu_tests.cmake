# The x86 CPU's own test image (NASM, flat binary), read by the tests at run
# time, and the test binary's host-based suites run a second time with every
# test Host a model-CPU / x86-CPU pair in lockstep.
find_program(EGADRV_NASM nasm REQUIRED)
set(X86_TEST_IMAGE_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/tests/host/x86_test_image.asm)
set(X86_TEST_IMAGE ${CMAKE_CURRENT_BINARY_DIR}/x86_test_image.bin)
add_custom_command(
  OUTPUT ${X86_TEST_IMAGE}
  COMMAND ${EGADRV_NASM} -f bin -o ${X86_TEST_IMAGE} ${X86_TEST_IMAGE_SOURCE}
  DEPENDS ${X86_TEST_IMAGE_SOURCE}
  COMMENT "Assembling the x86 CPU's test image"
  VERBATIM)
add_custom_target(egadrv_x86_test_image DEPENDS ${X86_TEST_IMAGE})
add_dependencies(egadrv_tests egadrv_x86_test_image)
target_compile_definitions(egadrv_tests PRIVATE EGADRV_X86_TEST_IMAGE="${X86_TEST_IMAGE}")

# The lockstep pass: the whole test binary again with EGADRV_LOCKSTEP=1, in
# shards. A test that cannot or need not run so skips itself there with a
# mark where it is written (tests/support/lockstep_marks.h).
set(LOCKSTEP_SHARDS 4)
math(EXPR last_shard "${LOCKSTEP_SHARDS} - 1")
foreach(shard RANGE ${last_shard})
  add_test(NAME Lockstep.HostSuites.${shard}
           COMMAND egadrv_tests)
  set_tests_properties(Lockstep.HostSuites.${shard} PROPERTIES
    ENVIRONMENT "EGADRV_LOCKSTEP=1;GTEST_TOTAL_SHARDS=${LOCKSTEP_SHARDS};GTEST_SHARD_INDEX=${shard}")
endforeach()
