# The image's wrapper must refuse a file over the limit it is given, say why,
# and leave no file behind; at the real limit it makes the image.
# Run as: cmake -DMKIMAGE=... -DMODULE=... -DWORK=... -P test_image_limit.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${MKIMAGE} ${MODULE} ${WORK}/small.drv 1024
                RESULT_VARIABLE status ERROR_VARIABLE said)
if(status EQUAL 0)
  message(FATAL_ERROR "an image over 1024 bytes was made")
endif()
if(NOT said MATCHES "the image would be [0-9]+ bytes, more than the 1024 it must fit in")
  message(FATAL_ERROR "the refusal does not say why: ${said}")
endif()
if(EXISTS ${WORK}/small.drv OR EXISTS ${WORK}/small.drv.part)
  message(FATAL_ERROR "a refused image left a file")
endif()
execute_process(COMMAND ${MKIMAGE} ${MODULE} ${WORK}/full.drv 32768 RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/full.drv)
  message(FATAL_ERROR "the image was refused at 32 KiB")
endif()
