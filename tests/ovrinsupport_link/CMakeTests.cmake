# The support library calls the node interface only through virtual
# operations: the interface classes' symbols it needs (destructors, type
# information, vtables, which the sanitizer's vptr checks also reach) come
# from the interface library, and it never needs the liaison library that
# implements the interface, nor the parser library.
add_test(NAME ovrinsupport.needs_only_the_interface_library
  COMMAND ${CMAKE_COMMAND}
    -DNM=${CMAKE_NM}
    -DREADELF=${CMAKE_READELF}
    -DLIBRARY=$<TARGET_FILE:ovrinsupport>
    -DINTERFACE_LIBRARY=$<TARGET_FILE:ovrininterface>
    -P ${CMAKE_CURRENT_LIST_DIR}/check_undefined.cmake)
set_tests_properties(ovrinsupport.needs_only_the_interface_library PROPERTIES
  LABELS "platform/ovrin")
