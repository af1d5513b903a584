// The names a quiz source is written with, each spelled once here: the keys
// of a question (of [[question]] tables, and the columns of a spreadsheet)
// and the quiz modes. Readers, writers and messages all take them from here.
#pragma once
#include <string>
#include <string_view>

#include "package/quiz.h"
#include "source/quiz_source.h"

struct QuestionKey {
  std::string_view name;             // in [[question]] tables
  std::string_view column;           // the spreadsheet's column (the key's name is taken as well)
  std::string QuizQuestion::*field;  // where it is read to
  bool file;                         // a file name, kept as written; else a text
};

// In the order a spreadsheet's columns are suggested and a source is written.
inline constexpr QuestionKey kQuestionKeys[] = {
    {"text", "question", &QuizQuestion::text, false},
    {"answer", "answer", &QuizQuestion::answer, false},
    {"second_answer", "second_answer", &QuizQuestion::secondAnswer, false},
    {"extra", "extra", &QuizQuestion::extra, false},
    {"extra2", "extra2", &QuizQuestion::extra2, false},
    {"picture", "picture", &QuizQuestion::picture, true},
    {"reveal_picture", "reveal_picture", &QuizQuestion::revealPicture, true},
    {"clip", "clip", &QuizQuestion::clip, true},
};

// The French names a spreadsheet's columns may have beside the English ones,
// and the key each names, in the order they are suggested.
struct FrenchColumn {
  std::string_view column;
  std::string_view key;
};

inline constexpr FrenchColumn kFrenchColumns[] = {
    {"question", "text"},          {"réponse", "answer"},      {"deuxième réponse", "second_answer"},
    {"texte en plus", "extra"},    {"texte en plus 2", "extra2"}, {"image", "picture"},
    {"image révélée", "reveal_picture"}, {"son", "clip"},      {"vidéo", "clip"},
};

// The key of that name, or null.
const QuestionKey* FindQuestionKey(std::string_view name);
// The key a spreadsheet column names (UTF-8), by its column name, its key's
// name or its French name, whatever its capitals and accents, an
// underscore taken as a blank, blanks at either end left out; null for
// none.
const QuestionKey* FindQuestionColumn(std::string_view column);
// The answers a question is judged by: given even when empty.
bool IsAnswerKey(const QuestionKey& key);
// "question, answer, ..., clip": every column a spreadsheet may have.
std::string QuestionColumnNames();
// "question, réponse, ..., vidéo": their French names.
std::string FrenchColumnNames();

struct QuizModeName {
  std::string_view name;
  QuizMode mode;
};

inline constexpr QuizModeName kQuizModeNames[] = {
    {"text", QuizMode::kText},
    {"picture", QuizMode::kPicture},
    {"audio", QuizMode::kAudio},
    {"video", QuizMode::kVideo},
};

// "text" for the text mode and for any mode not named.
std::string_view NameOfMode(QuizMode mode);
bool ModeOfName(std::string_view name, QuizMode* mode);
// "\"text\", \"picture\", \"audio\" or \"video\"", for messages.
std::string QuizModeChoices();

// The two sides of a flash card: Quizlet's term and definition, Anki's
// front and back. The side the player types is the answer, the other one
// the question (answer_side in a quiz source, --answer-side).
enum class CardSide { kTerm, kDefinition };

struct CardSideName {
  std::string_view name;
  CardSide side;
};

inline constexpr CardSideName kCardSideNames[] = {
    {"term", CardSide::kTerm},
    {"definition", CardSide::kDefinition},
};

bool CardSideOfName(std::string_view name, CardSide* side);
// "\"term\" or \"definition\"", for messages.
std::string CardSideChoices();
