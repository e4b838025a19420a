# Replays the parser fuzz target, with every setting, over the bundled
# samples and the parser's fixture documents.
if(TARGET fuzz_parse_replay)
  file(GLOB fuzz_inputs CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/samples/*.xml"
    "${PROJECT_SOURCE_DIR}/tests/data/parse/*.xml"
    "${PROJECT_SOURCE_DIR}/tests/brenic-liaison/*.xml")
  add_test(NAME fuzz.replay_fixtures COMMAND fuzz_parse_replay ${fuzz_inputs})
  set_tests_properties(fuzz.replay_fixtures PROPERTIES LABELS "fuzz")
endif()
