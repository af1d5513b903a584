# The studio's worker and page, made by the native build in
# build/native/studio by the project in cmake/studio (emscripten), and
# carried inside the native morvi, which writes the finished studio
# ("morvi studio -o morvi-studio.html") with the templates it carries.
#
# Sets MORVI_STUDIO_SHELL_FILE (none without emscripten: that morvi carries
# no studio) and adds the sub-build to MORVI_TEMPLATE_DEPENDS.

find_program(MORVI_STUDIO_COMPILER emcc)
if(NOT MORVI_STUDIO_COMPILER)
  message(STATUS "No emcc: morvi carries no studio")
  return()
endif()
# The sub-build reaches toml++ and stb's headers where the native one found
# them.
find_path(MORVI_STUDIO_TOML_DIR toml++/toml.h)
find_path(MORVI_STUDIO_STB_DIR stb/stb_image_resize.h)
set(binary ${CMAKE_BINARY_DIR}/studio)
ExternalProject_Add(morvi_studio
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/studio
  PREFIX ${CMAKE_BINARY_DIR}/studio-steps
  BINARY_DIR ${binary}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DMORVI_VERSION=${PROJECT_VERSION}
    -DMORVI_TOML_INCLUDE_DIR=${MORVI_STUDIO_TOML_DIR}
    -DMORVI_STB_INCLUDE_DIR=${MORVI_STUDIO_STB_DIR}
  BUILD_COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${MORVI_TEMPLATE_JOBS}
  # Checked on every build, so edits to morvi or the page reach the studio.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${binary}/morvi-studio-shell.html
  INSTALL_COMMAND ""
  TEST_COMMAND "")
set(MORVI_STUDIO_SHELL_FILE ${binary}/morvi-studio-shell.html)
list(APPEND MORVI_TEMPLATE_DEPENDS morvi_studio)
unset(binary)
