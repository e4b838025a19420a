# The liaison's tool under an address-space limit of about 1 GB: the
# allocator of document bridges must leave it room to parse a document.
# Not under a sanitizer, whose shadow memory alone exceeds such a limit.
if(TARGET brenic-liaison AND NOT BRENIC_SANITIZE)
  add_test(NAME tool.check_under_address_space_limit
    COMMAND sh -c "ulimit -v 1000000 || exit 2; out=$(printf '<r/>' | \"$0\" check -) || exit 1; test \"$out\" = 'well-formed: 0 warnings, 0 errors, 0 fatal errors'"
            $<TARGET_FILE:brenic-liaison>)
  set_tests_properties(tool.check_under_address_space_limit PROPERTIES LABELS "tools")
endif()
