# Installs the five libraries, their public headers (internal/ folders stay
# private) and a CMake package, so that another project can write
#   find_package(BrenicLiaison REQUIRED)
#   target_link_libraries(app PRIVATE BrenicLiaison::brenicliaison)
include(CMakePackageConfigHelpers)

foreach(lib ovrininterface ovrinsupport brenic brenicliaison ovrinxpath)
  get_target_property(folders ${lib} BRENIC_FOLDERS)
  foreach(folder IN LISTS folders)
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}/"
      DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/brenicliaison/${folder}"
      FILES_MATCHING PATTERN "*.hpp"
      PATTERN "internal" EXCLUDE)
  endforeach()
  install(FILES "${PROJECT_BINARY_DIR}/exports/${lib}_export.hpp"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/brenicliaison")
endforeach()

install(TARGETS ovrininterface ovrinsupport brenic brenicliaison ovrinxpath
  EXPORT BrenicLiaisonTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(EXPORT BrenicLiaisonTargets
  NAMESPACE BrenicLiaison::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/BrenicLiaison)

configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/BrenicLiaisonConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/BrenicLiaisonConfig.cmake"
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/BrenicLiaison)
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/BrenicLiaisonConfigVersion.cmake"
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/BrenicLiaisonConfig.cmake"
  "${PROJECT_BINARY_DIR}/BrenicLiaisonConfigVersion.cmake"
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/BrenicLiaison)
