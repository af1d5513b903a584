/*
 * Ties the settings form to the key tables: the values a kChoice setting offers with their labels,
 * a label for each question column, and each column's text limit. Static asserts keep each
 * parallel table as long as the one it follows, so a mode, question type or key added without its
 * label stops the build.
 */
#include "source/quiz_settings.h"

#include <iterator>

#include "source/quiz_keys.h"

namespace {

// Said in the order of kQuizModeNames, which names them.
constexpr Msg kModeLabels[] = {Msg::kModeTextLabel, Msg::kModePictureLabel, Msg::kModeAudioLabel,
                               Msg::kModeVideoLabel};
static_assert(std::size(kModeLabels) == std::size(kQuizModeNames));

// Takes its values from kQuizModeNames so they are spelled once; entry i pairs with
// kModeLabels[i].
const SettingChoice kModeChoices[] = {
    {kQuizModeNames[0].name, kModeLabels[0]},
    {kQuizModeNames[1].name, kModeLabels[1]},
    {kQuizModeNames[2].name, kModeLabels[2]},
    {kQuizModeNames[3].name, kModeLabels[3]},
};

// By the value of QuestionType, from kPlain to kShownThenAllAtEnd.
const SettingChoice kQuestionTypeChoices[] = {
    {"0", Msg::kQuestionTypePlain},        {"1", Msg::kQuestionTypeRevealPicture},
    {"2", Msg::kQuestionTypeRevealText},   {"3", Msg::kQuestionTypeRevealBoth},
    {"4", Msg::kQuestionTypeAllAtEnd},     {"5", Msg::kQuestionTypeWordCount},
    {"6", Msg::kQuestionTypeHiddenTexts},  {"7", Msg::kQuestionTypeWordCountThenText},
    {"8", Msg::kQuestionTypeShownThenAll},
};
// There is one choice per QuestionType value from 0 to kShownThenAllAtEnd, written as that number.
static_assert(std::size(kQuestionTypeChoices) == static_cast<size_t>(QuestionType::kShownThenAllAtEnd) + 1);

struct ColumnLabel {
  std::string_view key;
  Msg label;
};

// Entries are matched by key name, not by position in kQuestionKeys.
constexpr ColumnLabel kColumnLabels[] = {
    {"text", Msg::kColumnText},
    {"answer", Msg::kColumnAnswer},
    {"second_answer", Msg::kColumnSecondAnswer},
    {"extra", Msg::kColumnExtra},
    {"extra2", Msg::kColumnExtra2},
    {"picture", Msg::kColumnPicture},
    {"reveal_picture", Msg::kColumnRevealPicture},
    {"clip", Msg::kColumnClip},
};
static_assert(std::size(kColumnLabels) == std::size(kQuestionKeys));

}  // namespace

size_t ColumnLimit(const QuestionKey& key) {
  // File columns get no character limit.
  if (key.file) return 0;
  return IsAnswerKey(key) ? kTypableAnswerMax : kSourceTextMax;
}

Msg LabelOfColumn(std::string_view key) {
  for (const ColumnLabel& column : kColumnLabels) {
    if (column.key == key) return column.label;
  }
  // kCount serves as the "no such column" value.
  return Msg::kCount;
}

SettingChoices ChoicesOf(std::string_view key) {
  if (key == "mode") return {kModeChoices, std::size(kModeChoices)};
  if (key == "question_type") return {kQuestionTypeChoices, std::size(kQuestionTypeChoices)};
  // Any key other than mode or question_type, such as "title", gets no choices.
  return {nullptr, 0};
}
