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

# Left out of the lockstep run: tests that call the model's driver
# functions or set its fields directly (the x86 CPU's driver is machine code
# the test cannot reach: the twin would not see the change), and the slot
# fuzz harness's whole corpus (minutes in lockstep; its seeded random inputs
# do run). The handshake test of the model's resize is left out too: in
# lockstep the host grows the model's image block back to the genuine
# image's size after driver_init (see host/lockstep.h). So are the tests
# that run both CPUs, or the x86 CPU alone, themselves.
set(LOCKSTEP_LEFT_OUT
    SlotPromises.HoldOnTheCorpus
    Handshake.ResizeKeepsTheDriversBlockAtItsLoadParagraph
    SlotPromisesOnBothCpus*
    GeneratedScripts*
    AnchorKernels*
    RowCaptureTest.LastLinesAndTheZeroedRemainder
    RowCaptureTest.OneLineReadsEachByteOfItTwiceInPlaneOrder
    RowCaptureTest.CountsAndFirstLinesOutOfRange
    BusLine.SideLinesByDirectionAndZoom
    BusLine.ZeroLengthDrawsThreePixelsInOrder
    DotPatternTest.EndRulesAndOffsetsFromTheBase
    DotPatternTest.PreparesTheAdapterOnce
    GridTest.CountsStepsAndTheScreenEdges
    GridTest.OnePixelInvertedOncePerDot
    GridTest.HugeGridWritesEachScreenPixelOnce
    StrokeText.ScaleOneAtZoomTwoUsesTheStrokeFont
    StrokeTextFallback.ScaleOneZoomOneGoesToTheBitmapFont)
list(JOIN LOCKSTEP_LEFT_OUT ":" LOCKSTEP_LEFT_OUT)
set(LOCKSTEP_SHARDS 4)
math(EXPR last_shard "${LOCKSTEP_SHARDS} - 1")
foreach(shard RANGE ${last_shard})
  add_test(NAME Lockstep.HostSuites.${shard}
           COMMAND egadrv_tests --gtest_filter=-${LOCKSTEP_LEFT_OUT})
  set_tests_properties(Lockstep.HostSuites.${shard} PROPERTIES
    ENVIRONMENT "EGADRV_LOCKSTEP=1;GTEST_TOTAL_SHARDS=${LOCKSTEP_SHARDS};GTEST_SHARD_INDEX=${shard}")
endforeach()
