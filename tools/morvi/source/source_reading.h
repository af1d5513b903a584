// What every reader of a quiz source shares, whatever its format: refusals
// noted where they are, texts brought to Windows-1252 within the package's
// limits, and what a question must hold in the quiz's layout.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "source/quiz_source.h"

class SourceRefusals {
 public:
  explicit SourceRefusals(std::vector<Diagnostic>* failures) : failures_(failures) {}

  // Notes a refusal and returns false. Readers go on where what follows
  // does not depend on what was refused, so an author sees every refusal
  // at once.
  bool Fail(const SourceSpot& spot, const std::string& where, const std::string& why);
  bool Refused() const { return !failures_->empty(); }

  // A UTF-8 text as Windows-1252 (in its composed form): no '|' (it ends
  // texts in the package), no zero byte, at most limit bytes; line breaks
  // only where allowed.
  bool Convert(const std::string& utf8, const SourceSpot& spot, const std::string& where, size_t limit,
               std::string* out, bool allowLineBreaks);

  // "question N: key", or the key alone for the quiz's own keys (question
  // 0): how messages name what they are about.
  static std::string Where(std::string_view key, int question);

 private:
  std::vector<Diagnostic>* failures_;
};

// What holds for a question however it was written: media only in their
// layout, the answers the layout needs. number counts from 1.
bool CheckQuestion(SourceRefusals& refusals, const QuizSource& quiz, const QuizQuestion& question,
                   int number);

// Adds an error at spot.
void AddRefusal(std::vector<Diagnostic>* failures, const SourceSpot& spot, std::string message);
// Adds a warning at spot to quiz->readingWarnings.
void AddReadingWarning(QuizSource* quiz, const SourceSpot& spot, std::string message);

// The diagnostics as text, one line each.
std::string DiagnosticLines(const std::vector<Diagnostic>& diagnostics);
