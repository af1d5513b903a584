// Making a quiz executable without a compiler: a copy of the player
// template this program carries, with the quiz's block 0 written into the
// template's block 0 section and every other part added as resources.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "source/quiz_source.h"

struct BuildOptions {
  std::string arch = "i686";  // "i686" or "x86_64"
  bool keepPictures = false;  // store picture files as given, not fitted
};

// One stored picture or clip of a quiz executable.
struct MediaResource {
  int question = 0;            // from 1
  bool reveal = false;         // the reveal picture (10400 + q), not 400 + q
  bool scrambled = true;       // "IMG", every byte's halves exchanged; else RT_RCDATA, plain
  std::vector<uint8_t> bytes;  // as the file is, before any scrambling
};

// The pictures of a picture quiz fitted to the boxes the player shows them
// in (question pictures 260 x 260, reveal pictures 260 x the height of their
// picture row), and the clips of an audio or video quiz (checked as "morvi
// pack" checks them). Messages name the question and the file.
bool PrepareMedia(const QuizSource& quiz, const BuildOptions& options, std::vector<MediaResource>* media,
                  std::string* error);

// The executable of the quiz (already read and checked): deterministic, the
// same source and files give the same bytes.
bool BuildQuizExecutable(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* exe,
                         std::string* error);
