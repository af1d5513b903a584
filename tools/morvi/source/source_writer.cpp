#include "source/source_writer.h"

#include <cstdio>

#include "base/cp1252.h"
#include "source/quiz_keys.h"

std::string TomlString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ColourList(const uint8_t (&colour)[kColourChannels]) {
  std::string list;
  for (uint8_t channel : colour) list += (list.empty() ? "[" : ", ") + std::to_string(channel);
  return list + "]";
}

namespace {

std::string Text(const std::string& cp1252) { return TomlString(Cp1252ToUtf8(cp1252)); }

// Every question holds its text and answer; the second answer with two
// per question; other keys when they are given.
bool IsWritten(const QuizSource& quiz, const QuestionKey& key, const std::string& value) {
  if (key.field == &QuizQuestion::secondAnswer) return quiz.answersPerQuestion == 2;
  return key.field == &QuizQuestion::text || key.field == &QuizQuestion::answer || !value.empty();
}

}  // namespace

std::string QuizSourceToml(const QuizSource& quiz) {
  std::string out;
  auto line = [&out](const std::string& key, const std::string& value) { out += key + " = " + value + "\n"; };
  line("title", Text(quiz.title));
  line("author", Text(quiz.author));
  line("description", Text(quiz.description));
  line("link", Text(quiz.link));
  line("credits", Text(quiz.credits));
  line("mode", TomlString(std::string(NameOfMode(quiz.mode))));
  line("answers_per_question", std::to_string(quiz.answersPerQuestion));
  line("labels", "[" + Text(quiz.labels[0]) + ", " + Text(quiz.labels[1]) + "]");
  line("question_type", std::to_string(static_cast<int>(quiz.questionType)));
  line("page_colour", ColourList(quiz.pageColour));
  if (!quiz.icon.empty()) line("icon", TomlString(quiz.icon));
  if (quiz.passMark != kNoPassMark) line("pass_mark", std::to_string(quiz.passMark));
  out += "rewards = [";
  for (size_t i = 0; i < quiz.rewards.size(); ++i) out += (i == 0 ? "\n  " : ",\n  ") + Text(quiz.rewards[i]);
  out += quiz.rewards.empty() ? "]\n" : ",\n]\n";
  for (const QuizQuestion& question : quiz.questions) {
    out += "\n[[question]]\n";
    for (const QuestionKey& key : kQuestionKeys) {
      const std::string& value = question.*key.field;
      if (IsWritten(quiz, key, value))
        line(std::string(key.name), key.file ? TomlString(value) : Text(value));
    }
  }
  return out;
}
