# toml++ for the authoring tools, as the target morvi_toml.
#
# Natively: the package's CMake config (Debian's libtomlplusplus-dev builds
# it as a shared library).
# For Windows: its headers alone, used header-only, since the host's library
# cannot be linked. They are found through the package's pkg-config file
# (or MORVI_TOML_INCLUDE_DIR) and reached through a folder holding only
# toml++, so the cross compiler never sees the host's whole include folder.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(tomlplusplus 3 CONFIG REQUIRED)
  add_library(morvi_toml INTERFACE)
  target_link_libraries(morvi_toml INTERFACE tomlplusplus::tomlplusplus)
  return()
endif()

find_package(PkgConfig QUIET)
set(toml_hint)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(toml_hint tomlplusplus includedir)
endif()
find_path(MORVI_TOML_INCLUDE_DIR toml++/toml.h
  HINTS ${toml_hint}
  DOC "Folder holding toml++/toml.h (host headers, used header-only)"
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT MORVI_TOML_INCLUDE_DIR)
  message(FATAL_ERROR "toml++ not found: install libtomlplusplus-dev (and pkg-config), "
                      "or set MORVI_TOML_INCLUDE_DIR to the folder holding toml++/toml.h.")
endif()
set(toml_stage ${CMAKE_BINARY_DIR}/toml-include)
file(MAKE_DIRECTORY ${toml_stage})
file(CREATE_LINK ${MORVI_TOML_INCLUDE_DIR}/toml++ ${toml_stage}/toml++ SYMBOLIC)
add_library(morvi_toml INTERFACE)
target_include_directories(morvi_toml SYSTEM INTERFACE ${toml_stage})
target_compile_definitions(morvi_toml INTERFACE TOML_HEADER_ONLY=1)
unset(toml_hint)
unset(toml_stage)
