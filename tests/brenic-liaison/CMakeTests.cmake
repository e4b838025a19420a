# The liaison's tool: each command's output on small fixtures, in each
# bridge mode; check's verdicts; the command line's forms; and the exit
# status of success, document errors, lost output and usage errors.
if(TARGET brenic-liaison)
  set(tool_dir ${CMAKE_CURRENT_LIST_DIR})
  set(tool_tests "")

  # brenic_tool_test(NAME STATUS ARGS... [-- KEY=VALUE...]): a run of the
  # tool with ARGS that must end with STATUS; the KEY=VALUE pairs after the
  # last "--" go to run_tool.cmake.
  function(brenic_tool_test name status)
    set(args "")
    set(checks "")
    set(in_checks FALSE)
    # The last "--" starts the checks, so that ARGS may hold one of its own.
    set(last_separator -1)
    set(index 0)
    foreach(arg IN LISTS ARGN)
      if(arg STREQUAL "--")
        set(last_separator ${index})
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
    set(index -1)
    foreach(arg IN LISTS ARGN)
      math(EXPR index "${index} + 1")
      if(index EQUAL last_separator)
        set(in_checks TRUE)
      elseif(in_checks)
        list(APPEND checks "-D${arg}")
      else()
        list(APPEND args "${arg}")
      endif()
    endforeach()
    # Joined with "|", which no argument holds, to pass as one value.
    string(REPLACE ";" "|" args "${args}")
    add_test(NAME tool.${name}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brenic-liaison> "-DARGS=${args}"
              -DEXPECT_STATUS=${status} ${checks} -P ${tool_dir}/run_tool.cmake)
    set_tests_properties(tool.${name} PROPERTIES LABELS "tools")
  endfunction()

  # What make demo shows: the sample through the liaison, with defaulted
  # attributes marked, namespaces resolved, entity references kept as nodes
  # over their content and CDATA kept apart from text.
  brenic_tool_test(outline_of_sample 0 outline ${PROJECT_SOURCE_DIR}/samples/catalog.xml
    -- "EXPECT_OUT=\n      #20 element price {urn:example:catalog}\n        #21 attribute currency=\"EUR\" \\(default\\)\n.*\n        #26 entity-ref publisher\n          #27 text \"Northwind & Daughters\"\n.*\n        #49 cdata \"Contains <code> samples & diagrams.\"\n")

  set(small ${tool_dir}/small.xml)
  # The outline: built and thread-safe documents are numbered alike; a
  # mapping-mode document is not numbered at all.
  brenic_tool_test(outline_build 0 outline ${small}
    -- EXPECT_OUT_FILE=${tool_dir}/expected/outline-build.txt EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(outline_thread_safe 0 outline --mode thread-safe ${small}
    -- EXPECT_OUT_FILE=${tool_dir}/expected/outline-build.txt)
  brenic_tool_test(outline_mapping 0 outline --mode mapping ${small}
    -- EXPECT_OUT_FILE=${tool_dir}/expected/outline-mapping.txt)
  brenic_tool_test(outline_from_standard_input 0 outline -
    -- INPUT=${tool_dir}/namespaces.xml "EXPECT_OUT=\n      #5 attribute p:a=\"1\" {urn:p}\n")
  brenic_tool_test(outline_without_namespaces 0 outline --no-namespaces ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=\n    #4 element p:e\n" "REJECT_OUT=[{]")
  brenic_tool_test(outline_of_malformed 1 outline ${tool_dir}/malformed.xml
    -- "EXPECT_ERR=^[^\n]*malformed.xml:4:[0-9]+: fatal error: [^\n]+\n$" "REJECT_OUT=.")

  # The canonical form is the same whatever the mode.
  foreach(mode build mapping thread-safe)
    brenic_tool_test(canonical_${mode} 0 canonical --mode ${mode} ${small}
      -- EXPECT_OUT_FILE=${tool_dir}/expected/canonical.txt)
  endforeach()

  # check: the verdict on standard output; a document with a DOCTYPE must
  # be valid, one without must be well-formed; each message, on standard
  # error, is followed by its source line and a caret under its column.
  brenic_tool_test(check_valid 0 check ${small}
    -- "EXPECT_OUT=^well-formed, valid: 0 warnings, 0 errors, 0 fatal errors\n$")
  brenic_tool_test(check_without_doctype_is_well_formed 0 check ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=^well-formed: 0 warnings, 0 errors, 0 fatal errors\n$" EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(check_validate_requires_dtd 1 check --validate ${tool_dir}/namespaces.xml
    -- "EXPECT_ERR=: error: Validation failed: no DTD found !\n"
       "EXPECT_OUT=^well-formed, not valid: 0 warnings, 1 error, 0 fatal errors\n$")
  # Whether a document has a DOCTYPE is read from its prolog: after a byte
  # order mark, the XML declaration, comments and instructions, in UTF-16
  # too; a "<!DOCTYPE" inside a comment does not count.
  foreach(fixture doctype-after-prolog doctype-utf16)
    brenic_tool_test(check_${fixture} 1 check ${tool_dir}/${fixture}.xml
      -- "EXPECT_OUT=^well-formed, not valid: 0 warnings, 2 errors, 0 fatal errors\n$")
  endforeach()
  brenic_tool_test(check_doctype_only_in_comment 0 check ${tool_dir}/doctype-only-in-comment.xml
    -- "EXPECT_OUT=^well-formed: 0 warnings")
  brenic_tool_test(check_well_formed_only 0 check --well-formed ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=^well-formed: 0 warnings, 0 errors, 0 fatal errors\n$")
  brenic_tool_test(check_invalid 1 check ${tool_dir}/invalid.xml
    -- "EXPECT_ERR=^[^\n]*invalid.xml:3:8: error: No declaration for element x\n<r><x/></r>\n       \\^\n([^\n]*invalid.xml:[^\n]+\n[^\n]*\n *\\^\n)*$"
       "EXPECT_OUT=^well-formed, not valid: 0 warnings, 2 errors, 0 fatal errors\n$")
  brenic_tool_test(check_malformed 1 check ${tool_dir}/malformed.xml
    -- "EXPECT_ERR=^[^\n]*malformed.xml:4:8: fatal error: [^\n]+\n</root>\n       \\^\n$"
       "EXPECT_OUT=^not well-formed: 0 warnings, [01] errors?, 1 fatal error\n$")
  # The caret keeps the line's tabs, so that it stands under the column.
  brenic_tool_test(check_caret_under_tabs 1 check -
    -- INPUT=${tool_dir}/tabbed.xml "EXPECT_ERR=\n\t\tx</b>\n\t\t     \\^\n$" "EXPECT_OUT=^not well-formed")
  # A FIFO is not read: neither check's DOCTYPE probe nor its source lines
  # open it (which would wait for a writer).
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tool-fifo)
  add_test(NAME tool.check_fifo
    COMMAND sh -c "rm -f fifo.xml && mkfifo fifo.xml && exec \"$0\" check fifo.xml"
            $<TARGET_FILE:brenic-liaison>
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tool-fifo)
  set_tests_properties(tool.check_fifo PROPERTIES LABELS "tools" TIMEOUT 30
    PASS_REGULAR_EXPRESSION "fifo.xml: fatal error: cannot open: not a regular file\n")

  # check quotes only the input it was given: never a line of a file that
  # the document names, as its DTD or as an entity, nor of one that is not
  # a file at all; the marker of each must appear nowhere.
  foreach(case
      "dtd_names_file|names-another-file.xml|SECRET-7f3a"
      "entity_names_file|--external=all^names-another-entity.xml|SECRET-7f3a")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 args)
    list(GET fields 2 marker)
    string(REPLACE "^" ";" args "${args}")
    list(TRANSFORM args REPLACE "^(names-)" "${tool_dir}/\\1")
    brenic_tool_test(check_excerpt_${name} 1 check ${args}
      -- "REJECT_OUT=${marker}" "REJECT_ERR=${marker}" "EXPECT_OUT=^not well-formed: ")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/names-environ.xml
    "<!DOCTYPE r SYSTEM \"/proc/self/environ\">\n<r/>\n")
  # The environment holds the marker alone, so that it is in the first
  # characters of /proc/self/environ.
  add_test(NAME tool.check_excerpt_dtd_names_environ
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=env
            "-DARGS=-i|BRENIC_TOOL_TEST=marker-5e1d|$<TARGET_FILE:brenic-liaison>|check|-"
            -DEXPECT_STATUS=1 -DINPUT=${CMAKE_CURRENT_BINARY_DIR}/names-environ.xml
            -DREJECT_OUT=marker-5e1d -DREJECT_ERR=marker-5e1d -P ${tool_dir}/run_tool.cmake)
  set_tests_properties(tool.check_excerpt_dtd_names_environ PROPERTIES LABELS "tools")

  # Undeclared entities where the external DTD could not be read: the
  # document is well-formed, not valid.
  brenic_tool_test(check_unread_dtd 1 check ${tool_dir}/undeclared-entity.xml
    -- "EXPECT_OUT=^well-formed, not valid: 0 warnings, [1-9][0-9]* errors, 0 fatal errors\n$")
  brenic_tool_test(check_unread_dtd_well_formed 0 check --well-formed ${tool_dir}/undeclared-entity.xml
    -- "EXPECT_OUT=^well-formed: [0-9]+ warnings?, [0-9]+ errors?, 0 fatal errors\n$")
  # The message cap: two shown, then how many were left out; the counts
  # still count them all.
  brenic_tool_test(check_message_cap 1 check --max-messages=2 ${tool_dir}/many-errors.xml
    -- "EXPECT_ERR=^[^\n]+:3:5: error: [^\n]+\n<x/>\n    \\^\n[^\n]+:4:5: error: [^\n]+\n<x/>\n    \\^\n3 more messages left out \\(--max-messages 2\\)\n$"
       "EXPECT_OUT=^well-formed, not valid: 0 warnings, 5 errors, 0 fatal errors\n$")
  brenic_tool_test(outline_message_cap 0 outline --validate --max-messages 1 ${tool_dir}/many-errors.xml
    -- "EXPECT_ERR=^[^\n]+:3:5: error: [^\n]+\n4 more messages left out \\(--max-messages 1\\)\n$")

  # The other commands fail only on a fatal error: a validity error or an
  # undeclared entity is reported, the document shown, the status 0.
  brenic_tool_test(outline_validating_invalid 0 outline --validate ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=\n    #4 element x\n" "EXPECT_ERR=^[^\n]*invalid.xml:3:8: error: No declaration")
  brenic_tool_test(outline_unread_dtd 0 outline ${tool_dir}/undeclared-entity.xml
    -- "EXPECT_OUT=\n    #4 entity-ref undeclared\n" "EXPECT_ERR=Entity 'undeclared' not defined")

  # --external: what each level reads of a DTD that supplies a default and
  # declares an external general entity.
  set(external ${tool_dir}/external.xml)
  brenic_tool_test(external_none 0 outline --external none ${external}
    -- "EXPECT_OUT=\n  #3 element r\n    #4 entity-ref gen\n$" "EXPECT_ERR=not read")
  brenic_tool_test(external_dtd 0 outline ${external}
    -- "EXPECT_OUT=\n    #5 attribute from=\"dtd\" \\(default\\)\n    #6 entity-ref gen\n$"
       "EXPECT_ERR=External general entity \"external-general.ent\" not read")
  brenic_tool_test(external_all 0 outline --external=all ${external}
    -- "EXPECT_OUT=\n    #6 entity-ref gen\n      #7 text \"general text\"\n$" EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(usage_unknown_external 2 outline --external network ${external}
    -- "EXPECT_ERR=unknown --external \"network\"")

  # Catalogs: the test data's catalog, named by XML_CATALOG_FILES, gives the
  # DTD of a document that names it by public identifier or web address;
  # --no-catalogs leaves it unread, and --external none too.
  set(catalog_data ${PROJECT_SOURCE_DIR}/tests/data/catalog)
  brenic_tool_test(catalog_public_id 0 check --external all ${catalog_data}/by-public-id.xml
    -- "EXPECT_OUT=^well-formed, valid: 0 warnings, 0 errors, 0 fatal errors\n$")
  brenic_tool_test(catalog_system_id 0 outline ${catalog_data}/by-system-id.xml
    -- "EXPECT_OUT=\n      #6 attribute lang=\"en\" \\(default\\)\n" EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(catalog_general_entity_under_all 0 outline --external all ${catalog_data}/by-public-id.xml
    -- "EXPECT_OUT=\n        #[0-9]+ text \"a blurb from the catalog\"\n")
  brenic_tool_test(catalog_not_used 1 check --no-catalogs ${catalog_data}/by-system-id.xml
    -- "EXPECT_ERR=Network access refused for external entity \"http://example.invalid/dtd/shelf.dtd\"\n"
       "EXPECT_OUT=^well-formed, not valid")
  # Under --external none the DTD is not read, so validity is not judged.
  brenic_tool_test(catalog_under_external_none 0 check --external none ${catalog_data}/by-system-id.xml
    -- "EXPECT_ERR=not read: the parser's external loading setting refuses it \\(level None\\)\n"
       "EXPECT_OUT=^well-formed<sc> validity not checked: the DTD was not read \\(--external none\\): ")
  foreach(name catalog_public_id catalog_system_id catalog_general_entity_under_all catalog_not_used
          catalog_under_external_none)
    set_tests_properties(tool.${name} PROPERTIES
      ENVIRONMENT "XML_CATALOG_FILES=${catalog_data}/catalog.xml")
  endforeach()

  # Options before or after the command or the file, "--name value" or
  # "--name=value": the same result.
  set(mapping_outline EXPECT_OUT_FILE=${tool_dir}/expected/outline-mapping.txt)
  brenic_tool_test(option_before_command 0 --mode mapping outline ${small} -- ${mapping_outline})
  brenic_tool_test(option_after_file 0 outline ${small} --mode mapping -- ${mapping_outline})
  brenic_tool_test(option_with_equals 0 outline --mode=mapping ${small} -- ${mapping_outline})
  brenic_tool_test(option_equals_before_command 0 --mode=mapping outline ${small} -- ${mapping_outline})
  brenic_tool_test(canonical_option_before_command 0 --mode=thread-safe canonical ${small}
    -- EXPECT_OUT_FILE=${tool_dir}/expected/canonical.txt)
  brenic_tool_test(sax_option_after_file 0 sax ${small} --external=none
    -- EXPECT_OUT_FILE=${tool_dir}/expected/sax.txt)
  brenic_tool_test(check_option_before_command 0 --well-formed check ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=^well-formed: ")
  brenic_tool_test(stats_threads_alone 0 --threads=2 stats ${small}
    -- "EXPECT_OUT=^mode: thread-safe\n.*\\(2 threads at once")
  brenic_tool_test(file_after_double_dash 0 outline -- ${small}
    -- EXPECT_OUT_FILE=${tool_dir}/expected/outline-build.txt)

  # Several files: each result under its name, the worst status.
  brenic_tool_test(check_several_files 1 check ${small} ${tool_dir}/malformed.xml ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=^==> [^\n]*small.xml <==\nwell-formed, valid: [^\n]+\n==> [^\n]*malformed.xml <==\nnot well-formed: [^\n]+\n==> [^\n]*namespaces.xml <==\nwell-formed: [^\n]+\n$")
  brenic_tool_test(outline_several_files 0 outline ${small} ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=^==> [^\n]*small.xml <==\n#1 document\n.*\n==> [^\n]*namespaces.xml <==\n#1 document\n")
  brenic_tool_test(outline_several_files_one_malformed 1 outline ${tool_dir}/malformed.xml ${small}
    -- "EXPECT_OUT=<==\n==> [^\n]*small.xml <==\n#1 document\n")

  # brenic_tool_case(ROW): a table row "NAME|STATUS|ARGS|OUT|ERR" run in the
  # fixtures' folder (so that FILE is named as a user would): ARGS joined
  # with "^", OUT and ERR the patterns standard output and error must match
  # (an empty ERR is not checked).
  function(brenic_tool_case row)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 status)
    list(GET fields 2 args)
    list(GET fields 3 out)
    list(LENGTH fields count)
    set(err "")
    if(count GREATER 4)
      list(GET fields 4 err)
    endif()
    string(REPLACE "^" ";" args "${args}")
    set(checks WORK_DIR=${tool_dir} "EXPECT_OUT=${out}")
    if(NOT err STREQUAL "")
      list(APPEND checks "EXPECT_ERR=${err}")
    endif()
    brenic_tool_test(${name} ${status} ${args} -- ${checks})
  endfunction()

  # Messages: every command writes them on standard error as
  # FILE:LINE:COLUMN: fatal error|error|warning: MESSAGE, FILE as given (the
  # system id for another entity), and its results or verdict on standard
  # output; --message-format=classic keeps the liaison's form. A FILE that
  # cannot be opened gets the system's reason and check's verdict "cannot
  # read".
  set(mismatch "Opening and ending tag mismatch: open line 3 and root")
  foreach(case
      "message_check|1|check^malformed.xml|^not well-formed: 0 warnings, 0 errors, 1 fatal error\n$|^malformed.xml:4:8: fatal error: ${mismatch}\n</root>\n       \\^\n$"
      "message_outline|1|outline^malformed.xml|^$|^malformed.xml:4:8: fatal error: ${mismatch}\n$"
      "message_canonical|1|canonical^malformed.xml|^$|^malformed.xml:4:8: fatal error: ${mismatch}\n$"
      "message_stats|1|stats^malformed.xml|^$|^malformed.xml:4:8: fatal error: ${mismatch}\n$"
      "message_xpath|1|xpath^//r^malformed.xml|^$|^malformed.xml:4:8: fatal error: ${mismatch}\n$"
      "message_sax|1|sax^malformed.xml|startElement open\n|^malformed.xml:4:8: fatal error: ${mismatch}\n$"
      "message_error|1|check^invalid.xml|^well-formed, not valid: 0 warnings, 2 errors, 0 fatal errors\n$|^invalid.xml:3:8: error: No declaration for element x\n<r><x/></r>\n       \\^\ninvalid.xml:3:12: error: "
      "message_warning|0|check^--well-formed^undeclared-entity.xml|^well-formed: 1 warning, 1 error, 0 fatal errors\n$|^undeclared-entity.xml:1:34: warning: [^\n]+\n<!DOCTYPE r SYSTEM \"no-such.dtd\">\n +\\^\nundeclared-entity.xml:2:16: error: Entity 'undeclared' not defined\n"
      "message_other_entity|1|check^names-another-file.xml|^not well-formed: |^/[^\n]*/secret.txt:1:1: fatal error: [^\n]+\n$"
      "message_classic_check|1|--message-format=classic^check^malformed.xml|^not well-formed: |^Fatal Error at \\(file /[^\n]*/malformed.xml, line 4, column 8\\): ${mismatch}\n</root>\n       \\^\n$"
      "message_classic_outline|1|outline^malformed.xml^--message-format^classic|^$|^\nFatal Error at \\(file /[^\n]*/malformed.xml, line 4, column 8\\): ${mismatch}\n$"
      "cannot_read_missing|1|check^no-such-file.xml|^cannot read: 0 warnings, 0 errors, 1 fatal error\n$|^no-such-file.xml: fatal error: cannot open: No such file or directory\n$"
      "cannot_read_directory|1|check^expected|^cannot read: 0 warnings, 0 errors, 1 fatal error\n$|^expected: fatal error: cannot open: Is a directory\n$"
      "cannot_read_outline|1|outline^no-such-file.xml|^$|^no-such-file.xml: fatal error: cannot open: No such file or directory\n$"
      "cannot_read_classic|1|--message-format=classic^check^no-such-file.xml|^cannot read: |^Fatal Error at \\(file no-such-file.xml, line 0, column 0\\): cannot open: No such file or directory\n$"
      "cannot_read_among_several|1|check^small.xml^no-such-file.xml|^==> small.xml <==\nwell-formed, valid: [^\n]+\n==> no-such-file.xml <==\ncannot read: [^\n]+\n$|^no-such-file.xml: fatal error: cannot open: ")
    brenic_tool_case("${case}")
  endforeach()
  brenic_tool_test(message_standard_input 1 outline -
    -- INPUT=${tool_dir}/malformed.xml "EXPECT_ERR=^-:4:8: fatal error: ${mismatch}\n$")

  # Options: the common ones before or after any command, xpath's too, in
  # either form; one a command does not take names those that do; every
  # argument must be UTF-8.
  foreach(case
      "option_threads_to_xpath|2|--threads^2^xpath^//a^small.xml|^$|--threads does not apply to xpath \\(it applies to stats\\)\n"
      "option_threads_equals_to_xpath|2|--threads=2^xpath^//a^small.xml|^$|--threads does not apply to xpath \\(it applies to stats\\)\n"
      "option_max_messages_before_xpath|0|--max-messages^3^xpath^--count^//*^small.xml|^4\n$|^$"
      "option_max_messages_after_xpath|0|xpath^--count^//*^small.xml^--max-messages=3|^4\n$|^$"
      "option_validate_to_xpath|2|xpath^--max-messages=1^//x^many-errors.xml^--validate|^$|--validate does not apply to xpath \\(it applies to outline, canonical, check and stats\\)\n"
      "option_max_messages_caps_xpath|1|xpath^--max-messages^1^//r^undeclared-entity.xml|^$|^undeclared-entity.xml:1:34: warning: [^\n]+\n1 more message left out \\(--max-messages 1\\)\n$"
      "option_external_before_xpath|0|--external=none^--no-catalogs^xpath^--count^//*^small.xml|^4\n$|^$"
      "option_message_format_after_file|1|xpath^//r^malformed.xml^--message-format=classic|^$|^\nFatal Error at \\(file "
      "option_mode_to_sax|2|sax^--mode^build^small.xml|^$|--mode does not apply to sax \\(it applies to outline, canonical, stats, xpath and transform\\)\n"
      "option_xpath_option_to_check|2|check^--count^small.xml|^$|--count does not apply to check \\(it applies to xpath\\)\n"
      "option_switch_with_value|2|check^--well-formed=yes^small.xml|^$|--well-formed takes no value\n"
      "option_unknown_message_format|2|--message-format=json^check^small.xml|^$|unknown --message-format \"json\""
      "option_help_after_error|0|--fast^xpath^--help|^usage: brenic-liaison xpath |^$"
      "argument_not_utf8|2|outline^a<xFF>.xml|^$|^brenic-liaison: argument 2 is not UTF-8: \"a\\\\xFF.xml\"\n"
      "argument_truncated_utf8|2|xpath^//a<xC3>^small.xml|^$|argument 2 is not UTF-8: \"//a\\\\xC3\"\n"
      "argument_encoded_surrogate|2|check^<xED><xA0><x80>.xml|^$|argument 2 is not UTF-8: \"\\\\xED\\\\xA0\\\\x80.xml\"\n"
      "argument_overlong_utf8|2|--ns=p=<xC0><xAF>^xpath^//a^small.xml|^$|argument 1 is not UTF-8: \"--ns=p=\\\\xC0\\\\xAF\"\n"
      "argument_utf8_accepted|0|xpath^--var^v=caf<xC3><xA9>^$v^small.xml|^café\n$|^$"
      "xpath_several_files|0|xpath^--count^//*^small.xml^namespaces.xml|^==> small.xml <==\n4\n==> namespaces.xml <==\n2\n$|^$"
      "xpath_several_files_worst|1|xpath^--count^//*^malformed.xml^namespaces.xml|^==> malformed.xml <==\n==> namespaces.xml <==\n2\n$|^malformed.xml:4:8: fatal error: "
      "help_lists_each_commands_options|0|--help|\n  xpath +[^\n]+\n[^\n]+\n +options: --mode --ns --var --context --count --string --max-steps COMMON\n.*\n  --message-format gnu.classic\n|^$"
      "xpath_help_lists_common_options|0|xpath^--help|\n  --no-catalogs +[^\n]+\n.*\n  --max-messages N +[^\n]+\n|^$")
    brenic_tool_case("${case}")
  endforeach()

  # check's verdict where validity cannot be judged: a DTD not read, or one
  # without element declarations, is "not checked" and why, status 0 unless
  # --validate asked for validity. Element declarations are looked for past
  # comments, instructions and literals, and through parameter entities; an
  # external subset or parameter entity that declares only entities is
  # found out by the parse itself.
  set(not_checked "^well-formed<sc> validity not checked: ")
  foreach(case
      "check_dtd_not_read|0|check^--external^none^external.xml|${not_checked}the DTD was not read \\(--external none\\): 1 warning, 1 error, 0 fatal errors\n$"
      "check_dtd_not_read_validate|1|check^--validate^--external=none^external.xml|^well-formed, not valid: "
      "check_dtd_not_read_well_formed|0|check^--well-formed^--external=none^external.xml|^well-formed: "
      "check_no_element_declarations|0|check^entities-only.xml|${not_checked}no element declarations: 0 warnings, 0 errors, 0 fatal errors\n$|^$"
      "check_no_element_declarations_validate|1|check^--validate^entities-only.xml|^well-formed, not valid: |No declaration for element svg"
      "check_element_declarations_only_in_literals|0|check^element-in-literal.xml|${not_checked}no element declarations: |^$"
      "check_element_declarations_through_parameter_entity|0|check^element-through-pe.xml|^well-formed, valid: 0 warnings, 0 errors, 0 fatal errors\n$|^$"
      "check_external_dtd_read|1|check^external.xml|^well-formed, not valid: 0 warnings, 1 error, 0 fatal errors\n$|External general entity"
      "check_external_dtd_without_element_declarations|0|check^external-entities-only.xml|${not_checked}no element declarations: 0 warnings, 0 errors, 0 fatal errors\n$|^$"
      "check_external_dtd_without_element_declarations_validate|1|check^--validate^external-entities-only.xml|^well-formed, not valid: |No declaration for element svg"
      "check_parameter_entity_without_element_declarations|0|check^entities-through-pe.xml|${not_checked}no element declarations: 0 warnings, 0 errors, 0 fatal errors\n$|^$"
      "check_external_dtd_declares_root|0|check^external-declares-root.xml|^well-formed, valid: 0 warnings, 0 errors, 0 fatal errors\n$|^$")
    brenic_tool_case("${case}")
  endforeach()

  # A deep document: 64 levels indented, the rest numbered.
  string(REPEAT "  " 64 deepest)
  brenic_tool_test(outline_depth_cap 0 outline ${tool_dir}/deep.xml
    -- "EXPECT_OUT=\n${deepest}#65 element d\n${deepest}\\[65\\] #66 element d\n.*\n${deepest}\\[71\\] #72 text \"deep\"\n$")

  # Output that cannot be written ends every command with status 1 and a
  # message, after --help and --version too.
  foreach(command outline canonical check sax stats)
    brenic_tool_test(output_lost_${command} 1 ${command} ${small}
      -- OUTPUT=/dev/full "EXPECT_ERR=brenic-liaison: cannot write the output: No space left on device\n$")
  endforeach()
  brenic_tool_test(output_lost_help 1 --help
    -- OUTPUT=/dev/full "EXPECT_ERR=cannot write the output")

  add_test(NAME tool.progress_line
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brenic-liaison>
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/tool-progress -P ${tool_dir}/progress_line.cmake)
  set_tests_properties(tool.progress_line PROPERTIES LABELS "tools")

  brenic_tool_test(version 0 --version
    -- "EXPECT_OUT=^brenic-liaison [0-9]+\\.[0-9]+\\.[0-9]+\nBrenic parser liaison library [0-9.]+\nlibxml2 2\\.[0-9]+\\.[0-9]+\n$")

  # check's well-formedness verdict and exit status are xmllint --noout's on
  # every file of samples/ and tests/data but the known disagreements listed
  # with their reasons; without xmllint the test is skipped and says so.
  add_test(NAME tool.check_agrees_with_xmllint
    COMMAND bash ${tool_dir}/compare_with_xmllint.sh $<TARGET_FILE:brenic-liaison>
            ${tool_dir}/xmllint-disagreements.txt ${PROJECT_SOURCE_DIR}/samples
            ${PROJECT_SOURCE_DIR}/tests/data)
  set_tests_properties(tool.check_agrees_with_xmllint PROPERTIES LABELS "tools" SKIP_RETURN_CODE 77)

  brenic_tool_test(sax 0 sax ${small}
    -- EXPECT_OUT_FILE=${tool_dir}/expected/sax.txt EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(sax_of_malformed 1 sax ${tool_dir}/malformed.xml
    -- "EXPECT_OUT=startElement open\n" "EXPECT_ERR=^[^\n]*malformed.xml:4:8: fatal error: ")

  # Statistics: every line, and the node count of the fixture in each mode.
  set(stats_lines "^mode: MODE\nparse: [0-9.]+ ms\nbridge build: [0-9.]+ ms\ntraversal: [0-9.]+ ms[^\n]*\ntraversal again: [0-9.]+ ms\nnodes: 26 \\(element 4, attribute 6, text 7, cdata 1, entity-ref 1, entity 2, pi 1, comment 1, document 1, doctype 1, notation 1\\)\nmemory held: [0-9.]+ MB after the parse, [0-9.]+ MB after the traversal\n$")
  foreach(mode build mapping thread-safe)
    string(REPLACE "MODE" "${mode}" expected "${stats_lines}")
    brenic_tool_test(stats_${mode} 0 stats --mode ${mode} ${small} -- "EXPECT_OUT=${expected}")
  endforeach()
  brenic_tool_test(stats_validating_invalid 0 stats --validate ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=\nnodes: 4 \\(element 2, document 1, doctype 1\\)\n" "EXPECT_ERR=^[^\n]*invalid.xml:3:8: error: ")
  brenic_tool_test(stats_threads 0 stats --mode thread-safe --threads 4 ${small}
    -- "EXPECT_OUT=\ntraversal: [0-9.]+ ms \\(4 threads at once, each the whole document\\)\n")

  # Usage errors.
  brenic_tool_test(help 0 --help
    -- "EXPECT_OUT=^usage: brenic-liaison \\[OPTIONS\\] COMMAND.*\n  sax  [^\n]+\n[^\n]+\n +options: COMMON\n")
  brenic_tool_test(usage_no_command 2 -- "EXPECT_ERR=no command given")
  brenic_tool_test(usage_unknown_command 2 print ${small} -- "EXPECT_ERR=unknown command")
  brenic_tool_test(usage_no_file 2 outline --mode build -- "EXPECT_ERR=no FILE given")
  brenic_tool_test(usage_unknown_mode 2 outline --mode lazy ${small}
    -- "EXPECT_ERR=unknown --mode \"lazy\" \\(--mode needs build, mapping or thread-safe\\)")
  brenic_tool_test(usage_threads_need_thread_safe 2 stats --mode build --threads 2 ${small}
    -- "EXPECT_ERR=--threads above 1 needs --mode thread-safe")
  brenic_tool_test(usage_threads_only_for_stats 2 outline --threads 1 ${small}
    -- "EXPECT_ERR=--threads does not apply to outline \\(it applies to stats\\)")
  brenic_tool_test(usage_sax_validate 2 sax --validate ${small}
    -- "EXPECT_ERR=--validate does not apply to sax")
  brenic_tool_test(usage_validate_and_well_formed 2 check --validate --well-formed ${small}
    -- "EXPECT_ERR=exclude each other")
  brenic_tool_test(usage_value_missing 2 outline ${small} --mode -- "EXPECT_ERR=--mode needs a value")
  brenic_tool_test(usage_max_messages_not_a_number 2 outline --max-messages=-1 ${small}
    -- "EXPECT_ERR=--max-messages needs a number")
  brenic_tool_test(usage_unknown_option 2 outline --fast ${small} -- "EXPECT_ERR=unknown option")
  # brenic_xpath_case(CASE): splits a table row "NAME|ARGS|EXPECTED" of the
  # xpath tests into name, args (its arguments joined with "^") and
  # expected.
  macro(brenic_xpath_case row)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 args)
    list(GET fields 2 expected)
    string(REPLACE "^" ";" args "${args}")
  endmacro()

  # The xpath command. Nodes print as outline lines without indentation, in
  # document order, numbered in build mode and not in mapping mode; a
  # prefix comes from --ns or from the document element's declarations.
  set(shelf --ns s=urn:example:shelf)
  set(items "#10 element item {urn:example:shelf}\n#19 element item {urn:example:shelf}\n")
  brenic_tool_test(xpath_elements 0 xpath ${shelf} //s:item ${small}
    -- "EXPECT_OUT=^${items}$" EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(xpath_elements_mapping 0 xpath ${shelf} --mode mapping //s:item ${small}
    -- "EXPECT_OUT=^#- element item {urn:example:shelf}\n#- element item {urn:example:shelf}\n$")
  brenic_tool_test(xpath_elements_thread_safe 0 xpath ${shelf} --mode thread-safe //s:item ${small}
    -- "EXPECT_OUT=^${items}$")
  # Attributes, the defaulted one too; a text run across an entity
  # reference as its first node, CDATA as it stands.
  brenic_tool_test(xpath_attributes 0 xpath ${shelf} "//s:item/@*[. != 'photo']" ${small}
    -- "EXPECT_OUT=^#11 attribute id=\"i1\"\n#13 attribute kind=\"book\" \\(default\\)\n#20 attribute id=\"i2\"\n#21 attribute kind=\"map\"\n$")
  brenic_tool_test(xpath_text 0 xpath ${shelf} "//s:item//text()" ${small}
    -- "EXPECT_OUT=^#14 text \"Made by \"\n#23 cdata \"<fold> & keep\"\n#24 text \"A text long enough to be shortened in th\"...\n$")
  brenic_tool_test(xpath_document_prefix 0 xpath //p:e/@p:a ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=^#5 attribute p:a=\"1\" {urn:p}\n$")
  brenic_tool_test(xpath_namespace_node 0 xpath /r/namespace::p ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=^#- namespace xmlns:p=\"urn:p\"\n$")
  # As for the other commands, options may come before the command word and
  # in the form --name=value.
  brenic_tool_test(xpath_options_before_command 0 --mode mapping --ns=s=urn:example:shelf xpath
    //s:item ${small} -- "EXPECT_OUT=^#- element item {urn:example:shelf}\n#- element item ")
  brenic_tool_test(xpath_option_without_value 2 xpath --count=1 //s:item ${small}
    -- "EXPECT_ERR=--count takes no value")
  # The document is read as the other commands read it: a default from the
  # external DTD subset, found through the catalog, is an attribute.
  brenic_tool_test(xpath_external_dtd_default 0 xpath //@lang
    ${PROJECT_SOURCE_DIR}/tests/data/catalog/by-system-id.xml
    -- "EXPECT_OUT=^#6 attribute lang=\"en\" \\(default\\)\n$" EXPECT_ERR_EMPTY=TRUE)
  set_tests_properties(tool.xpath_external_dtd_default PROPERTIES
    ENVIRONMENT "XML_CATALOG_FILES=${PROJECT_SOURCE_DIR}/tests/data/catalog/catalog.xml")
  # Without the catalogs, or reading nothing external, the default is gone.
  foreach(option --no-catalogs --external=none)
    string(REGEX REPLACE "[-=]+" "_" stem "${option}")
    brenic_tool_test(xpath${stem} 0 xpath ${option} //@lang
      ${PROJECT_SOURCE_DIR}/tests/data/catalog/by-system-id.xml -- "EXPECT_OUT=^$")
    set_tests_properties(tool.xpath${stem} PROPERTIES
      ENVIRONMENT "XML_CATALOG_FILES=${PROJECT_SOURCE_DIR}/tests/data/catalog/catalog.xml")
  endforeach()
  brenic_tool_test(xpath_external_unknown 2 xpath --external=some //a ${small}
    -- "EXPECT_ERR=--external needs none, dtd or all")
  brenic_tool_test(xpath_empty 0 xpath ${shelf} //s:none ${small} -- "EXPECT_OUT=^$" EXPECT_ERR_EMPTY=TRUE)

  # Values, --count, --string (a string value across an entity reference),
  # --var, --context with position and size, standard input.
  foreach(case
      "number|count(//s:item) * 1.5|3"
      "infinity|-1 div 0|-Infinity"
      "boolean|//s:item/@kind = 'map'|true"
      "string|concat(name(/*), ':', //s:item[2]/@id)|shelf:i2"
      "count|--count^//s:item/@*|5"
      "string_of_nodes|--string^//s:item|Made by Tide & Stone."
      "string_of_number|--string^1 div 0|Infinity"
      "variable|--var^n=i2^--var^k=map^count(//s:item[@id = $n][@kind = $k])|1"
      "context|--context^//s:item^concat(position(), '/', last(), ' ', @id)|1/2 i1\n--\n2/2 i2")
    brenic_xpath_case("${case}")
    brenic_tool_test(xpath_value_${name} 0 xpath ${shelf} ${args} ${small}
      -- "EXPECT_OUT=^${expected}\n$" EXPECT_ERR_EMPTY=TRUE)
  endforeach()
  brenic_tool_test(xpath_context_selects_nothing 0 xpath ${shelf} --context //s:none . ${small}
    -- "EXPECT_OUT=^$")
  brenic_tool_test(xpath_from_standard_input 0 xpath --count //* -
    -- INPUT=${tool_dir}/namespaces.xml "EXPECT_OUT=^2\n$")

  # Errors: a document error is 1; an expression error is 2, with the
  # offset and a caret, and is found before the document is read.
  brenic_tool_test(xpath_malformed 1 xpath //open ${tool_dir}/malformed.xml
    -- "EXPECT_ERR=^[^\n]*malformed.xml:4:8: fatal error: " "REJECT_OUT=.")
  brenic_tool_test(xpath_syntax_error 2 xpath "//item[@id" ${tool_dir}/malformed.xml
    -- "EXPECT_ERR=^brenic-liaison: xpath: error in EXPRESSION at offset 10: [^\n]+\n  //item\\[@id\n            \\^\n$"
       "REJECT_OUT=.")
  brenic_tool_test(xpath_context_syntax_error 2 xpath --context "//item)" . ${small}
    -- "EXPECT_ERR=^brenic-liaison: xpath: error in --context at offset 6: ")
  foreach(case
      "unknown_function|nosuch(1)|error in EXPRESSION at offset 0: "
      "arity|count()|error in EXPRESSION"
      "unbound_prefix|//q:item|error in EXPRESSION[^\n]*q"
      "unbound_variable|$nope|error in EXPRESSION[^\n]*nope"
      "count_of_number|--count^1 + 1|error in EXPRESSION"
      "context_of_number|--context^1^.|error in --context"
      "max_steps|--max-steps^3^count(//*)|error in EXPRESSION: [^\n]*more than 3 steps")
    brenic_xpath_case("${case}")
    brenic_tool_test(xpath_${name} 2 xpath ${args} ${small}
      -- "EXPECT_ERR=^brenic-liaison: xpath: ${expected}" "REJECT_OUT=.")
  endforeach()
  foreach(case
      "no_expression|--count|no EXPRESSION given"
      "no_file|//a|no FILE given"
      "count_and_string|--count^--string^//a^a.xml|--count and --string exclude each other"
      "bad_namespace|--ns^p^//a^a.xml|--ns needs PREFIX=URI"
      "bad_variable|--var^=v^//a^a.xml|--var needs NAME=STRING"
      "bad_mode|--mode^lazy^//a^a.xml|--mode needs build, mapping or thread-safe"
      "unknown_option|--fast^//a^a.xml|unknown option"
      "zero_max_steps|--max-steps^0^//a^a.xml|--max-steps needs a whole number from 1"
      "bad_max_steps|--max-steps=1e3^//a^a.xml|--max-steps needs a whole number from 1")
    brenic_xpath_case("${case}")
    brenic_tool_test(xpath_usage_${name} 2 xpath ${args} -- "EXPECT_ERR=${expected}")
  endforeach()
  brenic_tool_test(xpath_help 0 xpath --help -- "EXPECT_OUT=^usage: brenic-liaison xpath ")
  brenic_tool_test(xpath_max_steps_enough 0 xpath --max-steps 100 --count //* ${small}
    -- "EXPECT_OUT=^[0-9]+\n$")
endif()
