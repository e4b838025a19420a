# The C++ programs of the README: each file of docs/example is built and run
# on the sample, and the README must hold it verbatim, so that what a reader
# copies from the README compiles and does what it says.
#
# brenic_readme_example(TARGET SOURCE RUN_TEST HOLDS_TEST ARGS EXPECT_OUT
#                       LIBRARY...): builds SOURCE as TARGET; RUN_TEST runs it
# with ARGS (joined with "|") and requires status 0, standard output matching
# EXPECT_OUT and nothing on standard error; HOLDS_TEST requires the README to
# hold SOURCE in a ```cpp block.
function(brenic_readme_example target source run_test holds_test args expect_out)
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARGN})
  add_test(NAME ${run_test}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DARGS=${args}"
            -DEXPECT_STATUS=0 "-DEXPECT_OUT=${expect_out}" -DEXPECT_ERR_EMPTY=TRUE
            -P ${PROJECT_SOURCE_DIR}/tests/brenic-liaison/run_tool.cmake)
  add_test(NAME ${holds_test}
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DEXAMPLE=${source}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/readme_holds.cmake)
  set_tests_properties(${run_test} ${holds_test} PROPERTIES LABELS "docs")
endfunction()

set(readme_sample ${PROJECT_SOURCE_DIR}/samples/catalog.xml)

brenic_readme_example(readme_example ${PROJECT_SOURCE_DIR}/docs/example/parse_and_walk.cpp
  docs.example_walks_the_sample docs.readme_holds_the_example
  "${readme_sample}" "^catalog {urn:example:catalog}\n  book #10\n  book #31\n$"
  brenicliaison brenic ovrinsupport)
# The liaison reports a fatal error on standard error, and the program fails.
add_test(NAME docs.example_reports_malformed
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:readme_example>
          -DARGS=${PROJECT_SOURCE_DIR}/tests/brenic-liaison/malformed.xml -DEXPECT_STATUS=1
          "-DEXPECT_ERR=^\nFatal Error at \\(file [^\n]*malformed.xml, line 4, "
          -P ${PROJECT_SOURCE_DIR}/tests/brenic-liaison/run_tool.cmake)
set_tests_properties(docs.example_reports_malformed PROPERTIES LABELS "docs")

brenic_readme_example(readme_xpath_example
  ${PROJECT_SOURCE_DIR}/docs/example/xpath_with_resolver.cpp
  docs.xpath_example_evaluates_the_sample docs.readme_holds_the_xpath_example
  "${readme_sample}"
  "^b2\nHARDBACK!\nunknown function: at offset 0: unknown function 'nothing' of 1 argument\n$"
  ovrinxpath brenicliaison brenic ovrinsupport)

brenic_readme_example(readme_xslt_example ${PROJECT_SOURCE_DIR}/docs/example/transform_catalog.cpp
  docs.xslt_example_transforms_the_sample docs.readme_holds_the_xslt_example
  "${PROJECT_SOURCE_DIR}/samples/catalog.xsl|${readme_sample}"
  "^<html>\n.*<td>The Tidewater Almanac</td>\n<td>24.50</td>\n</tr></table></body>\n</html>\n$"
  ovrinxslt ovrinxpath brenicliaison brenic ovrinsupport)
