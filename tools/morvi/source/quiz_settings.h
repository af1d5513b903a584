// The quiz's own settings (the keys of a quiz.toml before its questions)
// as a form shows them: each key with its French words, the kind of value
// it takes and its limit, spelled once here for every screen that asks for
// them (the studio's table, through "morvi new --describe"). The readers
// judge the values (toml_source.cpp); this only says what to ask.
#pragma once
#include <cstddef>
#include <string_view>

#include "messages/messages.h"
#include "package/quiz.h"
#include "source/quiz_keys.h"
#include "source/quiz_source.h"

enum class SettingKind {
  kText,    // one text of at most limit characters
  kChoice,  // one of a list of named values (a mode, a question type)
  kNumber,  // a whole number from low to high
  kTexts,   // a list of texts of at most limit characters each
  kColour,  // [red, green, blue]
};

struct QuizSetting {
  std::string_view key;
  Msg label;  // the key in plain words
  Msg help;   // what it is for; "{limit}" is its limit
  SettingKind kind;
  size_t limit;  // characters of a text; the highest number
  size_t low;    // the lowest number; for a list of texts, how many it must hold (0: any)
};

// In the order morvi new writes them.
inline constexpr QuizSetting kQuizSettings[] = {
    {"title", Msg::kSettingTitle, Msg::kSettingTitleHelp, SettingKind::kText, kSourceTextMax, 0},
    {"author", Msg::kSettingAuthor, Msg::kSettingAuthorHelp, SettingKind::kText, kSourceTextMax, 0},
    {"description", Msg::kSettingDescription, Msg::kSettingDescriptionHelp, SettingKind::kText,
     kSourceTextMax, 0},
    {"link", Msg::kSettingLink, Msg::kSettingLinkHelp, SettingKind::kText, kSourceLinkMax, 0},
    {"credits", Msg::kSettingCredits, Msg::kSettingCreditsHelp, SettingKind::kText, kSourceCreditsMax, 0},
    {"mode", Msg::kSettingMode, Msg::kSettingModeHelp, SettingKind::kChoice, 0, 0},
    {"answers_per_question", Msg::kSettingPerQuestion, Msg::kSettingPerQuestionHelp, SettingKind::kNumber,
     kMaxAnswersPerQuestion, 1},
    {"labels", Msg::kSettingLabels, Msg::kSettingLabelsHelp, SettingKind::kTexts, kSourceTextMax,
     kMaxAnswersPerQuestion},
    {"question_type", Msg::kSettingQuestionType, Msg::kSettingQuestionTypeHelp, SettingKind::kChoice, 0, 0},
    {"page_colour", Msg::kSettingPageColour, Msg::kSettingPageColourHelp, SettingKind::kColour, 0, 0},
    {"rewards", Msg::kSettingRewards, Msg::kSettingRewardsHelp, SettingKind::kTexts, kSourceTextMax, 0},
};

// One of a choice's values, as written in quiz.toml and as said.
struct SettingChoice {
  std::string_view value;
  Msg label;
};

// The choices of a kChoice setting, in order (none for another key).
struct SettingChoices {
  const SettingChoice* first;
  size_t count;
};
SettingChoices ChoicesOf(std::string_view key);

// The characters a question's text column holds at most: an answer's, what
// its field takes; another text's, what the package stores. 0 for a file.
size_t ColumnLimit(const QuestionKey& key);

// A question's column in plain words, by its key's name (quiz_keys.h);
// kCount for none.
Msg LabelOfColumn(std::string_view key);
