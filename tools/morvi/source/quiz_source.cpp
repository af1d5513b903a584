/*
 * Formats a diagnostic and finds where a key was written, falling back to its question's or the
 * source's own spot.
 */
#include "source/quiz_source.h"

#include "messages/messages.h"

std::string Diagnostic::Text() const {
  static constexpr Msg kLines[] = {Msg::kErrorLine, Msg::kWarningLine, Msg::kNoteLine};
  std::string place = spot.file;
  // A line of 0 leaves only the file name, such as "quiz.toml" instead of "quiz.toml:4:7".
  if (spot.line > 0) place += ":" + std::to_string(spot.line) + ":" + std::to_string(spot.column);
  // Severity indexes kLines in enum order.
  return Say(kLines[static_cast<int>(severity)], {{"place", place}, {"message", message}});
}

const SourceSpot& QuizQuestion::SpotOf(std::string_view key) const {
  const auto found = spots.find(key);
  return found != spots.end() ? found->second : spot;
}

const SourceSpot& QuizSource::SpotOf(std::string_view key) const {
  const auto found = spots.find(key);
  return found != spots.end() ? found->second : spot;
}
