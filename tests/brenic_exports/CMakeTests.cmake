# The shared parser library exports its public classes only: no class,
# struct or namespace declared in platform/brenic/internal/ may have a
# symbol (member, vtable, type information) in its dynamic symbol table.
add_test(NAME brenic.exports_no_internals
  COMMAND ${CMAKE_COMMAND}
    -DNM=${CMAKE_NM}
    -DLIBRARY=$<TARGET_FILE:brenic>
    -DINTERNAL_DIR=${PROJECT_SOURCE_DIR}/platform/brenic/internal
    -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
set_tests_properties(brenic.exports_no_internals PROPERTIES LABELS "platform/brenic")
