# The check of the genuine image's code must pass ordinary code and refuse a
# string instruction. Run as: cmake -DCXX16=... -DOBJDUMP=... -DCHECK=...
# -DWORK=... -P test_code_check.cmake
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/plain.cpp "void copy(char* d, const char* s, int n) { for (int i = 0; i < n; ++i) d[i] = s[i]; }\n")
file(WRITE ${WORK}/string.cpp "void copy(char* d, const char* s, int n) { __asm__ volatile(\"rep movsb\" : \"+D\"(d), \"+S\"(s), \"+c\"(n) : : \"memory\"); }\n")
foreach(name plain string)
  execute_process(
    COMMAND ${CXX16} --target=i386-unknown-none-code16 -ffreestanding -Oz -c ${WORK}/${name}.cpp -o ${WORK}/${name}.o
    RESULT_VARIABLE compiled)
  if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "could not compile ${name}.cpp")
  endif()
  execute_process(COMMAND ${CHECK} ${OBJDUMP} ${WORK}/${name}.o RESULT_VARIABLE checked OUTPUT_VARIABLE said)
  set(${name}_status ${checked})
  set(${name}_said "${said}")
endforeach()
if(NOT plain_status EQUAL 0)
  message(FATAL_ERROR "the check refused plain code: ${plain_said}")
endif()
if(string_status EQUAL 0)
  message(FATAL_ERROR "the check passed a rep movsb")
endif()
if(NOT string_said MATCHES "rep")
  message(FATAL_ERROR "the check did not name the instruction: ${string_said}")
endif()
