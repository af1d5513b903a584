# cmake -DINPUT=block0.bin -DOUTPUT=quiz_block0.cpp -P EmbedBlock0.cmake
# Writes block 0 of a quiz package as the player's array of kLinkBlockSize
# bytes; the compiler checks that the file fills it exactly.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){14})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Made from ${INPUT} by the build.\n#include <cstdint>\n\n#include \"common/resource_ids.h\"\n#include \"package/quiz_package.h\"\n\nstatic_assert(${size} == kLinkBlockSize, \"${INPUT}: block 0 must be kLinkBlockSize bytes\");\nextern uint8_t quizBlock0[kLinkBlockSize];\n__attribute__((section(MORVI_QUIZ_BLOCK0_SECTION), used)) uint8_t quizBlock0[kLinkBlockSize] = {\n  ${bytes}\n};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
