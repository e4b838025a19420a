# The libxml2 versions the Brenic library has been tested with. The driver
# reaches into libxml2's structures in a few places
# (platform/brenic/internal/LibxmlCompat.hpp); those were written for
# libxml2 2.9.14 (Debian 12) and change meaning in later releases, so a
# libxml2 outside the range is refused at configure time rather than
# misbehaving at run time. Widen the range only after the whole suite and
# the conformance run pass against the new version.
set(BRENIC_LIBXML2_LOWEST "2.9.14")
set(BRENIC_LIBXML2_BELOW "2.10")

# brenic_libxml2_version_tested(VERSION OUT): OUT is TRUE when VERSION lies
# in [BRENIC_LIBXML2_LOWEST, BRENIC_LIBXML2_BELOW).
function(brenic_libxml2_version_tested version out)
  if(version VERSION_GREATER_EQUAL BRENIC_LIBXML2_LOWEST AND
     version VERSION_LESS BRENIC_LIBXML2_BELOW)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# brenic_require_libxml2_version(VERSION): stops the configuration with a
# message naming the tested range when VERSION lies outside it.
function(brenic_require_libxml2_version version)
  brenic_libxml2_version_tested("${version}" tested)
  if(NOT tested)
    message(FATAL_ERROR "libxml2 ${version} is outside the range the Brenic library is tested "
                        "with (${BRENIC_LIBXML2_LOWEST} up to, not including, "
                        "${BRENIC_LIBXML2_BELOW}); see cmake/BrenicLibxml2.cmake")
  endif()
endfunction()
