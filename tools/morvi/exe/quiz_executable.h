// Reading a quiz executable back: the quiz source it was made from (texts
// as the package stores them, accepted answers as their author wrote them)
// and its pictures, clips and icon, for "morvi extract" and "morvi show".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/made_quiz.h"

// Fills a fresh MadeQuiz; false with a reason when the bytes are not a quiz
// executable or its package does not load.
bool ReadQuizExecutable(const std::vector<uint8_t>& exe, MadeQuiz* quiz, std::string* error);
