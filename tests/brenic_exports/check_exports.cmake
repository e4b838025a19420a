# Fails when LIBRARY exports a symbol of anything that the headers in
# INTERNAL_DIR declare at namespace level (a class, a struct, a namespace),
# or when it exports no public class at all (the check would then prove
# nothing).
file(GLOB headers "${INTERNAL_DIR}/*.hpp")
set(names "")
foreach(header IN LISTS headers)
  file(STRINGS "${header}" lines REGEX "^(class|struct|namespace) [A-Za-z_][A-Za-z0-9_]*")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^(class|struct|namespace) ([A-Za-z_][A-Za-z0-9_]*).*" "\\2" name "${line}")
    list(APPEND names "${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
if(NOT names)
  message(FATAL_ERROR "no internal names found in ${INTERNAL_DIR}")
endif()
string(REPLACE ";" "|" alternatives "${names}")

execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
if(NOT symbols MATCHES "DOMParser::parse")
  message(FATAL_ERROR "${LIBRARY} does not export its public classes")
endif()
# A symbol belongs to an internal name when its qualified name starts with
# it ("NodeImpl::...", "vtable for brenic_internal::LibxmlDriver"); a public
# function that merely takes an internal pointer does not.
string(REGEX MATCHALL
  "[^\n]* [A-Za-z] (vtable for |typeinfo for |typeinfo name for |VTT for |non-virtual thunk to |virtual thunk to )?(${alternatives})::[^\n]*"
  offending "${symbols}")
if(offending)
  string(REPLACE ";" "\n" offending "${offending}")
  message(FATAL_ERROR "${LIBRARY} exports internal symbols:\n${offending}")
endif()
list(LENGTH names count)
message(STATUS "${LIBRARY} exports none of the ${count} internal names")
