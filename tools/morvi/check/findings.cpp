#include "check/findings.h"

#include <utility>

#include "messages/messages.h"

void Findings::Add(const SourceSpot& spot, Severity severity, const std::string& message) {
  found_.push_back({spot, severity, message});
}

void Findings::Add(const SourceSpot& spot, Severity severity, const std::string& where,
                   const std::string& message) {
  Add(spot, severity, Say(Msg::kAbout, {{"what", where}, {"message", message}}));
}

std::string Findings::Question(int number, const char* key) {
  return Say(Msg::kQuestionKey, {{"question", number}, {"key", key}});
}

void Findings::AddNumber(std::string* numbers, size_t number) {
  if (!numbers->empty()) *numbers += Say(Msg::kListSeparator);
  *numbers += std::to_string(number);
}

std::vector<Diagnostic> Findings::Take() { return std::move(found_); }
