// What morvi makes of a quiz, whatever the kind of file it is made into:
// how it is made, and what reading it back gives ("morvi extract", "morvi
// show", "morvi play").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/quiz_media.h"
#include "package/quiz.h"
#include "source/quiz_source.h"

struct BuildOptions {
  std::string arch = "i686";  // the executable's: "i686" or "x86_64"
  bool keepPictures = false;  // store picture files as given, not fitted
  std::string scorm = "1.2";  // a SCORM package's version: "1.2" or "2004"
  std::string pictureCache;   // a folder of pictures fitted before (media/picture_cache.h), or empty
};

// A made quiz read back: the source it was made from (texts as the package
// stores them, accepted answers as their author wrote them), the quiz as
// the player loads it, and its pictures, clips and icon.
struct MadeQuiz {
  std::string arch;                  // an executable's: "i686" or "x86_64"
  QuizSource source;                 // file names left empty
  Quiz quiz;                         // as the player loads it
  std::vector<MediaResource> media;  // unscrambled, in question order
  std::vector<uint8_t> icon;         // an .ico file when the program's icon is not the player's own
};
