# Runs transform -o OUT_DIR/ over INPUTS and checks that each input's result
# is in OUT_DIR under the input's file name, and nothing went to standard
# output.
file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")
execute_process(COMMAND "${PROGRAM}" transform -o "${OUT_DIR}/" "${STYLESHEET}" ${INPUTS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "status ${status}\n--- standard output:\n${out}\n--- standard error:\n${err}")
endif()
set(decl "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
foreach(pair "doc.xml=hello world" "other.xml=second")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  if(NOT EXISTS "${OUT_DIR}/${name}")
    message(FATAL_ERROR "${OUT_DIR}/${name} was not written")
  endif()
  file(READ "${OUT_DIR}/${name}" result)
  if(NOT result STREQUAL "${decl}${text}\n")
    message(FATAL_ERROR "${OUT_DIR}/${name} holds '${result}', expected '${decl}${text}'")
  endif()
endforeach()
