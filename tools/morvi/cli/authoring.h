// The steps of making a quiz as the commands take them, shared with the
// author window of morvi.exe: a quiz source written for a folder of
// pictures or clips or for a spreadsheet, the quiz made beside its source
// in every kind of output, and a made quiz opened to be tried.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "package/quiz.h"
#include "source/quiz_source.h"

// "morvi new DIR [--mode MODE] [--from FOLDER]": writes DIR/quiz.toml (DIR
// made as needed), with one question per picture or clip of from when it
// is not empty, two examples otherwise; modeGiven false lets the files
// choose the mode. *source is its path, *questions how many it holds.
// False with a reason; an existing quiz.toml is left as it is.
bool WriteNewQuiz(const std::string& dir, QuizMode mode, bool modeGiven, const std::string& from,
                  std::string* source, size_t* questions, std::string* error);

// The quiz source a file or folder given to morvi stands for: a quiz source
// is itself; a spreadsheet the quiz NAME.toml beside it, which names it
// and takes its mode from its columns; a folder its quiz.toml, written as
// "morvi new FOLDER --from FOLDER" writes it. What is missing is written,
// never what is there: *written names it, empty when nothing was.
bool SourceFor(const std::string& given, std::string* source, std::string* written, std::string* error);

// Makes the quiz (read and checked without error) beside its source, in
// every kind of output (cli/quiz_outputs.h): NAME.exe for NAME.toml, ...
// *made lists the files written.
bool MakeQuizBeside(const QuizSource& quiz, const std::string& source, std::vector<std::string>* made,
                    std::string* error);

// What became of a file or folder given to be made into its quiz.
struct MadeBeside {
  std::string source;             // the quiz source it stands for (SourceFor)
  std::string written;            // a source written for it, or empty
  std::vector<Diagnostic> found;  // the checks' findings, or why nothing could be made
  std::vector<std::string> made;  // the files made beside the source; none after an error
};

// The author window's one step: the source the file or folder stands for,
// checked, and made beside it when no finding is an error.
MadeBeside CheckAndMakeBeside(const std::string& given);

// Opens a made quiz from a temporary folder of its own, its current folder,
// so the answers it saves never land beside the author's files; waits for
// it to close and removes the folder. name is the program's file name.
bool PlayInTemporaryFolder(const std::vector<uint8_t>& exe, const std::string& name, std::string* error);
