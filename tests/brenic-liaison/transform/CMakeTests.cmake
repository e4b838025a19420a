# The transform command: stylesheets from a file, embedded (FILE#ID) or named
# by the input's xml-stylesheet instruction; outputs to standard output, a
# file or a directory; and the exit status of usage errors (2), stylesheets
# that cannot be read (2), inputs that cannot be parsed (1) and outputs that
# cannot be written (1).
if(TARGET brenic-liaison)
  set(dir ${CMAKE_CURRENT_LIST_DIR})
  set(decl "<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\n")
  set(builtin ${dir}/builtin.xsl)
  set(doc ${dir}/doc.xml)

  # NAME|STATUS|ARGS (joined with "^")|CHECK (KEY=VALUE for run_tool.cmake)
  foreach(case
      "builtin|0|${builtin}^${doc}|EXPECT_OUT=^${decl}hello world\n$"
      "builtin_mapping|0|--mode^mapping^${builtin}^${doc}|EXPECT_OUT=^${decl}hello world\n$"
      "several_to_standard_output|0|${builtin}^${doc}^${dir}/other.xml|EXPECT_OUT=^${decl}hello world\n${decl}second\n$"
      "standard_input|0|${builtin}^-|EXPECT_OUT=^${decl}hello world\n$"
      "embedded|0|${dir}/embedded.xml#style^${doc}|EXPECT_OUT=^${decl}hello world\n$"
      "embedded_from_pi|0|--pi^${dir}/embedded.xml|EXPECT_OUT=^${decl}\n  \n  embedded\n\n$"
      "from_pi|0|--pi^${dir}/with-pi.xml|EXPECT_OUT=^${decl}from the instruction\n$"
      "params|0|--param^n=20+1^--stringparam^s=it's^${dir}/params.xsl^${doc}|EXPECT_OUT=^42 it's$"
      "params_defaults|0|${dir}/params.xsl^${doc}|EXPECT_OUT=^2 none$"
      "message_on_standard_error|0|--stringparam^s=x^${dir}/params.xsl^${doc}|EXPECT_ERR=^s is x\n$"
      "initial_mode|0|--initial-mode^m^${dir}/params.xsl^${doc}|EXPECT_OUT=^mode m: 3$"
      "short_output_to_file|0|-o^${CMAKE_CURRENT_BINARY_DIR}/transform-one.txt^${dir}/params.xsl^${doc}|EXPECT_OUT=^$"
      "terminate|1|${dir}/terminate.xsl^${doc}|EXPECT_ERR=^stopped here\nbrenic-liaison: transform: [^\n]*terminate.xsl: terminated: [^\n]*stopped here\n$"
      "static_error|2|${dir}/static-error.xsl^${doc}|EXPECT_ERR=^brenic-liaison: transform: file://[^\n]*static-error.xsl: static error: [^\n]*xsl:no-such-instruction"
      "bad_param_expression|1|--param^n=1+^${dir}/params.xsl^${doc}|EXPECT_ERR=run-time error: [^\n]*n"
      "help|0|--help|EXPECT_OUT=^usage: brenic-liaison transform "
      "pi_missing|2|--pi^${doc}|EXPECT_ERR=doc.xml names no stylesheet in an xml-stylesheet instruction"
      "embedded_missing|2|${dir}/embedded.xml#none^${doc}|EXPECT_ERR=embedded.xml has no element with ID \"none\""
      "stylesheet_missing|2|${dir}/none.xsl^${doc}|EXPECT_ERR=the stylesheet [^\n]*none.xsl cannot be read"
      "input_malformed|1|${builtin}^${dir}/../malformed.xml^${doc}|EXPECT_ERR=malformed.xml:[0-9]+:[0-9]+: fatal error"
      "output_unwritable|1|-o^${dir}/no/such/dir/out.xml^${builtin}^${doc}|EXPECT_ERR=out.xml cannot be written"
      "usage_no_file|2|${builtin}|EXPECT_ERR=no FILE given"
      "usage_no_stylesheet|2||EXPECT_ERR=no STYLESHEET given"
      "usage_param|2|--param^p^${builtin}^${doc}|EXPECT_ERR=--param needs NAME=XPATH"
      "usage_several_to_one_file|2|-o^out.xml^${builtin}^${doc}^${doc}|EXPECT_ERR=several FILEs write to a directory"
      "usage_external|2|--external=some^${builtin}^${doc}|EXPECT_ERR=--external needs none, dtd or all"
      "usage_unknown_option|2|--fast^${builtin}^${doc}|EXPECT_ERR=unknown option \"--fast\"")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 status)
    list(GET fields 2 args)
    list(GET fields 3 check)
    string(REPLACE "^" ";" args "${args}")
    if(name STREQUAL "standard_input")
      brenic_tool_test(transform_${name} ${status} transform ${args} -- INPUT=${doc} "${check}")
    else()
      brenic_tool_test(transform_${name} ${status} transform ${args} -- "${check}")
    endif()
  endforeach()

  # As for the other commands, options may come before the command word.
  brenic_tool_test(transform_options_before_command 0 --stringparam=p=v --mode thread-safe transform
    ${builtin} ${doc} -- "EXPECT_OUT=^${decl}hello world\n$")

  # -o DIR/: each input's result in DIR under the input's name.
  add_test(NAME tool.transform_to_directory
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brenic-liaison>
            -DSTYLESHEET=${builtin} "-DINPUTS=${doc};${dir}/other.xml"
            -DOUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/transform-out
            -P ${dir}/transform_to_directory.cmake)
  set_tests_properties(tool.transform_to_directory PROPERTIES LABELS "tools")
endif()
