# The support library calls the node interface only through virtual
# operations, so it must link without the library that defines the
# interface classes: none of its undefined symbols may name an Ovrin class.
#
# Not checked under UndefinedBehaviorSanitizer: its vptr checks make every
# virtual call and downcast refer to the classes' type information.
if(NOT BRENIC_SANITIZE MATCHES "undefined")
  add_test(NAME ovrinsupport.independent_of_interface_library
    COMMAND ${CMAKE_COMMAND}
      -DNM=${CMAKE_NM}
      -DLIBRARY=$<TARGET_FILE:ovrinsupport>
      -P ${CMAKE_CURRENT_LIST_DIR}/check_undefined.cmake)
  set_tests_properties(ovrinsupport.independent_of_interface_library PROPERTIES
    LABELS "platform/ovrin")
endif()
