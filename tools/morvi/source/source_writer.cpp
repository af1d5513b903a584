#include "source/source_writer.h"

#include <cstdio>

#include "base/cp1252.h"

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

namespace {

std::string Text(const std::string& cp1252) { return TomlString(Cp1252ToUtf8(cp1252)); }

const char* ModeName(QuizMode mode) {
  switch (mode) {
    case QuizMode::kPicture: return "picture";
    case QuizMode::kAudio: return "audio";
    case QuizMode::kVideo: return "video";
    default: return "text";
  }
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
  line("mode", TomlString(ModeName(quiz.mode)));
  line("answers_per_question", std::to_string(quiz.answersPerQuestion));
  line("labels", "[" + Text(quiz.labels[0]) + ", " + Text(quiz.labels[1]) + "]");
  line("question_type", std::to_string(static_cast<int>(quiz.questionType)));
  line("page_colour", "[" + std::to_string(quiz.pageColour[0]) + ", " + std::to_string(quiz.pageColour[1]) +
                          ", " + std::to_string(quiz.pageColour[2]) + "]");
  if (!quiz.icon.empty()) line("icon", TomlString(quiz.icon));
  out += "rewards = [";
  for (size_t i = 0; i < quiz.rewards.size(); ++i) out += (i == 0 ? "\n  " : ",\n  ") + Text(quiz.rewards[i]);
  out += quiz.rewards.empty() ? "]\n" : ",\n]\n";
  for (const QuizQuestion& question : quiz.questions) {
    out += "\n[[question]]\n";
    line("text", Text(question.text));
    line("answer", Text(question.answer));
    if (quiz.answersPerQuestion == 2) line("second_answer", Text(question.secondAnswer));
    if (!question.extra.empty()) line("extra", Text(question.extra));
    if (!question.extra2.empty()) line("extra2", Text(question.extra2));
    if (!question.picture.empty()) line("picture", TomlString(question.picture));
    if (!question.revealPicture.empty()) line("reveal_picture", TomlString(question.revealPicture));
    if (!question.clip.empty()) line("clip", TomlString(question.clip));
  }
  return out;
}
