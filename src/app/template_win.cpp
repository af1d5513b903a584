// The quiz of the template every quiz executable is made from: an empty
// block 0, which the authoring tool replaces, and no other block (the
// tool adds them as resources).
#include "common/resource_ids.h"
#include "package/quiz_package_win.h"

__attribute__((section(MORVI_QUIZ_BLOCK0_SECTION), used)) uint8_t quizBlock0[kLinkBlockSize] = {
    kEmptyLinkBlock[0], kEmptyLinkBlock[1], kEmptyLinkBlock[2], kEmptyLinkBlock[3], kEmptyLinkBlock[4]};
