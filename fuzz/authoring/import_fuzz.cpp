// Any bytes as another program's file of questions, read as GIFT and as
// flash cards: every message points into the file; what is read fits a
// quiz; and GIFT written from what was read reads back into the same
// questions (a question with no text gets its title as text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "source/card_questions.h"
#include "source/gift_questions.h"
#include "source/gift_writer.h"

namespace {

// Reads bytes with reader; false when it refused them.
bool ReadWith(QuestionReader reader, const std::string& bytes, QuizSource* quiz,
              std::vector<Diagnostic>* messages) {
  QuestionFile file;
  file.path = "f";
  file.bytes = bytes;
  messages->clear();
  SourceRefusals refusals(messages);
  reader(file, refusals, quiz);
  return !refusals.Refused();
}

void ExpectSpotsInside(const std::vector<Diagnostic>& messages, const std::string& bytes) {
  int lines = 1;
  for (char c : bytes) lines += c == '\n' || c == '\r';
  for (const Diagnostic& d : messages) {
    if (d.spot.file != "f" || d.spot.line < 0 || d.spot.line > lines) std::abort();
    if ((d.spot.line == 0) != (d.spot.column == 0) || d.spot.column < 0) std::abort();
  }
}

void ExpectAQuiz(const QuizSource& quiz) {
  if (quiz.questions.size() > kSourceMaxQuestions) std::abort();
  for (const QuizQuestion& q : quiz.questions) {
    if (q.spots.count("answer") == 0) std::abort();
    for (const std::string* text : {&q.text, &q.answer, &q.extra, &q.extra2}) {
      if (text->size() > kSourceTextMax || text->find('|') != std::string::npos) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (QuestionReader reader : {ReadGiftQuestions, ReadCardQuestions}) {
    QuizSource quiz;
    std::vector<Diagnostic> messages;
    const bool read = ReadWith(reader, bytes, &quiz, &messages);
    ExpectSpotsInside(messages, bytes);
    if (!read) continue;
    ExpectAQuiz(quiz);
    if (reader != ReadGiftQuestions) continue;
    std::vector<std::string> warnings;
    const std::string gift = QuizGift(quiz, &warnings);
    if (!warnings.empty()) continue;  // what Moodle would read otherwise
    QuizSource again;
    if (!ReadWith(ReadGiftQuestions, gift, &again, &messages) || !messages.empty()) std::abort();
    if (again.questions.size() != quiz.questions.size()) std::abort();
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
      const QuizQuestion &before = quiz.questions[i], &after = again.questions[i];
      const std::string title = "Question " + std::to_string(i + 1);
      if (after.text != (before.text.empty() ? title : before.text) || after.answer != before.answer ||
          after.extra != before.extra || after.extra2 != before.extra2) {
        std::abort();
      }
    }
  }
  return 0;
}
