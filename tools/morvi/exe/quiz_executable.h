// Reading a quiz executable back: the quiz source it was made from (texts
// as the package stores them, accepted answers as their author wrote them)
// and its pictures, clips and icon, for "morvi extract" and "morvi show".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/quiz_media.h"
#include "package/quiz.h"
#include "source/quiz_source.h"

struct QuizExecutable {
  std::string arch;                  // "i686" or "x86_64"
  QuizSource source;                 // file names left empty
  Quiz quiz;                         // as the player loads it
  std::vector<MediaResource> media;  // unscrambled, in question order
  std::vector<uint8_t> icon;         // an .ico file when the program icon is not the player's own
};

// Fills a fresh QuizExecutable; false with a reason when the bytes are not a
// quiz executable or its package does not load.
bool ReadQuizExecutable(const std::vector<uint8_t>& exe, QuizExecutable* quiz, std::string* error);
