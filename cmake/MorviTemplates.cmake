# The quiz templates that "morvi build" copies, made by the native build and
# carried inside the morvi program: the player with an empty quiz, built for
# each platform by the project in cmake/template, configured with that
# platform's toolchain file in build/native/templates/<name>. Each of these
# sub-builds is a build of src/ alone and starts no other build.
#
# morvi_add_template(<name> TOOLCHAIN <file> COMPILER <program> FILE <file name>
#                    [REQUIRED <what to install>] [ENV <VAR=value>...])
#   a template made when COMPILER is found (an error when it is REQUIRED and
#   missing); FILE is the template's name in its sub-build folder; ENV is
#   set for its build step. Adds
#   <name> to MORVI_TEMPLATES and sets MORVI_TEMPLATE_<name>_FILE, what
#   tools/morvi/exe/templates.cpp carries as MORVI_TEMPLATE_<NAME>_FILE.
#
# Sets MORVI_TEMPLATES, MORVI_TEMPLATE_<name>_FILE and MORVI_TEMPLATE_DEPENDS
# (the sub-build targets the program carrying them waits for), and, through
# cmake/MorviStudio.cmake, MORVI_STUDIO_SHELL_FILE; writes
# morvi-native.cmake in the build folder: what the Windows builds take from
# this one (cmake/MorviNativeBuild.cmake).

include(ExternalProject)

# The sub-builds run beside this build's own jobs: with one job each they
# add little to the load the outer -j allows.
set(MORVI_TEMPLATE_JOBS 1 CACHE STRING "Parallel jobs of each sub-build that makes a quiz template")

set(MORVI_TEMPLATES)
set(MORVI_TEMPLATE_DEPENDS)

function(morvi_add_template name)
  cmake_parse_arguments(T "" "TOOLCHAIN;COMPILER;FILE;REQUIRED" "ENV" ${ARGN})
  find_program(MORVI_TEMPLATE_${name}_COMPILER ${T_COMPILER})
  if(NOT MORVI_TEMPLATE_${name}_COMPILER)
    if(T_REQUIRED)
      message(FATAL_ERROR "morvi carries the ${name} quiz template, but ${T_COMPILER} is missing: ${T_REQUIRED}.")
    endif()
    message(STATUS "No ${T_COMPILER}: morvi carries no ${name} quiz template")
    return()
  endif()
  set(binary ${CMAKE_BINARY_DIR}/templates/${name})
  ExternalProject_Add(morvi_template_${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/template
    PREFIX ${CMAKE_BINARY_DIR}/templates/${name}-steps
    BINARY_DIR ${binary}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${T_TOOLCHAIN}
      -DCMAKE_BUILD_TYPE=Release
      -DMORVI_VERSION=${PROJECT_VERSION}
      -DMORVI_HOST_ART=$<TARGET_FILE:morvi-art>
    BUILD_COMMAND ${CMAKE_COMMAND} -E env ${T_ENV} ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${MORVI_TEMPLATE_JOBS}
    # Checked on every build, so edits to the player reach the template.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${binary}/${T_FILE}
    INSTALL_COMMAND ""
    TEST_COMMAND ""
    DEPENDS morvi-art)
  set(MORVI_TEMPLATES ${MORVI_TEMPLATES} ${name} PARENT_SCOPE)
  set(MORVI_TEMPLATE_${name}_FILE ${binary}/${T_FILE} PARENT_SCOPE)
  set(MORVI_TEMPLATE_DEPENDS ${MORVI_TEMPLATE_DEPENDS} morvi_template_${name} PARENT_SCOPE)
endfunction()

# The Windows templates are named after CMAKE_SYSTEM_PROCESSOR: a Windows
# build links the player of the template of its own name.
morvi_add_template(i686
  TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/toolchain-i686-w64-mingw32.cmake
  COMPILER i686-w64-mingw32-g++-posix
  FILE morvi-template.exe
  REQUIRED "install g++-mingw-w64-i686-posix (scripts/install-deps.sh)")
morvi_add_template(x86_64
  TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/toolchain-x86_64-w64-mingw32.cmake
  COMPILER x86_64-w64-mingw32-g++-posix
  FILE morvi-template.exe)
# The quiz page: the player's pure core in WebAssembly inside one HTML file
# (src/web, web/). Emscripten's optimizer finds acorn among Debian's Node
# modules whatever Node.js runs it.
morvi_add_template(web
  TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  COMPILER emcc
  FILE morvi-template.html
  REQUIRED "install emscripten (scripts/install-deps.sh)"
  ENV NODE_PATH=/usr/share/nodejs)

include(${CMAKE_CURRENT_LIST_DIR}/MorviStudio.cmake)

set(lines "# Made by the native build: what a Windows build takes from it (cmake/MorviNativeBuild.cmake).\n")
string(APPEND lines "set(MORVI_NATIVE_MORVI \"$<TARGET_FILE:morvi>\")\n"
                    "set(MORVI_NATIVE_TEMPLATES \"${MORVI_TEMPLATES}\")\n"
                    "set(MORVI_NATIVE_STUDIO_SHELL_FILE \"${MORVI_STUDIO_SHELL_FILE}\")\n")
foreach(name ${MORVI_TEMPLATES})
  string(APPEND lines "set(MORVI_NATIVE_TEMPLATE_${name}_FILE \"${MORVI_TEMPLATE_${name}_FILE}\")\n"
                      "set(MORVI_NATIVE_TEMPLATE_${name}_DIR \"${CMAKE_BINARY_DIR}/templates/${name}\")\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/morvi-native.cmake CONTENT "${lines}")
unset(lines)
