# Runs the liaison's tool once and checks what it did. Arguments (-D):
#   PROGRAM, ARGS (the arguments joined with "|"; "<xHH>" stands for the
#   byte HH), optional WORK_DIR (the directory it runs in), optional INPUT (a file fed to standard input),
#   optional OUTPUT (a file standard output goes to instead, /dev/full for a lost output),
#   EXPECT_STATUS, and any of: EXPECT_OUT_FILE (standard output must equal
#   the file's bytes), EXPECT_OUT and EXPECT_ERR (regular expressions that
#   standard output or error must match), REJECT_OUT (a regular expression
#   standard output must not match), REJECT_ERR (the same for standard
#   error), EXPECT_ERR_EMPTY (standard error must
#   be empty). "<sc>" in a pattern stands for ";".
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REGEX MATCHALL "<x[0-9A-F][0-9A-F]>" bytes "${ARGS}")
list(REMOVE_DUPLICATES bytes)
foreach(byte IN LISTS bytes)
  string(SUBSTRING "${byte}" 2 2 hex)
  math(EXPR code "0x${hex}")
  string(ASCII ${code} char)
  string(REPLACE "${byte}" "${char}" ARGS "${ARGS}")
endforeach()
set(input_args "")
if(DEFINED WORK_DIR)
  list(APPEND input_args WORKING_DIRECTORY "${WORK_DIR}")
endif()
if(DEFINED INPUT)
  list(APPEND input_args INPUT_FILE "${INPUT}")
endif()
if(DEFINED OUTPUT)
  execute_process(COMMAND "${PROGRAM}" ${ARGS} ${input_args}
                  RESULT_VARIABLE status OUTPUT_FILE "${OUTPUT}" ERROR_VARIABLE err)
  set(out "")
else()
  execute_process(COMMAND "${PROGRAM}" ${ARGS} ${input_args}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
# "<sc>" in a pattern stands for ";", which a CMake list cannot hold.
foreach(key EXPECT_OUT EXPECT_ERR REJECT_OUT REJECT_ERR)
  if(DEFINED ${key})
    string(REPLACE "<sc>" ";" ${key} "${${key}}")
  endif()
endforeach()
set(report "status ${status}\n--- standard output:\n${out}\n--- standard error:\n${err}")
if(NOT status STREQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\n${report}")
endif()
if(DEFINED EXPECT_OUT_FILE)
  file(READ "${EXPECT_OUT_FILE}" expected)
  if(NOT out STREQUAL expected)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/actual-output.txt" "${out}")
    message(FATAL_ERROR "standard output differs from ${EXPECT_OUT_FILE}\n${report}")
  endif()
endif()
if(DEFINED EXPECT_OUT AND NOT out MATCHES "${EXPECT_OUT}")
  message(FATAL_ERROR "standard output does not match '${EXPECT_OUT}'\n${report}")
endif()
if(DEFINED REJECT_OUT AND out MATCHES "${REJECT_OUT}")
  message(FATAL_ERROR "standard output matches '${REJECT_OUT}'\n${report}")
endif()
if(DEFINED EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "standard error does not match '${EXPECT_ERR}'\n${report}")
endif()
if(DEFINED REJECT_ERR AND err MATCHES "${REJECT_ERR}")
  message(FATAL_ERROR "standard error matches '${REJECT_ERR}'\n${report}")
endif()
if(EXPECT_ERR_EMPTY AND NOT err STREQUAL "")
  message(FATAL_ERROR "standard error is not empty\n${report}")
endif()
