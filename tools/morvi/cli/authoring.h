// The steps of making a quiz as the commands take them, shared with the
// author window of morvi.exe: a quiz source written for a folder of
// pictures or clips or for a spreadsheet, the quiz made beside its source
// in every kind of output, and a made quiz opened to be tried.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "media/media_files.h"
#include "package/quiz.h"
#include "source/quiz_source.h"
#include "source/source_formats.h"

// The name of a folder's quiz source, and of the one in a source archive.
inline constexpr char kSourceName[] = "quiz.toml";

// What "morvi new" is asked for: DIR/quiz.toml, with one question per
// picture or clip of a folder, or the questions of a file (GIFT, flash
// cards, a spreadsheet), or two examples when from is empty. modeGiven
// false lets the files choose the mode.
struct NewQuizRequest {
  std::string dir;
  QuizMode mode = QuizMode::kText;
  bool modeGiven = false;
  std::string from;
  AnswerSideChoice answerSide;  // for flash cards; a folder takes none
};

// What it wrote, and what it has to tell.
struct NewQuizWritten {
  std::string source;                // DIR/quiz.toml
  size_t questions = 0;              // how many it holds
  std::vector<Diagnostic> found;     // the question file reader's refusals and warnings
  std::vector<SkippedFile> skipped;  // the folder's files that make no question
};

// Writes the source (DIR made as needed, and removed again when it was made
// and the source cannot be written). False with a reason in *error, or with
// *error empty when the reader's refusals in written->found say it; an
// existing quiz.toml is left as it is.
bool WriteNewQuiz(const NewQuizRequest& request, NewQuizWritten* written, std::string* error);

// The quiz source a file or folder given to morvi stands for: a quiz source
// is itself; a file of questions (a spreadsheet, GIFT, flash cards) the
// quiz NAME.toml beside it, which names it and takes its mode from a
// spreadsheet's columns; a source archive NAME-source.zip the quiz.toml of
// the folder NAME beside it, into which it is unpacked the first time (a
// note in found says where; a folder of that name with no quiz.toml is an
// error); a folder its quiz.toml, written as
// "morvi new FOLDER --from FOLDER" writes it, titled after the folder and
// ending with a fingerprint of what morvi wrote. What is missing is
// written, never what is there: *written names it, empty when nothing was;
// *source is empty when there is none. When found is given, it gets a
// warning for each file of a folder that makes no question, and for a
// folder's quiz.toml already there, the files new in the folder: added
// when the file is as morvi wrote it (a note says which), otherwise left
// out with a warning that says how to add them.
bool SourceFor(const std::string& given, std::string* source, std::string* written, std::string* error,
               std::vector<Diagnostic>* found = nullptr);

// Whether path names one picture or clip, which makes no quiz on its own
// (a folder of them does): then *error says to give the folder.
bool IsLoneMediaFile(const std::string& path, std::string* error);

// A finding about a file as a whole (no line or column).
Diagnostic Finding(const std::string& file, Severity severity, const std::string& message);

// The stem of the files a source is made into: NAME for NAME.toml, and the
// folder's name for a quiz.toml, which is the same in every folder.
std::filesystem::path MadeStem(const std::filesystem::path& source);

// Makes the quiz (read and checked without error) beside its source, in
// every kind of output (cli/quiz_outputs.h): NAME.exe for NAME.toml, ...,
// and FOLDER.exe for FOLDER/quiz.toml. *made lists the files written; a
// kind that cannot be made (a page of a clip no browser plays) does not
// stop the others, and is an error in *failures filed under its name. The
// files are written all or none: when one cannot be (the quiz running from
// it), the ones written before it are put back as they were, and *made
// lists only those that could not be. False when nothing was made.
bool MakeQuizBeside(const QuizSource& quiz, const std::string& source, std::vector<std::string>* made,
                    std::vector<Diagnostic>* failures);

// What became of a file or folder given to be made into its quiz.
struct MadeBeside {
  std::string source;             // the quiz source it stands for (SourceFor), or empty
  std::string written;            // a source written for it, or empty
  std::vector<Diagnostic> found;  // the checks' findings, or why nothing could be made
  std::vector<std::string> made;  // the files made beside the source; none after an error in found
};

// The author window's one step: the source the file or folder stands for,
// checked, and made beside it when no finding is an error (a kind of output
// that cannot be made is an error in found beside the others made). A
// source written for a file of questions that makes no quiz goes again.
// found also notes a title or author left as the example's.
MadeBeside CheckAndMakeBeside(const std::string& given);

// A new empty folder in the system's temporary folder, named prefix and a
// random number; false when none can be made.
bool MakeTemporaryFolder(const char* prefix, std::filesystem::path* folder);

// Opens a made quiz from a temporary folder of its own, its current folder,
// so the answers it saves never land beside the author's files; waits for
// it to close and removes the folder. name is the program's file name
// (UTF-8, as every name here).
bool PlayInTemporaryFolder(const std::vector<uint8_t>& exe, const std::string& name, std::string* error);
