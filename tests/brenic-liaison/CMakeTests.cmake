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
    -- "EXPECT_ERR=Fatal Error at \\(file [^\n]*malformed.xml, line 4" "REJECT_OUT=.")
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
      "context_of_number|--context^1^.|error in --context")
    brenic_xpath_case("${case}")
    brenic_tool_test(xpath_${name} 2 xpath ${args} ${small}
      -- "EXPECT_ERR=^brenic-liaison: xpath: ${expected}" "REJECT_OUT=.")
  endforeach()
  foreach(case
      "no_expression|--count|no EXPRESSION given"
      "no_file|//a|no FILE given"
      "two_files|//a^a.xml^b.xml|more than one FILE given"
      "count_and_string|--count^--string^//a^a.xml|--count and --string exclude each other"
      "bad_namespace|--ns^p^//a^a.xml|--ns needs PREFIX=URI"
      "bad_variable|--var^=v^//a^a.xml|--var needs NAME=STRING"
      "bad_mode|--mode^lazy^//a^a.xml|--mode needs build, mapping or thread-safe"
      "unknown_option|--fast^//a^a.xml|unknown option")
    brenic_xpath_case("${case}")
    brenic_tool_test(xpath_usage_${name} 2 xpath ${args} -- "EXPECT_ERR=${expected}")
  endforeach()
  brenic_tool_test(xpath_help 0 xpath --help -- "EXPECT_OUT=^usage: brenic-liaison xpath ")
endif()
