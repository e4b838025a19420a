# The threaded tests of this folder as one CTest test, labelled "threaded",
# so that the ThreadSanitizer run (ctest -L threaded) executes them: the
# per-test entries that test discovery adds do not carry that label.
if(TARGET test_allocation_threaded)
  add_test(NAME allocation_threaded_all COMMAND test_allocation_threaded)
  set_tests_properties(allocation_threaded_all PROPERTIES LABELS "allocation;threaded")
endif()
