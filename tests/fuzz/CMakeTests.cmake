# Replays the fuzz targets, with every setting, over the bundled samples and
# the parser's fixture documents, and replays as they were found the inputs
# with which the fuzzers once found a fault (tests/data/fuzz/<target>/).
if(TARGET fuzz_parse_replay)
  file(GLOB fuzz_inputs CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/samples/*.xml"
    "${PROJECT_SOURCE_DIR}/tests/data/parse/*.xml"
    "${PROJECT_SOURCE_DIR}/tests/brenic-liaison/*.xml")
  foreach(target fuzz_parse fuzz_invariants)
    string(REPLACE "fuzz_" "" name "${target}")
    add_test(NAME fuzz.${name}_fixtures COMMAND ${target}_replay ${fuzz_inputs})
    set_tests_properties(fuzz.${name}_fixtures PROPERTIES LABELS "fuzz")
    file(GLOB findings CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../data/fuzz/${name}/*")
    if(findings)
      add_test(NAME fuzz.${name}_findings COMMAND ${target}_replay --raw ${findings})
      set_tests_properties(fuzz.${name}_findings PROPERTIES LABELS "fuzz")
    endif()
  endforeach()
endif()
