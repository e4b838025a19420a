# The C++ example of the README: the file docs/example/parse_and_walk.cpp is
# built and run on the sample, and the README must hold it verbatim, so
# that what a reader copies from the README compiles and does what it says.
set(example_source ${PROJECT_SOURCE_DIR}/docs/example/parse_and_walk.cpp)
add_executable(readme_example ${example_source})
target_link_libraries(readme_example PRIVATE brenicliaison brenic ovrinsupport)

add_test(NAME docs.example_walks_the_sample
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:readme_example>
          -DARGS=${PROJECT_SOURCE_DIR}/samples/catalog.xml -DEXPECT_STATUS=0
          "-DEXPECT_OUT=^catalog {urn:example:catalog}\n  book #10\n  book #31\n$"
          -DEXPECT_ERR_EMPTY=TRUE -P ${PROJECT_SOURCE_DIR}/tests/brenic-liaison/run_tool.cmake)
set_tests_properties(docs.example_walks_the_sample PROPERTIES LABELS "docs")
add_test(NAME docs.example_reports_malformed
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:readme_example>
          -DARGS=${PROJECT_SOURCE_DIR}/tests/brenic-liaison/malformed.xml -DEXPECT_STATUS=1
          "-DEXPECT_ERR=^\nFatal Error at \\(file [^\n]*malformed.xml, line 4, "
          -P ${PROJECT_SOURCE_DIR}/tests/brenic-liaison/run_tool.cmake)
set_tests_properties(docs.example_reports_malformed PROPERTIES LABELS "docs")

add_test(NAME docs.readme_holds_the_example
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DEXAMPLE=${example_source}
          -P ${CMAKE_CURRENT_LIST_DIR}/readme_holds.cmake)
set_tests_properties(docs.readme_holds_the_example PROPERTIES LABELS "docs")

# The XPath example of the README, the same way.
set(xpath_example_source ${PROJECT_SOURCE_DIR}/docs/example/xpath_with_resolver.cpp)
add_executable(readme_xpath_example ${xpath_example_source})
target_link_libraries(readme_xpath_example PRIVATE ovrinxpath brenicliaison brenic ovrinsupport)
add_test(NAME docs.xpath_example_evaluates_the_sample
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:readme_xpath_example>
          -DARGS=${PROJECT_SOURCE_DIR}/samples/catalog.xml -DEXPECT_STATUS=0
          "-DEXPECT_OUT=^b2\nHARDBACK!\nunknown function: at offset 0: unknown function 'nothing' of 1 argument\n$"
          -DEXPECT_ERR_EMPTY=TRUE -P ${PROJECT_SOURCE_DIR}/tests/brenic-liaison/run_tool.cmake)
set_tests_properties(docs.xpath_example_evaluates_the_sample PROPERTIES LABELS "docs")
add_test(NAME docs.readme_holds_the_xpath_example
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md
          -DEXAMPLE=${xpath_example_source} -P ${CMAKE_CURRENT_LIST_DIR}/readme_holds.cmake)
set_tests_properties(docs.readme_holds_the_xpath_example PROPERTIES LABELS "docs")
