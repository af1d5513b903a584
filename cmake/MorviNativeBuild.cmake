# A Windows build stands on the native build of the tree, which it never
# starts itself: it runs that build's morvi (packing quizzes, scrambling
# pictures, making quiz executables), links its tests with the player that
# build compiled for this architecture, and its own morvi.exe carries the
# quiz templates that build made. MORVI_NATIVE_BUILD_DIR names the native
# build (the presets: build/native), which lists what it made in
# morvi-native.cmake (cmake/MorviTemplates.cmake).
#
# Sets, for add_custom_command:
#   MORVI_HOST_MORVI          the native morvi
#   MORVI_HOST_MORVI_DEPENDS  what a command running it depends on, so it
#                             runs again when the program changes
# and MORVI_TEMPLATES, MORVI_TEMPLATE_<name>_FILE, MORVI_STUDIO_SHELL_FILE
# (as MorviTemplates.cmake and MorviStudio.cmake do); imports the player's
# libraries (morvi_core, morvi_player, ...).

set(MORVI_NATIVE_BUILD_DIR "" CACHE PATH
    "The native build of this tree, whose morvi, quiz templates and Windows player this build uses")

set(first_native "cmake --preset native && cmake --build --preset native")
if(NOT MORVI_NATIVE_BUILD_DIR)
  message(FATAL_ERROR "A Windows build uses the morvi program, quiz templates and player made by the native "
                      "build: build it first (${first_native}) and name its folder with "
                      "MORVI_NATIVE_BUILD_DIR (the presets name build/native).")
endif()
set(manifest ${MORVI_NATIVE_BUILD_DIR}/morvi-native.cmake)
if(NOT EXISTS ${manifest})
  message(FATAL_ERROR "A Windows build uses the morvi program, quiz templates and player made by the native "
                      "build in ${MORVI_NATIVE_BUILD_DIR}, which is not configured (no ${manifest}): "
                      "build it first: ${first_native}")
endif()
include(${manifest})
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})

set(arch ${CMAKE_SYSTEM_PROCESSOR})
if(NOT arch IN_LIST MORVI_NATIVE_TEMPLATES)
  message(FATAL_ERROR "The native build in ${MORVI_NATIVE_BUILD_DIR} made no ${arch} player: its cross "
                      "compiler was missing when it was configured. Install it (scripts/install-deps.sh), "
                      "then configure and build the native build again: ${first_native}")
endif()
set(player ${MORVI_NATIVE_TEMPLATE_${arch}_DIR}/morvi-player.cmake)
foreach(needed ${MORVI_NATIVE_MORVI} ${player})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "The native build in ${MORVI_NATIVE_BUILD_DIR} is configured but not built "
                        "(no ${needed}): build it first: cmake --build --preset native")
  endif()
endforeach()
foreach(name ${MORVI_NATIVE_TEMPLATES})
  if(NOT EXISTS ${MORVI_NATIVE_TEMPLATE_${name}_FILE})
    message(FATAL_ERROR "The native build in ${MORVI_NATIVE_BUILD_DIR} is configured but not built "
                        "(no ${MORVI_NATIVE_TEMPLATE_${name}_FILE}): build it first: cmake --build --preset native")
  endif()
endforeach()

include(${player})
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${player})

set(MORVI_HOST_MORVI ${MORVI_NATIVE_MORVI})
set(MORVI_HOST_MORVI_DEPENDS ${MORVI_NATIVE_MORVI})
set(MORVI_TEMPLATES ${MORVI_NATIVE_TEMPLATES})
set(MORVI_TEMPLATE_DEPENDS)
foreach(name ${MORVI_TEMPLATES})
  set(MORVI_TEMPLATE_${name}_FILE ${MORVI_NATIVE_TEMPLATE_${name}_FILE})
endforeach()
# morvi.exe carries the studio page the native build made, as morvi does.
if(MORVI_NATIVE_STUDIO_SHELL_FILE AND EXISTS ${MORVI_NATIVE_STUDIO_SHELL_FILE})
  set(MORVI_STUDIO_SHELL_FILE ${MORVI_NATIVE_STUDIO_SHELL_FILE})
endif()
unset(first_native)
unset(manifest)
unset(arch)
unset(player)
