# Fails when LIBRARY needs the liaison or parser library, or has an
# undefined dynamic symbol of an Ovrin class that INTERFACE_LIBRARY does not
# define.
execute_process(COMMAND ${READELF} -d ${LIBRARY}
  OUTPUT_VARIABLE dynamic
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} failed on ${LIBRARY}")
endif()
if(dynamic MATCHES "NEEDED[^\n]*lib(brenicliaison|brenic)\\.so")
  message(FATAL_ERROR "${LIBRARY} needs the liaison or the parser library:\n${dynamic}")
endif()

execute_process(COMMAND ${NM} -D -C --undefined-only ${LIBRARY}
  OUTPUT_VARIABLE undefined
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
execute_process(COMMAND ${NM} -D -C --defined-only ${INTERFACE_LIBRARY}
  OUTPUT_VARIABLE defined
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${INTERFACE_LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*Ovrin[^\n]*" needed "${undefined}")
set(missing "")
foreach(line IN LISTS needed)
  string(REGEX REPLACE "^ *U " "" symbol "${line}")
  string(FIND "${defined}" " ${symbol}\n" at)
  if(at EQUAL -1)
    string(APPEND missing "  ${symbol}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${LIBRARY} needs Ovrin symbols the interface library lacks:\n${missing}")
endif()
message(STATUS "${LIBRARY} needs only the interface library")
