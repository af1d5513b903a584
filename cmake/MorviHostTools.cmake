# The programs the build runs on the build machine: `morvi` packs quizzes
# and scrambles pictures, `morvi-art` draws the player's cursor and icons.
#
# A native build runs its own targets. A cross build (Windows) either
#   - builds them itself: the tools of this source tree in a native
#     sub-build under <build>/host-tools, with the machine's own compilers
#     (MORVI_HOST_C_COMPILER, MORVI_HOST_CXX_COMPILER), run on every build
#     so edits to the tools reach the quizzes; or
#   - uses ready ones: MORVI_HOST_TOOLS_DIR names a folder holding `morvi`
#     and `morvi-art`, e.g. build/native/tools of a native build.
#
# Sets, for add_custom_command:
#   MORVI_HOST_MORVI, MORVI_HOST_ART                  the programs to run
#   MORVI_HOST_MORVI_DEPENDS, MORVI_HOST_ART_DEPENDS  what a command that runs
#     them depends on, so it runs again when the program changes

if(NOT CMAKE_CROSSCOMPILING)
  set(MORVI_HOST_MORVI "$<TARGET_FILE:morvi>")
  set(MORVI_HOST_MORVI_DEPENDS morvi)
  set(MORVI_HOST_ART "$<TARGET_FILE:morvi-art>")
  set(MORVI_HOST_ART_DEPENDS morvi-art)
  return()
endif()

set(MORVI_HOST_TOOLS_DIR "" CACHE PATH
    "Folder of ready native morvi and morvi-art programs; empty: the build makes its own")

if(MORVI_HOST_TOOLS_DIR)
  set(MORVI_HOST_MORVI "${MORVI_HOST_TOOLS_DIR}/morvi")
  set(MORVI_HOST_ART "${MORVI_HOST_TOOLS_DIR}/morvi-art")
  set(needed ${MORVI_HOST_MORVI} ${MORVI_HOST_ART})
  if(MORVI_TEMPLATE_ONLY)
    set(needed ${MORVI_HOST_ART})  # morvi carries the template: only the icons are drawn
  endif()
  foreach(tool ${needed})
    if(NOT EXISTS "${tool}")
      message(FATAL_ERROR "MORVI_HOST_TOOLS_DIR is ${MORVI_HOST_TOOLS_DIR}, but ${tool} is not there: "
                          "build the native tools first, or leave MORVI_HOST_TOOLS_DIR empty "
                          "to have this build make its own.")
    endif()
  endforeach()
  set(MORVI_HOST_MORVI_DEPENDS "${MORVI_HOST_MORVI}")
  set(MORVI_HOST_ART_DEPENDS "${MORVI_HOST_ART}")
  return()
endif()

set(MORVI_HOST_C_COMPILER cc CACHE STRING "C compiler of the native sub-build that makes the host tools")
set(MORVI_HOST_CXX_COMPILER c++ CACHE STRING "C++ compiler of the native sub-build that makes the host tools")
# The sub-build runs beside the outer build's own jobs: with one job of its
# own it adds nothing to the load the outer -j allows.
set(MORVI_HOST_TOOLS_JOBS 1 CACHE STRING "Parallel jobs of the native sub-build that makes the host tools")

include(ExternalProject)
set(host_build ${CMAKE_BINARY_DIR}/host-tools)
set(MORVI_HOST_MORVI ${host_build}/tools/morvi)
set(MORVI_HOST_ART ${host_build}/tools/morvi-art)
# An empty toolchain file and the host compilers named outright: nothing of
# the cross toolchain (compilers, find root) reaches the sub-build.
ExternalProject_Add(morvi_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/host-tools-steps
  BINARY_DIR ${host_build}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=
    -DCMAKE_C_COMPILER=${MORVI_HOST_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${MORVI_HOST_CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=Release
    -DMORVI_HOST_TOOLS_ONLY=ON
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target morvi morvi-art
                --parallel ${MORVI_HOST_TOOLS_JOBS}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${MORVI_HOST_MORVI} ${MORVI_HOST_ART}
  INSTALL_COMMAND ""
  TEST_COMMAND "")
# The file, so a command runs again when the program changes; the target, so
# the sub-build comes first with every generator.
set(MORVI_HOST_MORVI_DEPENDS ${MORVI_HOST_MORVI} morvi_host_tools)
set(MORVI_HOST_ART_DEPENDS ${MORVI_HOST_ART} morvi_host_tools)
unset(host_build)
