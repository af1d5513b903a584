// The kinds of file a quiz is made into. "morvi build -o OUT" makes the
// kind OUT's name ends with; extract, show and play read a made quiz by the
// same table; the author window of morvi.exe makes every kind beside the
// source. A new kind is a maker, a reader and a row in quiz_outputs.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/made_quiz.h"
#include "source/quiz_source.h"

struct QuizOutput {
  std::vector<std::string> extensions;  // lower case, with the dot
  // The made quiz, from a source already read and checked: deterministic,
  // the same source and files give the same bytes.
  bool (*make)(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* bytes,
               std::string* error);
  // A made quiz read back into a fresh MadeQuiz; false with a reason when
  // the bytes are none.
  bool (*read)(const std::vector<uint8_t>& bytes, MadeQuiz* quiz, std::string* error);
  // The same kind made from a quiz read back from another ("morvi build
  // QUIZ.exe -o QUIZ.html"); null when only a source makes it.
  bool (*remake)(const MadeQuiz& quiz, const BuildOptions& options, std::vector<uint8_t>* bytes,
                 std::string* error);
  // "morvi play": opens the made quiz where it is, without waiting; 0, or
  // -1 with a reason. Null for a program, which morvi runs from a folder
  // of its own.
  int (*open)(const std::string& path, std::string* error);
  // Whether the author window of morvi.exe makes it beside the source.
  bool madeBeside = true;
};

// The kind of the file at path, by its extension; a Windows program for a
// name no kind ends with.
const QuizOutput& QuizOutputFor(const std::string& path);
// Whether path ends like a made quiz rather than a quiz source.
bool IsMadeQuizName(const std::string& path);
// The extension of every kind (its first), in the order of the table.
std::vector<std::string> MadeQuizExtensions();
