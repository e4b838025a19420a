# The conformance runner's tests: its unit tests (test_xmlconf) and the run
# of the W3C XML conformance suite. Tools are configured after the tests,
# so the targets are defined at the end of the top-level directory, when
# it is known whether the xmlconf tool exists (it does not when tools are
# off, as in the ThreadSanitizer build).
function(brenic_add_xmlconf_tests tests_dir)
  if(NOT TARGET xmlconf)
    message(STATUS "xmlconf tool not built: conformance tests left out")
    return()
  endif()
  file(GLOB unit_tests CONFIGURE_DEPENDS "${tests_dir}/*Test.cpp")
  add_executable(test_xmlconf ${unit_tests})
  target_link_libraries(test_xmlconf PRIVATE xmlconfcore brenic ovrinsupport
    GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(test_xmlconf PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(test_xmlconf PRIVATE
    BRENIC_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    BRENIC_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    XMLCONF_PROGRAM="$<TARGET_FILE:xmlconf>")
  add_dependencies(test_xmlconf xmlconf)
  gtest_discover_tests(test_xmlconf
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES LABELS "xmlconf")

  # The whole suite, where CI keeps it next to the repository; without it
  # the test is left out (with a message), not failed.
  set(catalog "${PROJECT_SOURCE_DIR}/../shared/xmlconf/xmlconf.xml")
  if(EXISTS "${catalog}")
    add_test(NAME xmlconf.suite
      COMMAND xmlconf --expected-failures "${tests_dir}/expected-failures.txt" "${catalog}")
    set_tests_properties(xmlconf.suite PROPERTIES LABELS "xmlconf" TIMEOUT 900)
    # The same suite through the liaison and the node interface, in both
    # bridge modes: every case must get the verdict of the direct run.
    add_test(NAME xmlconf.suite_three_ways
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:xmlconf> "-DCATALOG=${catalog}"
              "-DEXPECTED=${tests_dir}/expected-failures.txt" -P "${tests_dir}/three_ways.cmake")
    set_tests_properties(xmlconf.suite_three_ways PROPERTIES LABELS "xmlconf" TIMEOUT 2700)
  else()
    message(STATUS "No conformance suite at ${catalog}: xmlconf.suite left out")
  endif()
endfunction()

# A deferred call reads its arguments when it runs: EVAL puts this
# folder's path into the call now.
cmake_language(EVAL CODE "
  cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\"
    CALL brenic_add_xmlconf_tests \"${CMAKE_CURRENT_LIST_DIR}\")")
