# The libxml2 version range: versions at and around both ends of the tested
# range are told apart, and configuring with one outside it stops.
add_test(NAME libxml2.version_range_table
  COMMAND ${CMAKE_COMMAND} -DMODULE=${PROJECT_SOURCE_DIR}/cmake/BrenicLibxml2.cmake
          -P ${CMAKE_CURRENT_LIST_DIR}/version_range.cmake)
set_tests_properties(libxml2.version_range_table PROPERTIES LABELS "platform/brenic")

foreach(version 2.9.13 2.10.0 2.12.6)
  add_test(NAME libxml2.refuses_${version}
    COMMAND ${CMAKE_COMMAND} -DMODULE=${PROJECT_SOURCE_DIR}/cmake/BrenicLibxml2.cmake
            -DREQUIRE=${version} -P ${CMAKE_CURRENT_LIST_DIR}/version_range.cmake)
  set_tests_properties(libxml2.refuses_${version} PROPERTIES
    LABELS "platform/brenic"
    PASS_REGULAR_EXPRESSION "libxml2 ${version} is outside the range")
endforeach()
