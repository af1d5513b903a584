# The quiz templates that "morvi build" copies: the player with an empty
# quiz, for i686 (always) and x86_64 (when its cross compiler is there),
# carried inside the morvi program itself.
#
#   MORVI_TEMPLATE_I686, MORVI_TEMPLATE_X86_64   ready template files
#
# A template left empty is made here: a Windows build uses its own
# morvi_template target for its own architecture; a native build (or the
# native sub-build of host tools) makes each one in a cross sub-build of
# this source tree, whose icons this build's morvi-art draws.
#
# Sets MORVI_TEMPLATE_I686_FILE, MORVI_TEMPLATE_X86_64_FILE (empty: none)
# and MORVI_TEMPLATE_DEPENDS (what the program carrying them waits for).

set(MORVI_TEMPLATE_I686 "" CACHE FILEPATH "Ready i686 quiz template; empty: the build makes it")
set(MORVI_TEMPLATE_X86_64 "" CACHE FILEPATH "Ready x86_64 quiz template; empty: the build makes it")
set(MORVI_TEMPLATE_DEPENDS)
include(ExternalProject)

foreach(arch i686 x86_64)
  string(TOUPPER ${arch} upper)
  set(ready "${MORVI_TEMPLATE_${upper}}")
  set(file "")
  if(ready)
    if(NOT EXISTS "${ready}")
      message(FATAL_ERROR "MORVI_TEMPLATE_${upper} names ${ready}, which is not there.")
    endif()
    set(file "${ready}")
  elseif(CMAKE_CROSSCOMPILING)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL arch)
      set(file "${CMAKE_BINARY_DIR}/src/morvi-template.exe")
      list(APPEND MORVI_TEMPLATE_DEPENDS morvi_template)
    endif()
  else()
    find_program(MORVI_${upper}_CXX ${arch}-w64-mingw32-g++-posix)
    if(MORVI_${upper}_CXX)
      set(binary ${CMAKE_BINARY_DIR}/template-${arch})
      set(file ${binary}/src/morvi-template.exe)
      # The host tools of this build draw the icons, so nothing of the
      # outer build reaches back here.
      ExternalProject_Add(morvi_template_${arch}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        PREFIX ${CMAKE_BINARY_DIR}/template-${arch}-steps
        BINARY_DIR ${binary}
        CMAKE_ARGS
          -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-${arch}-w64-mingw32.cmake
          -DCMAKE_BUILD_TYPE=Release
          -DMORVI_TEMPLATE_ONLY=ON
          -DMORVI_HOST_TOOLS_DIR=${CMAKE_BINARY_DIR}/tools
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target morvi_template --parallel 1
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${file}
        INSTALL_COMMAND ""
        TEST_COMMAND ""
        DEPENDS morvi-art)
      list(APPEND MORVI_TEMPLATE_DEPENDS morvi_template_${arch})
    elseif(arch STREQUAL i686)
      message(FATAL_ERROR "morvi carries the i686 quiz template, but i686-w64-mingw32-g++-posix is missing: "
                          "install g++-mingw-w64-i686-posix (scripts/install-deps.sh), or name a ready "
                          "template with MORVI_TEMPLATE_I686.")
    endif()
  endif()
  set(MORVI_TEMPLATE_${upper}_FILE "${file}")
endforeach()
unset(ready)
unset(file)
unset(binary)
