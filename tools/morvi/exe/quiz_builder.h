// Making a quiz executable without a compiler: a copy of the player
// template this program carries, with the quiz's block 0 written into the
// template's block 0 section and every other part added as resources.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/made_quiz.h"
#include "source/quiz_source.h"

// The executable of the quiz (already read and checked): deterministic, the
// same source and files give the same bytes.
bool BuildQuizExecutable(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* exe,
                         std::string* error);
