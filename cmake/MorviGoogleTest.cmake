# GoogleTest: the installed package natively (find_package); for Windows
# built from its sources with the cross compiler, from
# MORVI_GOOGLETEST_SOURCE_DIR (by default where Debian's googletest package
# puts them).
include(GoogleTest)
if(WIN32)
  set(MORVI_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
      "GoogleTest sources, built with the cross compiler for the Windows tests")
  if(NOT EXISTS ${MORVI_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt
     OR NOT EXISTS ${MORVI_GOOGLETEST_SOURCE_DIR}/googletest/include/gtest/gtest.h)
    message(FATAL_ERROR "No GoogleTest sources at MORVI_GOOGLETEST_SOURCE_DIR=${MORVI_GOOGLETEST_SOURCE_DIR} "
                        "(CMakeLists.txt and googletest/include/gtest/gtest.h): install Debian's "
                        "googletest package, or point MORVI_GOOGLETEST_SOURCE_DIR at a GoogleTest "
                        "source tree.")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MORVI_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()

# morvi_add_gtest(<name> [UTF8] SOURCES ... LIBS ...): one test program; each
# test case becomes its own CTest test, named after the program and the case
# (one source is built into several programs, one per fixture quiz), listed
# when CTest runs (under Wine for Windows programs), so a crash in one case
# cannot hide the others. Literals
# are Windows-1252 bytes like the player's, or UTF-8 for tests of the
# authoring tools.
function(morvi_add_gtest name)
  cmake_parse_arguments(T "UTF8" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_UTF8)
    morvi_target(${name})
  else()
    morvi_player_target(${name})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT 120 ${T_PROPERTIES})
endfunction()
