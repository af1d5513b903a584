#include "source/gift_writer.h"

#include "base/cp1252.h"
#include "messages/messages.h"
#include "source/quiz_keys.h"

namespace {

// The characters GIFT reads as its own unless a backslash escapes them.
constexpr std::string_view kSpecial = "~=#{}:\\";
// What Moodle's reader takes an answer holding for a matching question.
constexpr std::string_view kMatchingArrow = "->";
constexpr std::string_view kPlainMarker = "[plain]";
// The label of each of two answers when the quiz names none.
constexpr const char* kUnnamedLabels[] = {"1/2", "2/2"};

// A UTF-8 text with GIFT's characters escaped and line breaks as "\n".
std::string Escaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else {
      if (kSpecial.find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
  }
  return out;
}

// A text that may name its format: [plain] when Moodle would read markup
// in it or a format marker at its start.
std::string FormattedText(const std::string& text) {
  const bool marked = (!text.empty() && text[0] == '[') || text.find_first_of("<&") != std::string::npos;
  return (marked ? std::string(kPlainMarker) : "") + Escaped(text);
}

// A comment's text on one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// One short-answer question. Texts in UTF-8.
void WriteQuestion(const std::string& title, const std::string& text, const std::string& answer,
                   const std::string& extra, const std::string& extra2, std::string* out) {
  *out += "::" + Escaped(title) + "::" + FormattedText(text.empty() ? title : text) + "{\n\t=";
  // An answer starting with '%' would be read as a weight.
  if (!answer.empty() && answer[0] == '%') *out += "%100%";
  *out += Escaped(answer);
  if (!extra.empty()) *out += "#" + FormattedText(extra);
  *out += "\n";
  if (!extra2.empty()) *out += "\t####" + FormattedText(extra2) + "\n";
  *out += "}\n\n";
}

}  // namespace

std::string QuizGift(const QuizSource& quiz, std::vector<std::string>* warnings) {
  std::string out;
  if (!quiz.title.empty()) out += "// " + OneLine(Cp1252ToUtf8(quiz.title)) + "\n";
  if (!quiz.author.empty()) out += "// " + OneLine(Cp1252ToUtf8(quiz.author)) + "\n";
  out += "// Short-answer questions exported by morvi; pictures and clips are named in comments,\n";
  out += "// as GIFT carries no file.\n\n";
  const bool two = quiz.answersPerQuestion == 2;
  for (size_t i = 0; i < quiz.questions.size(); ++i) {
    const QuizQuestion& question = quiz.questions[i];
    const std::string number = std::to_string(i + 1);
    for (const QuestionKey& key : kQuestionKeys) {
      const std::string& file = question.*key.field;
      if (key.file && !file.empty()) out += "// " + std::string(key.name) + ": " + OneLine(file) + "\n";
    }
    const std::string answers[] = {Cp1252ToUtf8(question.answer), Cp1252ToUtf8(question.secondAnswer)};
    const std::string text = Cp1252ToUtf8(question.text);
    const std::string extra = Cp1252ToUtf8(question.extra), extra2 = Cp1252ToUtf8(question.extra2);
    // What goes inside the answer block, but for the general feedback.
    const std::pair<const char*, const std::string*> inBlock[] = {
        {"answer", &answers[0]}, {"second_answer", &answers[1]}, {"extra", &extra}};
    for (const auto& [key, value] : inBlock) {
      if (value->find(kMatchingArrow) != std::string::npos && (two || value != &answers[1])) {
        warnings->push_back(
            Say(Msg::kAbout, {{"what", Say(Msg::kQuestionKey, {{"question", number}, {"key", key}})},
                              {"message", Say(Msg::kGiftArrow)}}));
      }
    }
    if (!two) {
      WriteQuestion("Question " + number, text, answers[0], extra, extra2, &out);
      continue;
    }
    for (int k = 0; k < 2; ++k) {
      const std::string label =
          quiz.labels[k].empty() ? std::string(kUnnamedLabels[k]) : Cp1252ToUtf8(quiz.labels[k]);
      const std::string title = "Question " + number + " (" + label + ")";
      WriteQuestion(title, text.empty() ? title : text + " (" + label + ")", answers[k], k == 0 ? extra : "",
                    k == 0 ? extra2 : "", &out);
    }
  }
  return out;
}
