# egadrv_embed(OUTPUT file.cpp INPUT file SCRIPT embed_text|embed_binary
#              HEADER header.h FUNCTION name [NAMESPACE ns] COMMENT text)
# A build step that writes OUTPUT, a C++ source whose FUNCTION (declared in
# HEADER) returns the bytes of INPUT, through tools/egadrv/embed_text.cmake
# (a std::string_view) or cmake/embed_binary.cmake (a std::span of bytes).
function(egadrv_embed)
  cmake_parse_arguments(EMBED "" "OUTPUT;INPUT;SCRIPT;HEADER;FUNCTION;NAMESPACE;COMMENT" "" ${ARGN})
  if(EMBED_SCRIPT STREQUAL "embed_text")
    set(script ${PROJECT_SOURCE_DIR}/tools/egadrv/embed_text.cmake)
  else()
    set(script ${PROJECT_SOURCE_DIR}/cmake/embed_binary.cmake)
  endif()
  set(namespace)
  if(EMBED_NAMESPACE)
    set(namespace -DNAMESPACE=${EMBED_NAMESPACE})
  endif()
  add_custom_command(
    OUTPUT ${EMBED_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${EMBED_INPUT} -DOUTPUT=${EMBED_OUTPUT}
            -DHEADER=${EMBED_HEADER} -DFUNCTION=${EMBED_FUNCTION} ${namespace} -P ${script}
    DEPENDS ${EMBED_INPUT} ${script}
    COMMENT "${EMBED_COMMENT}"
    VERBATIM)
endfunction()
