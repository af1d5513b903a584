// Picture and clip files known by their names, and the questions a folder
// of them makes ("morvi new --from FOLDER").
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "package/quiz.h"
#include "source/new_quiz.h"

// Whether a file name ends like a picture or a clip morvi stores; a clip's
// extension also tells whether it is a video.
bool IsPictureFileName(const std::string& fileName);
bool IsClipFileName(const std::string& fileName, bool* video);

// A file of the folder that makes no question, and why ("an HEIC photo,
// which morvi does not read: ...").
struct SkippedFile {
  std::string path;  // the folder's name joined with the file's
  std::string why;
};

// One question per picture or clip file of folder, in name order as a file
// manager shows it, each file named relative to dir (where the source
// goes); the mode from the files when not given (pictures first, then
// videos, then sounds). Every other file and folder in it goes to skipped,
// in name order, with the reason. False with a reason when the folder
// cannot be read or holds no file for the mode, or too many.
bool QuestionsFromFolder(const std::string& folder, const std::filesystem::path& dir, bool modeGiven,
                         QuizMode* mode, std::vector<NewQuestion>* questions, std::string* error,
                         std::vector<SkippedFile>* skipped = nullptr);
