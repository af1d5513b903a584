// What the checks of a quiz source find, in the words they share, and the
// checks of each job that add to it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "source/quiz_source.h"

class Findings {
 public:
  void Add(const SourceSpot& spot, Severity severity, const std::string& message);
  // The message about what where names ("question 3: answer").
  void Add(const SourceSpot& spot, Severity severity, const std::string& where, const std::string& message);

  // "question 3: answer", for where.
  static std::string Question(int number, const char* key);
  // Question numbers listed "1, 2, 3".
  static void AddNumber(std::string* numbers, size_t number);

  // What was found, in the order it was added; none is left.
  std::vector<Diagnostic> Take();

 private:
  std::vector<Diagnostic> found_;
};

// The icon, pictures and clips the quiz names: readable, whole, playable,
// and no picture shown small in its box.
void CheckMedia(const QuizSource& quiz, Findings* found);

// What "morvi build" packs, packed here the same way, so that a quiz check
// passes is one build can carry.
void CheckPackage(const QuizSource& quiz, Findings* found);
