# Installs the six libraries, their public headers (internal/ folders stay
# private) and a CMake package, so that another project can write
#   find_package(BrenicLiaison REQUIRED)
#   target_link_libraries(app PRIVATE BrenicLiaison::brenicliaison)
# and, for the XPath evaluator and the XSLT processor over the node
# interface, BrenicLiaison::ovrinxpath and BrenicLiaison::ovrinxslt.
include(CMakePackageConfigHelpers)

set(brenic_installed_libraries ovrininterface ovrinsupport brenic brenicliaison ovrinxpath ovrinxslt)
foreach(lib IN LISTS brenic_installed_libraries)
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

install(TARGETS ${brenic_installed_libraries}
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

# A pkg-config module beside the CMake package for each library a program
# links, for builds that do not use CMake:
#   c++ app.cpp $(pkg-config --cflags --libs brenicliaison)
#   c++ app.cpp $(pkg-config --cflags --libs brenicliaison ovrinxpath)
# Each module's Libs name the library and every library it needs. The
# files are written when the install runs, so that their paths are those
# of the prefix actually installed to (cmake --install --prefix included).
# Their Libs carry a run path to the library folder: a program linked with
# them runs without LD_LIBRARY_PATH, wherever the prefix lies.
set(BRENIC_PC_TEMPLATE "${PROJECT_SOURCE_DIR}/cmake/brenic-module.pc.in")
# brenic_pc_module(NAME DESCRIPTION LIBRARY...): NAME.pc, linking LIBRARY...
function(brenic_pc_module name description)
  set(libs "")
  foreach(lib IN LISTS ARGN)
    string(APPEND libs " -l${lib}")
  endforeach()
  string(STRIP "${libs}" libs)
  set(file "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc")
  install(CODE "
    set(BRENIC_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(BRENIC_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(BRENIC_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(BRENIC_PC_VERSION \"${PROJECT_VERSION}\")
    set(BRENIC_PC_NAME \"${name}\")
    set(BRENIC_PC_DESCRIPTION \"${description}\")
    set(BRENIC_PC_LIBS \"${libs}\")
    configure_file(\"${BRENIC_PC_TEMPLATE}\" \"${file}\" @ONLY)
  ")
  install(FILES "${file}" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
brenic_pc_module(brenicliaison
  "Parser liaison: Brenic XML documents through the Ovrin node interface"
  brenicliaison brenic ovrinsupport ovrininterface)
brenic_pc_module(ovrinxpath "XPath 1.0 over the Ovrin node interface"
  ovrinxpath ovrinsupport ovrininterface)
brenic_pc_module(ovrinxslt "XSLT 1.0 over the Ovrin node interface"
  ovrinxslt ovrinxpath ovrinsupport ovrininterface)
