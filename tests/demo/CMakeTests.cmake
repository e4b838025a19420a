# The demo tool: its outline of the bundled sample, and its reports and exit
# status for a malformed and an invalid document.
if(TARGET brenic-demo)
  set(demo_dir ${CMAKE_CURRENT_LIST_DIR})
  add_test(NAME demo.outline_of_sample
    COMMAND brenic-demo ${PROJECT_SOURCE_DIR}/samples/catalog.xml)
  # Defaulted attributes are marked, namespaces resolved, entity references
  # kept as nodes, CDATA kept apart from text.
  set_tests_properties(demo.outline_of_sample PROPERTIES LABELS "tools"
    PASS_REGULAR_EXPRESSION "<price> {urn:example:catalog} currency=\"EUR\" \\(default\\)\n.*&publisher;\n.*cdata \"Contains <code> samples & diagrams.\"")

  add_test(NAME demo.malformed_reports_location
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brenic-demo> -DINPUT=${demo_dir}/malformed.xml
            -DEXPECT_STATUS=2 "-DEXPECT_ERROR=malformed.xml:4:[0-9]+: fatal error: .*mismatch"
            -P ${demo_dir}/run_demo.cmake)
  add_test(NAME demo.invalid_reports_and_goes_on
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brenic-demo> -DINPUT=${demo_dir}/invalid.xml
            -DEXPECT_STATUS=1 "-DEXPECT_ERROR=invalid.xml:3:[0-9]+: error: "
            -P ${demo_dir}/run_demo.cmake)
  set_tests_properties(demo.malformed_reports_location demo.invalid_reports_and_goes_on
    PROPERTIES LABELS "tools")
endif()
