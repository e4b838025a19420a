# The liaison's tool: each command's output on small fixtures, in each
# bridge mode, and the exit status of success, document errors and usage
# errors.
if(TARGET brenic-liaison)
  set(tool_dir ${CMAKE_CURRENT_LIST_DIR})
  set(tool_tests "")

  # brenic_tool_test(NAME STATUS ARGS... [-- KEY=VALUE...]): a run of the
  # tool with ARGS that must end with STATUS; the KEY=VALUE pairs after
  # "--" go to run_tool.cmake.
  function(brenic_tool_test name status)
    set(args "")
    set(checks "")
    set(in_checks FALSE)
    foreach(arg IN LISTS ARGN)
      if(arg STREQUAL "--")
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

  brenic_tool_test(check_valid 0 check ${small}
    -- "EXPECT_OUT=^valid: 0 warnings, 0 errors, 0 fatal errors\n$")
  brenic_tool_test(check_invalid 1 check ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=^Error  at \\(file [^\n]*invalid.xml, line 3, column [0-9]+\\): [^\n]+\n(Error  at [^\n]+\n)*well-formed, not valid: 0 warnings, [1-9][0-9]* errors?, 0 fatal errors\n$"
       EXPECT_ERR_EMPTY=TRUE)
  brenic_tool_test(check_malformed 1 check ${tool_dir}/malformed.xml
    -- "EXPECT_OUT=\nFatal Error at \\(file [^\n]*malformed.xml, line 4, column [0-9]+\\): [^\n]+\nnot well-formed: 0 warnings, 1 error, 1 fatal error\n$")
  brenic_tool_test(check_missing_file 1 check ${tool_dir}/no-such-file.xml
    -- "EXPECT_OUT=^Fatal Error at \\(file [^\n]*no-such-file.xml, line [0-9]+, column [0-9]+\\): [^\n]+\nnot well-formed: ")
  # Validating outline: the document is shown, the errors reported, and the
  # status says so.
  brenic_tool_test(outline_validating_invalid 1 outline --validate ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=\n    #4 element x\n" "EXPECT_ERR=\nError  at \\(file ")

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
  brenic_tool_test(stats_validating_invalid 1 stats --validate ${tool_dir}/invalid.xml
    -- "EXPECT_OUT=\nnodes: 4 \\(element 2, document 1, doctype 1\\)\n" "EXPECT_ERR=\nError  at \\(file ")
  brenic_tool_test(stats_threads 0 stats --mode thread-safe --threads 4 ${small}
    -- "EXPECT_OUT=\ntraversal: [0-9.]+ ms \\(4 threads at once, each the whole document\\)\n")

  # Usage errors.
  brenic_tool_test(help 0 --help -- "EXPECT_OUT=^usage: brenic-liaison COMMAND")
  brenic_tool_test(usage_no_command 2 -- "EXPECT_ERR=no command given")
  brenic_tool_test(usage_unknown_command 2 print ${small} -- "EXPECT_ERR=unknown command")
  brenic_tool_test(usage_no_file 2 outline --mode build -- "EXPECT_ERR=no FILE given")
  brenic_tool_test(usage_unknown_mode 2 outline --mode lazy ${small} -- "EXPECT_ERR=unknown mode")
  brenic_tool_test(usage_threads_need_thread_safe 2 stats --threads 2 ${small}
    -- "EXPECT_ERR=--threads above 1 needs --mode thread-safe")
  brenic_tool_test(usage_threads_only_for_stats 2 outline --threads 1 ${small}
    -- "EXPECT_ERR=--threads belongs to stats")
  brenic_tool_test(usage_unknown_option 2 outline --fast ${small} -- "EXPECT_ERR=unknown option")
endif()
