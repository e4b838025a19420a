# Runs the demo on INPUT and checks its exit status and its error output.
execute_process(COMMAND ${PROGRAM} ${INPUT} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\n${out}\n${err}")
endif()
if(NOT err MATCHES "${EXPECT_ERROR}")
  message(FATAL_ERROR "error output does not match '${EXPECT_ERROR}':\n${err}")
endif()
