# Compiler settings for the project's own targets.
#   morvi_target(<target>)         warnings as errors
#   morvi_player_target(<target>)  the same, and literals as Windows-1252 bytes

set(MORVI_WARNINGS -Wall -Wextra -Werror)

function(morvi_target target)
  target_compile_options(${target} PRIVATE ${MORVI_WARNINGS})
endfunction()

function(morvi_player_target target)
  morvi_target(${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fexec-charset=CP1252)
  endif()
endfunction()

# morvi_lean_target(<target>): code of the shipped player. It uses neither
# C++ exceptions nor run-time type information, and each function gets its
# own section so the link keeps only what is called: the quiz executable
# stays small. (Not -fdata-sections: for Windows it puts zeroed data, the
# page's table of controls among it, into the file instead of .bss.)
# The quiz page's core (emscripten) is made as lean. Native builds (tests,
# tools, fuzzing) are left as they are.
#
# 32-bit Windows code also goes without unwind tables (.eh_frame): with no
# exceptions nothing reads them there, where Windows' own exception
# handling needs none. (64-bit Windows unwinds through its own tables,
# which it needs for every exception, so those stay.)
function(morvi_lean_target target)
  if(WIN32 OR EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -ffunction-sections)
    if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
      target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables)
    endif()
  endif()
endfunction()

# morvi_same_floats(<target>): floating-point results bit for bit the same
# on every platform the target is built for (x86-64, i686, WebAssembly), as
# the tools need who must write the same pictures everywhere. 32-bit x86
# computes in the x87 unit's wider registers unless told to use SSE2; a
# compiler may fuse a multiply and an add into one rounding where the
# target has the instruction.
function(morvi_same_floats target)
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  # WebAssembly's floats are IEEE single and double already (emscripten
  # calls its processor x86).
  if(NOT EMSCRIPTEN AND (CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$" OR (WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)))
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
  endif()
endfunction()

if(WIN32)
  # Only Windows system DLLs at run time: the C and C++ runtimes and
  # winpthreads are linked in.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

if(EMSCRIPTEN)
  # The quiz page's WebAssembly core: small before fast.
  add_compile_options(-Oz)
endif()
