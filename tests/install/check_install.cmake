# Run by CTest: install into a fresh prefix under the system's temporary
# folder, build the consumer against it through CMake and through
# pkg-config (the liaison and the XPath library, each by its own module),
# and run both, and the installed tool, with LD_LIBRARY_PATH unset: the
# installed files must find each other by themselves. The XSLT library's
# module and headers must be installed too. Any failing
# step fails the test; the prefix is removed afterwards either way.
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp "$ENV{TMPDIR}")
else()
  set(tmp "/tmp")
endif()
string(RANDOM LENGTH 12 suffix)
set(WORK_DIR "${tmp}/brenic-install-${suffix}")
set(prefix "${WORK_DIR}/prefix")

set(failure "")
function(run)
  if(failure)
    return()
  endif()
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(failure "command failed (${rc}): ${ARGN}\n${out}\n${err}" PARENT_SCOPE)
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()
# Runs a program the way a user of the prefix would: nothing set that points
# at the libraries.
function(run_bare)
  run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=LD_PRELOAD ${ARGN})
  set(failure "${failure}" PARENT_SCOPE)
  set(last_output "${last_output}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

# The consumer is built like the project: same compiler, same sanitizers
# (a sanitized library needs a sanitized program).
set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=${SANITIZE}")
endif()

# Through CMake.
run(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/build")
run_bare("${WORK_DIR}/build/consumer")

# Through pkg-config: its file is found by the path given to pkg-config
# alone, and its flags are all the build needs.
file(GLOB pc_file "${prefix}/lib*/pkgconfig/brenicliaison.pc" "${prefix}/lib/*/pkgconfig/brenicliaison.pc")
if(NOT failure AND NOT pc_file)
  set(failure "no brenicliaison.pc installed under ${prefix}")
endif()
if(NOT failure)
  get_filename_component(pc_dir "${pc_file}" DIRECTORY)
  run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}"
      pkg-config --cflags --libs "brenicliaison >= 0.1" ovrinxpath)
  string(STRIP "${last_output}" pc_flags)
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  separate_arguments(sanitize_flags UNIX_COMMAND "${flags}")
  run("${CXX_COMPILER}" -std=c++17 ${sanitize_flags} "${CONSUMER_DIR}/main.cpp"
      -o "${WORK_DIR}/consumer-pkg-config" ${pc_flags})
  run_bare("${WORK_DIR}/consumer-pkg-config")
  run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}" pkg-config --libs ovrinxslt)
  if(NOT failure AND NOT last_output MATCHES "-lovrinxslt -lovrinxpath ")
    set(failure "pkg-config --libs ovrinxslt gives: ${last_output}")
  endif()
  file(GLOB xslt_headers "${prefix}/include/brenicliaison/xslt/*.hpp")
  if(NOT failure AND NOT xslt_headers)
    set(failure "no XSLT header installed under ${prefix}/include/brenicliaison/xslt")
  endif()
endif()

# The tool, from the prefix's bin/.
if(WITH_TOOL)
  if(NOT failure AND NOT EXISTS "${prefix}/bin/brenic-liaison")
    set(failure "brenic-liaison is not installed in ${prefix}/bin")
  endif()
  run_bare("${prefix}/bin/brenic-liaison" check "${SAMPLE}")
  if(NOT failure AND NOT last_output MATCHES "well-formed, valid")
    set(failure "the installed tool did not check the sample:\n${last_output}")
  endif()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failure)
  message(FATAL_ERROR "${failure}")
endif()
