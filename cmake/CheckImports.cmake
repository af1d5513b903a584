cmake_minimum_required(VERSION 3.25)
# cmake -DOBJDUMP=... -DFILES="a.exe;b.exe" [-DTOOLS="c.exe"] -P CheckImports.cmake
# FILES are quiz executables, TOOLS other programs (checked for imports only).
# Fails when a program imports a DLL that is not part of Windows itself
# (a compiler runtime left dynamic, for instance), or when it lacks address
# space layout randomisation (DYNAMIC_BASE), data execution prevention
# (NX_COMPAT) or its manifest (a resource of type 24).
set(system_dlls
  advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll
  ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uuid.dll version.dll
  winmm.dll ws2_32.dll)
foreach(file ${FILES} ${TOOLS})
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${file}")
  endif()
  if(NOT file IN_LIST FILES)
    set(flags)
  else()
    set(flags DYNAMIC_BASE NX_COMPAT)
  endif()
  foreach(flag ${flags})
    if(NOT dump MATCHES "DllCharacteristics[^\n]*\n([ \t]+[A-Z_]+\n)*[ \t]+${flag}\n")
      message(FATAL_ERROR "${file} is not marked ${flag}")
    endif()
  endforeach()
  if(file IN_LIST FILES AND NOT dump MATCHES "\n[0-9a-f]+   Entry: ID: 0x000018,")
    message(FATAL_ERROR "${file} carries no manifest")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
  if(NOT names)
    message(FATAL_ERROR "${file}: no imports found")
  endif()
  foreach(line ${names})
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls)
      message(FATAL_ERROR "${file} imports ${dll}, which is not a Windows system DLL")
    endif()
    message(STATUS "${file}: ${dll}")
  endforeach()
endforeach()
