#include "source/quiz_source.h"

std::string Diagnostic::Text() const {
  static constexpr const char* kSeverityNames[] = {"error", "warning", "note"};
  std::string text = spot.file;
  if (spot.line > 0) text += ":" + std::to_string(spot.line) + ":" + std::to_string(spot.column);
  return text + ": " + kSeverityNames[static_cast<int>(severity)] + ": " + message;
}

const SourceSpot& QuizQuestion::SpotOf(std::string_view key) const {
  const auto found = spots.find(key);
  return found != spots.end() ? found->second : spot;
}

const SourceSpot& QuizSource::SpotOf(std::string_view key) const {
  const auto found = spots.find(key);
  return found != spots.end() ? found->second : spot;
}
