// What every reader of a quiz source shares, whatever its format: refusals
// and warnings noted where they are, texts brought to Windows-1252 within
// the package's limits, and what a question must hold in the quiz's layout.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "source/quiz_source.h"

class SourceRefusals {
 public:
  explicit SourceRefusals(std::vector<Diagnostic>* diagnostics) : diagnostics_(diagnostics) {}

  // Notes a refusal and returns false. Readers go on where what follows
  // does not depend on what was refused, so an author sees every refusal
  // at once.
  bool Fail(const SourceSpot& spot, const std::string& where, const std::string& why);
  // Notes what is read all the same but would mislead (a warning).
  void Warn(const SourceSpot& spot, const std::string& where, const std::string& why);
  // Whether a refusal was noted (warnings are none).
  bool Refused() const { return Refusals() > 0; }
  size_t Refusals() const;

  // Whether the quiz's mode and answers per question were read: what a
  // question must hold in its layout is only checked then, so a wrong mode
  // does not make every picture refused as well.
  bool LayoutKnown() const { return layoutKnown_; }
  void SetLayoutKnown(bool known) { layoutKnown_ = known; }

  // A UTF-8 text as Windows-1252 (in its composed form): no '|' (it ends
  // texts in the package), no zero byte, at most limit bytes; line breaks
  // only where allowed.
  bool Convert(const std::string& utf8, const SourceSpot& spot, const std::string& where, size_t limit,
               std::string* out, bool allowLineBreaks);

  // "question N: key", or the key alone for the quiz's own keys (question
  // 0): how messages name what they are about.
  static std::string Where(std::string_view key, int question);

 private:
  std::vector<Diagnostic>* diagnostics_;
  bool layoutKnown_ = true;
};

// What holds for a question however it was written: media only in their
// layout, the answers the layout needs (while the layout is known). Every
// refusal is noted; number counts from 1.
bool CheckQuestion(SourceRefusals& refusals, const QuizSource& quiz, const QuizQuestion& question,
                   int number);

// Adds an error, or a warning, at spot.
void AddRefusal(std::vector<Diagnostic>* diagnostics, const SourceSpot& spot, std::string message,
                Severity severity = Severity::kError);

// The diagnostics from the first on in the order an author reads them: by
// file, then line and column; those at one place in the order they were
// noted.
void InFileOrder(std::vector<Diagnostic>* diagnostics, size_t first = 0);

// The diagnostics as text, one line each.
std::string DiagnosticLines(const std::vector<Diagnostic>& diagnostics);
