// A quiz package as files, for the build of test programs that carry a
// quiz in their own image: the three stored blocks as DIR/block0.bin,
// block1.bin and block2.bin, and its pictures and clips beside them with
// DIR/resources.rc naming them.
#pragma once
#include <string>
#include <vector>

#include "media/quiz_media.h"
#include "pack/packer.h"

std::string BlockFilePath(const std::string& dir, int index);
bool WriteBlockFiles(const std::string& dir, const PackedQuiz& packed, std::string* error);
bool ReadBlockFiles(const std::string& dir, PackedQuiz* packed, std::string* error);

// Writes each picture and clip into dir as it is stored ("picture-ID.png"
// plain, "picture-ID.img" or "clip-ID.img" scrambled), and dir/resources.rc
// naming them in question order (an empty list for a quiz without any).
bool WriteMediaFiles(const std::vector<MediaResource>& media, QuizMode mode, const std::string& dir,
                     std::string* error);
