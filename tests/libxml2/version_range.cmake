# With REQUIRE set: calls brenic_require_libxml2_version on it (the caller
# expects the configuration error). Without: checks a table of versions
# against brenic_libxml2_version_tested.
include(${MODULE})

if(DEFINED REQUIRE)
  brenic_require_libxml2_version("${REQUIRE}")
  return()
endif()

# version=expected
set(cases
  "2.9.13=FALSE"
  "2.9.14=TRUE"
  "2.9.14.1=TRUE"
  "2.9.99=TRUE"
  "2.10=FALSE"
  "2.10.0=FALSE"
  "2.11.5=FALSE"
  "3.0.0=FALSE"
  "2.8.0=FALSE")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "=" ";" fields "${case}")
  list(GET fields 0 version)
  list(GET fields 1 expected)
  brenic_libxml2_version_tested("${version}" tested)
  if(NOT "${tested}" STREQUAL "${expected}")
    string(APPEND failures "  ${version}: got ${tested}, expected ${expected}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "libxml2 version range:\n${failures}")
endif()
