# In the studio's build (cmake/studio): morvi linked as the studio's worker,
# and the studio page made around it.
#
# The worker is emscripten's module of morvi, its WebAssembly inline as
# base64 (one script, no file beside it), run in a Web Worker: main is
# called once per command (callMain), over the in-memory file system the
# page mounts the teacher's files on (FS; WORKERFS reads them from the
# page's File objects as morvi reads them, rather than holding copies), and
# the runtime stays up between commands. morvi keeps no state from one command to the next
# (scripts/check_static_storage.py).
set_target_properties(morvi PROPERTIES OUTPUT_NAME morvi-worker SUFFIX .js)
target_link_options(morvi PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=MorviTool -sENVIRONMENT=worker
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB -sMAXIMUM_MEMORY=2GB -sTOTAL_STACK=1MB
  -sSINGLE_FILE=1 -sERROR_ON_UNDEFINED_SYMBOLS=1 -lworkerfs.js)

set(studio_web ${CMAKE_CURRENT_LIST_DIR}/../web/studio)
find_program(MORVI_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(shell ${CMAKE_BINARY_DIR}/morvi-studio-shell.html)
add_custom_command(OUTPUT ${shell}
  COMMAND ${MORVI_NODE} ${studio_web}/make_studio.mjs $<TARGET_FILE:morvi> ${shell}
  DEPENDS morvi ${studio_web}/make_studio.mjs ${studio_web}/studio.html ${studio_web}/studio.css
          ${studio_web}/studio.js ${studio_web}/studio_preview.js ${studio_web}/studio_table.js ${studio_web}/worker.js
  COMMENT "Making the studio page")
add_custom_target(morvi_studio_shell ALL DEPENDS ${shell})
