// A quiz package read back into the source it was packed from, through the
// player's own reader of the blocks: the texts as stored, the accepted
// answers as their author wrote them, second extra texts and reward codes
// (file names left empty).
#pragma once
#include <string>

#include "pack/packer.h"
#include "package/quiz.h"
#include "source/quiz_source.h"

// Fills a fresh source; the index of the block that does not read, or -1.
int ReadPackedSource(const PackedQuiz& packed, QuizSource* source);

// Reads a made quiz's package: first as the player loads it into *quiz
// (what does not load there is no quiz), then into *source, keeping what
// the player's record leaves out (answers as written, second extra texts,
// reward codes). False with the reason.
bool ReadMadePackage(const PackedQuiz& packed, Quiz* quiz, QuizSource* source, std::string* error);
