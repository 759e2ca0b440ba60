# `cmake --install` must put the tool, the genuine image, the NASM include
# and the documents where a package expects them.
# Run as: cmake -DBUILD=... -DPREFIX=... -DBINDIR=... -DSHARE=... -P test_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${said}")
endif()
foreach(file ${BINDIR}/egadrv ${SHARE}/EGADRV.DRV ${SHARE}/slots.inc ${SHARE}/README.md
             ${SHARE}/docs/cli.md ${SHARE}/docs/host-interface.md ${SHARE}/docs/font-specimen.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/${BINDIR}/egadrv image --info RESULT_VARIABLE status
                OUTPUT_VARIABLE said)
if(NOT status EQUAL 0 OR NOT said MATCHES "genuine image: [0-9]+ bytes")
  message(FATAL_ERROR "the installed tool does not run: ${said}")
endif()
file(REMOVE_RECURSE ${PREFIX})
