#include "source/quiz_keys.h"

#include "messages/messages.h"

const QuestionKey* FindQuestionKey(std::string_view name) {
  for (const QuestionKey& key : kQuestionKeys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

const QuestionKey* FindQuestionColumn(std::string_view column) {
  for (const QuestionKey& key : kQuestionKeys) {
    if (key.column == column) return &key;
  }
  return FindQuestionKey(column);
}

bool IsAnswerKey(const QuestionKey& key) {
  return key.field == &QuizQuestion::answer || key.field == &QuizQuestion::secondAnswer;
}

std::string QuestionColumnNames() {
  std::string names;
  for (const QuestionKey& key : kQuestionKeys) names += (names.empty() ? "" : ", ") + std::string(key.column);
  return names;
}

std::string_view NameOfMode(QuizMode mode) {
  for (const QuizModeName& known : kQuizModeNames) {
    if (known.mode == mode) return known.name;
  }
  return kQuizModeNames[0].name;
}

bool ModeOfName(std::string_view name, QuizMode* mode) {
  for (const QuizModeName& known : kQuizModeNames) {
    if (known.name == name) {
      *mode = known.mode;
      return true;
    }
  }
  return false;
}

std::string QuizModeChoices() {
  std::string choices;
  const size_t count = std::size(kQuizModeNames);
  for (size_t i = 0; i < count; ++i) {
    const std::string quoted = "\"" + std::string(kQuizModeNames[i].name) + "\"";
    if (i == 0) {
      choices = quoted;
    } else if (i + 1 == count) {
      choices = Say(Msg::kListLastOr, {{"first", choices}, {"last", quoted}});
    } else {
      choices += Say(Msg::kListSeparator) + quoted;
    }
  }
  return choices;
}

bool CardSideOfName(std::string_view name, CardSide* side) {
  for (const CardSideName& known : kCardSideNames) {
    if (known.name == name) {
      *side = known.side;
      return true;
    }
  }
  return false;
}

std::string CardSideChoices() {
  return Say(Msg::kListLastOr, {{"first", "\"" + std::string(kCardSideNames[0].name) + "\""},
                                {"last", "\"" + std::string(kCardSideNames[1].name) + "\""}});
}
