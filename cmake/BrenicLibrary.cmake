# brenic_add_library(NAME FOLDERS dir... EXPORT_MACRO MACRO
#                    [PUBLIC_LIBRARIES lib...] [PRIVATE_LIBRARIES lib...])
#
# Builds one shared library from every .cpp below the given folders (a new
# source file is picked up by the next build, no list to edit), with hidden
# visibility and a generated export header <build>/exports/NAME_export.hpp
# that defines EXPORT_MACRO. Headers are included by their path from the
# repository root.
function(brenic_add_library name)
  cmake_parse_arguments(ARG "" "EXPORT_MACRO" "FOLDERS;PUBLIC_LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
  set(sources "")
  set(headers "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    file(GLOB_RECURSE folder_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.hpp")
    list(APPEND sources ${folder_sources})
    list(APPEND headers ${folder_headers})
  endforeach()
  if(NOT sources)
    # A library whose sources have not been written yet still links.
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp")
    file(WRITE "${placeholder}" "// ${name} has no sources yet.\n")
    set(sources "${placeholder}")
  endif()
  add_library(${name} SHARED ${sources})
  add_library(BrenicLiaison::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${name}
    # Installed, the libraries find each other where they lie.
    INSTALL_RPATH "$ORIGIN")
  generate_export_header(${name}
    BASE_NAME ${name}
    EXPORT_MACRO_NAME ${ARG_EXPORT_MACRO}
    EXPORT_FILE_NAME "${PROJECT_BINARY_DIR}/exports/${name}_export.hpp")
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/exports>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/brenicliaison>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBRARIES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
  set_property(TARGET ${name} PROPERTY BRENIC_HEADERS ${headers})
  set_property(TARGET ${name} PROPERTY BRENIC_FOLDERS ${ARG_FOLDERS})
endfunction()
