// A quiz as its author writes it, read into Windows-1252 texts and checked
// against what the player can hold. Its source is a TOML file in UTF-8
// (toml_source.h); its questions come from [[question]] tables there or
// from a file of their own that it names, read by its format
// (source_formats.h). Every refusal is reported where it is, at once.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "package/quiz.h"
#include "package/quiz_package.h"

// The most bytes each kind of text may hold, as the player's record does.
constexpr size_t kSourceLinkMax = kLinkSize - 1;
constexpr size_t kSourceCreditsMax = kCreditsSize - 1;
constexpr size_t kSourceTextMax = kTextSize - 1;
// The link and the credits are packed together into one block of
// kLinkBlockSize bytes: two leading bytes and a '|' after each text, each
// byte one code of kLzwFirstWidth bits at worst, and the end code. Texts
// that repeat pairs of letters pack smaller and may be longer together.
constexpr size_t kLinkAndCreditsAlwaysFit = kLinkBlockSize * 8 / kLzwFirstWidth - 1 - 4;
constexpr size_t kSourceMaxQuestions = kMaxQuestions;
constexpr size_t kTypableAnswerMax = kTypedAnswerMax;
// pass_mark: the score, as a percentage of questions right, that passes
// the quiz on a learning platform.
constexpr int kPassMarkMost = 100;
constexpr int kNoPassMark = -1;

// Where a key or a spreadsheet cell is: line and column from 1 (a
// spreadsheet's row and column); 0 when the whole file is meant.
struct SourceSpot {
  std::string file;
  int line = 0;
  int column = 0;
};

enum class Severity { kError, kWarning, kNote };

// One problem of a quiz source, printed as FILE:LINE:COLUMN: error: message.
struct Diagnostic {
  SourceSpot spot;
  Severity severity = Severity::kError;
  std::string message;

  std::string Text() const;
};

struct QuizQuestion {
  std::string text;
  std::string answer;
  std::string secondAnswer;
  std::string extra;
  std::string extra2;
  std::string picture;        // file path, relative ones resolved against the source's folder
  std::string revealPicture;  // likewise
  std::string clip;           // likewise
  SourceSpot spot;            // the question's table or spreadsheet row
  std::map<std::string, SourceSpot, std::less<>> spots;  // of each key given, by key name

  // The key's spot, or the question's when the key was not given.
  const SourceSpot& SpotOf(std::string_view key) const;
};

// Every text in Windows-1252.
struct QuizSource {
  std::string title;
  std::string author;
  std::string description;
  std::string link;
  std::string credits;
  QuizMode mode = QuizMode::kText;
  int answersPerQuestion = 1;
  std::string labels[2];
  QuestionType questionType = QuestionType::kPlain;
  uint8_t pageColour[kColourChannels] = {kDefaultPageColour[0], kDefaultPageColour[1],
                                         kDefaultPageColour[2]};  // red, green, blue
  std::vector<std::string> rewards;
  std::vector<QuizQuestion> questions;
  // 0 to kPassMarkMost; only a SCORM package's manifest holds it.
  int passMark = kNoPassMark;
  std::string icon;  // an .ico file for the program's icon; relative ones resolved like pictures
  SourceSpot spot;   // the source file itself
  std::map<std::string, SourceSpot, std::less<>> spots;  // of each top-level key given

  const SourceSpot& SpotOf(std::string_view key) const;
};

// Reads the quiz source at path, in the format its name ends with
// (source_formats.h), into diagnostics: every refusal (an error), each at the
// key, value or cell it is about, and what is read all the same but warned
// of (a source not in UTF-8, an answer's outer blanks, which are cut, what
// a file of another program's questions leaves out), in file order. False
// when something was refused; what could be read is in quiz all the same.
// Relative file names (pictures, clips, icon) are resolved against the
// source's folder.
bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::vector<Diagnostic>* diagnostics);
// The same, the refusals as text, one line each.
bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::string* error);
