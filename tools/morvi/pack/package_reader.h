// A quiz package read back into the source it was packed from, through the
// player's own reader of the blocks: the texts as stored, the accepted
// answers as their author wrote them, second extra texts and reward codes
// (file names left empty).
#pragma once
#include "pack/packer.h"
#include "source/quiz_source.h"

// Fills a fresh source; the index of the block that does not read, or -1.
int ReadPackedSource(const PackedQuiz& packed, QuizSource* source);
