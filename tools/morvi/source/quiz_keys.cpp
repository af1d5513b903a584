/*
 * Looks up the question keys, French column names, quiz modes and card sides of quiz_keys.h by a
 * linear search of their constant tables, and builds the lists of their names that messages quote.
 * Column lookup brings both the given name and each table entry to one compared form, so "Réponse"
 * and " second__Answer" find their keys.
 */
#include "source/quiz_keys.h"

#include "base/cp1252.h"
#include "messages/messages.h"

const QuestionKey* FindQuestionKey(std::string_view name) {
  for (const QuestionKey& key : kQuestionKeys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

namespace {

// A column's name as names are compared: case and accents folded, each run
// of blanks and underscores one blank, none at either end. Empty for a name
// with a character Windows-1252 lacks, which names no column.
std::string ComparedColumn(std::string_view utf8) {
  std::string bytes;
  char32_t unused = 0;
  // A name holding a character Windows-1252 lacks cannot be converted; the character it stopped at
  // is not needed here.
  if (!Utf8ToCp1252(utf8, &bytes, &unused)) return {};
  std::string compared;
  for (const char c : FoldCaseAndAccents(bytes)) {
    // 0xA0 is the Windows-1252 no-break space, tested after conversion because the bytes are now
    // Windows-1252.
    const bool blank = c == ' ' || c == '_' || c == '\t' || c == '\xA0';
    if (!blank) {
      compared += c;
    } else if (!compared.empty() && compared.back() != ' ') {
      compared += ' ';
    }
  }
  if (!compared.empty() && compared.back() == ' ') compared.pop_back();
  return compared;
}

}  // namespace

const QuestionKey* FindQuestionColumn(std::string_view column) {
  const std::string compared = ComparedColumn(column);
  // An unconvertible or all-blank header matches no key.
  if (compared.empty()) return nullptr;
  for (const QuestionKey& key : kQuestionKeys) {
    // English names are tried before French ones. Each table entry is recomputed on every call.
    if (ComparedColumn(key.column) == compared || ComparedColumn(key.name) == compared) return &key;
  }
  // "question" is also an English column and is already found above. Both "son" and "vidéo" lead
  // to clip.
  for (const FrenchColumn& french : kFrenchColumns) {
    if (ComparedColumn(french.column) == compared) return FindQuestionKey(french.key);
  }
  return nullptr;
}

bool IsAnswerKey(const QuestionKey& key) {
  return key.field == &QuizQuestion::answer || key.field == &QuizQuestion::secondAnswer;
}

std::string QuestionColumnNames() {
  std::string names;
  for (const QuestionKey& key : kQuestionKeys) names += (names.empty() ? "" : ", ") + std::string(key.column);
  return names;
}

std::string FrenchColumnNames() {
  std::string names;
  for (const FrenchColumn& french : kFrenchColumns) {
    // Unlike the English list's fixed ", ", the separator comes from the messages.
    names += (names.empty() ? "" : Say(Msg::kListSeparator)) + std::string(french.column);
  }
  return names;
}

std::string_view NameOfMode(QuizMode mode) {
  for (const QuizModeName& known : kQuizModeNames) {
    if (known.mode == mode) return known.name;
  }
  // Falls back to the first entry, "text".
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
      // The last name joins the rest with the message's "or": "text", then "picture" and "audio"
      // added by separator, then "video" wrapped with the text so far. With a single mode only its
      // quoted name is returned.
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
  // Reads exactly the two entries of kCardSideNames.
  return Say(Msg::kListLastOr, {{"first", "\"" + std::string(kCardSideNames[0].name) + "\""},
                                {"last", "\"" + std::string(kCardSideNames[1].name) + "\""}});
}
