# Fails when LIBRARY has an undefined dynamic symbol of an Ovrin interface
# class (a destructor, type information, a vtable...).
execute_process(COMMAND ${NM} -D -C --undefined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*Ovrin[^\n]*" offending "${symbols}")
if(offending)
  string(REPLACE ";" "\n" offending "${offending}")
  message(FATAL_ERROR "${LIBRARY} needs symbols defined elsewhere:\n${offending}")
endif()
message(STATUS "no undefined Ovrin symbols in ${LIBRARY}")
