# Installs the project into a scratch prefix and builds a small program
# against it with find_package, the way another project would.
add_test(NAME install.find_package_consumer
  COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DCONSUMER_DIR=${CMAKE_CURRENT_LIST_DIR}/consumer
    -DWORK_DIR=${PROJECT_BINARY_DIR}/install-check
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DSANITIZE=${BRENIC_SANITIZE}
    -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)
set_tests_properties(install.find_package_consumer PROPERTIES LABELS "install" TIMEOUT 600)
