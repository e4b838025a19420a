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
    -- "EXPECT_ERR=^\nFatal Error at \\(file [^\n]*malformed.xml, line 4, column [0-9]+\\): [^\n]+\n$"
       "REJECT_OUT=.")

  # The canonical form is the same whatever the mode.
  foreach(mode build mapping thread-safe)
    brenic_tool_test(canonical_${mode} 0 canonical --mode ${mode} ${small}
      -- EXPECT_OUT_FILE=${tool_dir}/expected/canonical.txt)
  endforeach()

  # check: the verdict is the last line; a document with a DOCTYPE must be
  # valid, one without must be well-formed; each message is followed by its
  # source line and a caret under its column.
  brenic_tool_test(check_valid 0 check ${small}
    -- "EXPECT_OUT=^well-formed, valid: 0 warnings, 0 errors, 0 fatal errors\n$")
  brenic_tool_test(check_without_doctype_is_well_formed 0 check ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=^well-formed: 0 warnings, 0 errors, 0 fatal errors\n$" EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(check_validate_requires_dtd 1 check --validate ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=: Validation failed: no DTD found !\n.*\nwell-formed, not valid: 0 warnings, 1 error, 0 fatal errors\n$")
  # Whether a document has a DOCTYPE is read from its prolog: after a byte
  # order mark, the XML declaration, comments and instructions, in UTF-16
  # too; a "<!DOCTYPE" inside a comment does not count.
  foreach(fixture doctype-after-prolog doctype-utf16)
    brenic_tool_test(check_${fixture} 1 check ${tool_dir}/${fixture}.xml
      -- "EXPECT_OUT=\nwell-formed, not valid: 0 warnings, 2 errors, 0 fatal errors\n$")
  endforeach()
  brenic_tool_test(check_doctype_only_in_comment 0 check ${tool_dir}/doctype-only-in-comment.xml
    -- "EXPECT_OUT=^well-formed: 0 warnings")
  brenic_tool_test(check_well_formed_only 0 check --well-formed ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=^well-formed: 0 warnings, 0 errors, 0 fatal errors\n$")
  brenic_tool_test(check_invalid 1 check ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=^Error  at \\(file [^\n]*invalid.xml, line 3, column 8\\): No declaration for element x\n<r><x/></r>\n       \\^\n(Error  at [^\n]+\n[^\n]*\n *\\^\n)*well-formed, not valid: 0 warnings, 2 errors, 0 fatal errors\n$"
       EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(check_malformed 1 check ${tool_dir}/malformed.xml
    -- "EXPECT_OUT=^Fatal Error at \\(file [^\n]*malformed.xml, line 4, column 8\\): [^\n]+\n</root>\n       \\^\nnot well-formed: 0 warnings, [01] errors?, 1 fatal error\n$")
  # The caret keeps the line's tabs, so that it stands under the column.
  brenic_tool_test(check_caret_under_tabs 1 check -
    -- INPUT=${tool_dir}/tabbed.xml "EXPECT_OUT=\n\t\tx</b>\n\t\t     \\^\nnot well-formed")
  brenic_tool_test(check_missing_file 1 check ${tool_dir}/no-such-file.xml
    -- "EXPECT_OUT=^Fatal Error at \\(file [^\n]*no-such-file.xml, line [0-9]+, column [0-9]+\\): [^\n]+\nnot well-formed: ")
  # A FIFO is refused by the parse, and neither check's DOCTYPE probe nor
  # its source lines open it (which would wait for a writer).
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tool-fifo)
  add_test(NAME tool.check_fifo
    COMMAND sh -c "rm -f fifo.xml && mkfifo fifo.xml && exec \"$0\" check fifo.xml"
            $<TARGET_FILE:brenic-liaison>
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tool-fifo)
  set_tests_properties(tool.check_fifo PROPERTIES LABELS "tools" TIMEOUT 30
    PASS_REGULAR_EXPRESSION "is not a regular file\n(not well-formed: 0 warnings, 0 errors, 1 fatal error)")

  # Undeclared entities where the external DTD could not be read: the
  # document is well-formed, not valid.
  brenic_tool_test(check_unread_dtd 1 check ${tool_dir}/undeclared-entity.xml
    -- "EXPECT_OUT=\nwell-formed, not valid: 0 warnings, [1-9][0-9]* errors, 0 fatal errors\n$")
  brenic_tool_test(check_unread_dtd_well_formed 0 check --well-formed ${tool_dir}/undeclared-entity.xml
    -- "EXPECT_OUT=\nwell-formed: [0-9]+ warnings?, [0-9]+ errors?, 0 fatal errors\n$")
  # The message cap: two shown, then how many were left out; the counts
  # still count them all.
  brenic_tool_test(check_message_cap 1 check --max-messages=2 ${tool_dir}/many-errors.xml
    -- "EXPECT_OUT=^Error  at [^\n]+line 3[^\n]+\n<x/>\n    \\^\nError  at [^\n]+line 4[^\n]+\n<x/>\n    \\^\n3 more messages left out \\(--max-messages 2\\)\nwell-formed, not valid: 0 warnings, 5 errors, 0 fatal errors\n$")
  brenic_tool_test(outline_message_cap 0 outline --validate --max-messages 1 ${tool_dir}/many-errors.xml
    -- "EXPECT_ERR=^\nError  at [^\n]+line 3[^\n]+\n4 more messages left out \\(--max-messages 1\\)\n$")

  # The other commands fail only on a fatal error: a validity error or an
  # undeclared entity is reported, the document shown, the status 0.
  brenic_tool_test(outline_validating_invalid 0 outline --validate ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=\n    #4 element x\n" "EXPECT_ERR=\nError  at \\(file ")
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
    -- "EXPECT_OUT=Network access refused for external entity \"http://example.invalid/dtd/shelf.dtd\"\n.*well-formed, not valid")
  brenic_tool_test(catalog_under_external_none 1 check --external none ${catalog_data}/by-system-id.xml
    -- "EXPECT_OUT=not read: the parser's external loading setting refuses it\n.*well-formed, not valid")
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
    -- "EXPECT_OUT=^==> [^\n]*small.xml <==\nwell-formed, valid: [^\n]+\n==> [^\n]*malformed.xml <==\n.*\nnot well-formed: [^\n]+\n==> [^\n]*namespaces.xml <==\nwell-formed: [^\n]+\n$")
  brenic_tool_test(outline_several_files 0 outline ${small} ${tool_dir}/namespaces.xml
    -- "EXPECT_OUT=^==> [^\n]*small.xml <==\n#1 document\n.*\n==> [^\n]*namespaces.xml <==\n#1 document\n")
  brenic_tool_test(outline_several_files_one_malformed 1 outline ${tool_dir}/malformed.xml ${small}
    -- "EXPECT_OUT=<==\n==> [^\n]*small.xml <==\n#1 document\n")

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

  # check's well-formedness verdict is xmllint --noout's on every file of
  # samples/ and tests/data but the known disagreements listed with their
  # reasons; without xmllint the test is skipped and says so.
  add_test(NAME tool.check_agrees_with_xmllint
    COMMAND bash ${tool_dir}/compare_with_xmllint.sh $<TARGET_FILE:brenic-liaison>
            ${tool_dir}/xmllint-disagreements.txt ${PROJECT_SOURCE_DIR}/samples
            ${PROJECT_SOURCE_DIR}/tests/data)
  set_tests_properties(tool.check_agrees_with_xmllint PROPERTIES LABELS "tools" SKIP_RETURN_CODE 77)

  brenic_tool_test(sax 0 sax ${small}
    -- EXPECT_OUT_FILE=${tool_dir}/expected/sax.txt EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(sax_of_malformed 1 sax ${tool_dir}/malformed.xml
    -- "EXPECT_OUT=startElement open\n" "EXPECT_ERR=\nFatal Error at \\(file ")

  # Statistics: every line, and the node count of the fixture in each mode.
  set(stats_lines "^mode: MODE\nparse: [0-9.]+ ms\nbridge build: [0-9.]+ ms\ntraversal: [0-9.]+ ms[^\n]*\ntraversal again: [0-9.]+ ms\nnodes: 26 \\(element 4, attribute 6, text 7, cdata 1, entity-ref 1, entity 2, pi 1, comment 1, document 1, doctype 1, notation 1\\)\nmemory held: [0-9.]+ MB after the parse, [0-9.]+ MB after the traversal\n$")
  foreach(mode build mapping thread-safe)
    string(REPLACE "MODE" "${mode}" expected "${stats_lines}")
    brenic_tool_test(stats_${mode} 0 stats --mode ${mode} ${small} -- "EXPECT_OUT=${expected}")
  endforeach()
  brenic_tool_test(stats_validating_invalid 0 stats --validate ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=\nnodes: 4 \\(element 2, document 1, doctype 1\\)\n" "EXPECT_ERR=\nError  at \\(file ")
  brenic_tool_test(stats_threads 0 stats --mode thread-safe --threads 4 ${small}
    -- "EXPECT_OUT=\ntraversal: [0-9.]+ ms \\(4 threads at once, each the whole document\\)\n")

  # Usage errors.
  brenic_tool_test(help 0 --help
    -- "EXPECT_OUT=^usage: brenic-liaison \\[OPTIONS\\] COMMAND.*\n  sax  [^\n]+\n[^\n]+\n +options: COMMON\n")
  brenic_tool_test(usage_no_command 2 -- "EXPECT_ERR=no command given")
  brenic_tool_test(usage_unknown_command 2 print ${small} -- "EXPECT_ERR=unknown command")
  brenic_tool_test(usage_no_file 2 outline --mode build -- "EXPECT_ERR=no FILE given")
  brenic_tool_test(usage_unknown_mode 2 outline --mode lazy ${small} -- "EXPECT_ERR=unknown mode")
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
endif()
