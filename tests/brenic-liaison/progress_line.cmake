# Runs the tool on a document of more than 8 MB with standard error on a
# terminal (through script(1)) and checks the progress line: bytes read up
# to 100%, then the bridge build, each rewritten in place, and the line
# cleared at the end; on a small document, and off a terminal, nothing.
# Arguments (-D): PROGRAM, WORK_DIR.
find_program(SCRIPT script)
if(NOT SCRIPT)
  message("script(1) is not installed: the progress line is not checked")
  return()
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
set(big "${WORK_DIR}/progress-big.xml")
string(REPEAT "  <item kind=\"filler\">some text to make the document large</item>\n" 1000 block)
file(WRITE "${big}" "<r>\n")
foreach(i RANGE 150)
  file(APPEND "${big}" "${block}")
endforeach()
file(APPEND "${big}" "</r>\n")
set(small "${WORK_DIR}/progress-small.xml")
file(WRITE "${small}" "<r/>\n")

function(on_terminal file out)
  execute_process(COMMAND "${SCRIPT}" -qec "'${PROGRAM}' outline '${file}' > /dev/null" /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE text)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "status ${status} on a terminal:\n${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

on_terminal("${big}" shown)
string(ASCII 27 escape)
set(erase "${escape}\\[K")
if(NOT shown MATCHES "^\rbrenic-liaison: [^\r]*progress-big.xml: read [0-9.]+ of [0-9.]+ MB \\(0%\\)${erase}\r")
  message(FATAL_ERROR "no progress line at the start:\n${shown}")
endif()
if(NOT shown MATCHES "\rbrenic-liaison: [^\r]*: read [0-9.]+ of [0-9.]+ MB \\(100%\\)${erase}\rbrenic-liaison: [^\r]*: building the bridge document${erase}\r${erase}$")
  message(FATAL_ERROR "the progress line does not end as it should:\n${shown}")
endif()

on_terminal("${small}" small_shown)
if(NOT small_shown STREQUAL "")
  message(FATAL_ERROR "a progress line for a small document:\n${small_shown}")
endif()
execute_process(COMMAND "${PROGRAM}" outline "${big}" OUTPUT_FILE /dev/null ERROR_VARIABLE err
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "off a terminal, status ${status} and standard error:\n${err}")
endif()
