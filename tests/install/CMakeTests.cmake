# Installs the project into a fresh prefix outside the build tree and builds
# a small program against it the two ways another project would (CMake's
# find_package and pkg-config), then runs both programs and the installed
# tool with no LD_LIBRARY_PATH.
add_test(NAME install.consumer_runs_from_prefix
  COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DCONSUMER_DIR=${CMAKE_CURRENT_LIST_DIR}/consumer
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DSANITIZE=${BRENIC_SANITIZE}
    -DSAMPLE=${PROJECT_SOURCE_DIR}/samples/catalog.xml
    -DWITH_TOOL=${BRENIC_BUILD_TOOLS}
    -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)
set_tests_properties(install.consumer_runs_from_prefix PROPERTIES LABELS "install" TIMEOUT 600)
