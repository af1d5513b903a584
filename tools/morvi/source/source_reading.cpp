#include "source/source_reading.h"

#include <algorithm>
#include <tuple>

#include "base/cp1252.h"
#include "messages/messages.h"

// Filled member by member: mingw's g++ takes a braced temporary for one
// that may be used uninitialised.
void AddRefusal(std::vector<Diagnostic>* diagnostics, const SourceSpot& spot, std::string message,
                Severity severity) {
  Diagnostic diagnostic;
  diagnostic.spot = spot;
  diagnostic.severity = severity;
  diagnostic.message = std::move(message);
  diagnostics->push_back(std::move(diagnostic));
}

void InFileOrder(std::vector<Diagnostic>* diagnostics, size_t first) {
  std::stable_sort(diagnostics->begin() + static_cast<std::ptrdiff_t>(first), diagnostics->end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return std::tie(a.spot.file, a.spot.line, a.spot.column) <
                            std::tie(b.spot.file, b.spot.line, b.spot.column);
                   });
}

std::string DiagnosticLines(const std::vector<Diagnostic>& diagnostics) {
  std::string text;
  for (const Diagnostic& diagnostic : diagnostics) text += (text.empty() ? "" : "\n") + diagnostic.Text();
  return text;
}

bool SourceRefusals::Fail(const SourceSpot& spot, const std::string& where, const std::string& why) {
  AddRefusal(diagnostics_, spot, Say(Msg::kAbout, {{"what", where}, {"message", why}}));
  return false;
}

void SourceRefusals::Warn(const SourceSpot& spot, const std::string& where, const std::string& why) {
  AddRefusal(diagnostics_, spot, Say(Msg::kAbout, {{"what", where}, {"message", why}}), Severity::kWarning);
}

size_t SourceRefusals::Refusals() const {
  size_t count = 0;
  for (const Diagnostic& diagnostic : *diagnostics_) count += diagnostic.severity == Severity::kError;
  return count;
}

std::string SourceRefusals::Where(std::string_view key, int question) {
  return question > 0 ? Say(Msg::kQuestionKey, {{"question", question}, {"key", key}}) : std::string(key);
}

bool SourceRefusals::Convert(const std::string& utf8, const SourceSpot& spot, const std::string& where,
                             size_t limit, std::string* out, bool allowLineBreaks) {
  char32_t bad = 0;
  if (!Utf8ToCp1252(utf8, out, &bad)) {
    return Fail(spot, where, Say(Msg::kNoCp1252, {{"value", CodePointName(bad)}}));
  }
  if (out->find('|') != std::string::npos) return Fail(spot, where, Say(Msg::kNoBar));
  if (out->find('\0') != std::string::npos) return Fail(spot, where, Say(Msg::kNoZero));
  if (!allowLineBreaks && out->find_first_of("\r\n") != std::string::npos) {
    return Fail(spot, where, Say(Msg::kNoLineBreak));
  }
  if (out->size() > limit) {
    return Fail(spot, where, Say(Msg::kTextTooLong, {{"value", out->size()}, {"limit", limit}}));
  }
  return true;
}

bool CheckQuestion(SourceRefusals& refusals, const QuizSource& quiz, const QuizQuestion& question,
                   int number) {
  const size_t before = refusals.Refusals();
  if (question.spots.count("answer") == 0) {
    refusals.Fail(question.spot, SourceRefusals::Where("answer", number), Say(Msg::kMissing));
  }
  if (!refusals.LayoutKnown()) return refusals.Refusals() == before;
  const std::pair<const char*, const std::string*> pictures[] = {{"picture", &question.picture},
                                                                 {"reveal_picture", &question.revealPicture}};
  for (const auto& [key, file] : pictures) {
    if (!file->empty() && quiz.mode != QuizMode::kPicture) {
      refusals.Fail(question.SpotOf(key), SourceRefusals::Where(key, number),
                    Say(Msg::kPictureNotInLayout));
    }
  }
  if (!question.clip.empty() && !IsMediaMode(quiz.mode)) {
    refusals.Fail(question.SpotOf("clip"), SourceRefusals::Where("clip", number),
                  Say(Msg::kClipNotInLayout));
  }
  if (quiz.answersPerQuestion == 2 && question.spots.count("second_answer") == 0) {
    refusals.Fail(question.spot, SourceRefusals::Where("second_answer", number),
                  Say(Msg::kMissingTwoAnswers));
  }
  return refusals.Refusals() == before;
}
