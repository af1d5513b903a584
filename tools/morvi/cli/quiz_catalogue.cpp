// "morvi new --describe": what a quiz is made of, as a form asks for it.
// The studio builds its table from this, so that its labels, limits, key
// and column names are morvi's own.
#include <iostream>
#include <string>

#include "cli/authoring.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "messages/messages.h"
#include "source/new_quiz.h"
#include "source/quiz_keys.h"
#include "source/quiz_settings.h"
#include "source/quiz_source.h"

namespace {

// The spreadsheet a typed table becomes, named from the quiz source.
constexpr char kTypedQuestionsFile[] = "questions.csv";
// The description a new quiz starts with.
constexpr char kStarterDescription[] = "Trouvez les bonnes réponses !";

// Maps a setting kind to the name the studio reads; the switch covers each kind, so the trailing
// "text" is reached only by a value outside the enumeration.
const char* KindName(SettingKind kind) {
  switch (kind) {
    case SettingKind::kText: return "text";
    case SettingKind::kChoice: return "choice";
    case SettingKind::kNumber: return "number";
    case SettingKind::kTexts: return "texts";
    case SettingKind::kColour: return "colour";
  }
  return "text";
}

// A setting's value in a new quiz, as morvi new writes it.
void WriteStart(JsonWriter& json, const QuizSetting& setting) {
  // Keys are checked before kinds, so title, author and description get their fixed starting texts
  // whatever kind they are, and every other setting starts from its kind.
  json.Key("start");
  if (setting.key == "title") {
    json.String(kPlaceholderTitle);
  } else if (setting.key == "author") {
    json.String(kPlaceholderAuthor);
  } else if (setting.key == "description") {
    json.String(kStarterDescription);
  } else if (setting.kind == SettingKind::kChoice) {
    // A choice setting starts at its first listed choice, so each choice setting needs at least
    // one choice.
    json.String(ChoicesOf(setting.key).first[0].value);
  } else if (setting.kind == SettingKind::kNumber) {
    // A number starts at its lowest allowed value.
    json.Number(static_cast<long long>(setting.low));
  } else if (setting.kind == SettingKind::kColour) {
    json.BeginArray();
    for (const uint8_t channel : kDefaultPageColour) json.Number(channel);
    json.EndArray();
  } else if (setting.kind == SettingKind::kTexts) {
    json.BeginArray().EndArray();
  } else {
    json.String("");
  }
}

// Writes one setting as an object; its help is formatted with the setting's limit filled in, and
// the start value is written last.
void WriteSetting(JsonWriter& json, const QuizSetting& setting) {
  json.BeginObject();
  json.Key("key").String(setting.key);
  json.Key("label").String(Say(setting.label));
  json.Key("help").String(Say(setting.help, {{"limit", setting.limit}}));
  json.Key("kind").String(KindName(setting.kind));
  // Zero means unset here, so a limit or low of 0 is left out rather than written as 0.
  if (setting.limit != 0) json.Key("limit").Number(static_cast<long long>(setting.limit));
  if (setting.low != 0) json.Key("low").Number(static_cast<long long>(setting.low));
  // Choices are looked up by key, not by kind; a key with none gets no choices array.
  const SettingChoices choices = ChoicesOf(setting.key);
  if (choices.count != 0) {
    json.Key("choices").BeginArray();
    for (size_t i = 0; i < choices.count; ++i) {
      json.BeginObject();
      json.Key("value").String(choices.first[i].value);
      json.Key("label").String(Say(choices.first[i].label));
      json.EndObject();
    }
    json.EndArray();
  }
  WriteStart(json, setting);
  json.EndObject();
}

// The column a key is written under: its first French name.
std::string_view FrenchColumnOf(std::string_view key) {
  // Scans in table order and returns the column of the first row for the key; a key with no row is
  // its own column name.
  for (const FrenchColumn& french : kFrenchColumns) {
    if (french.key == key) return french.column;
  }
  return key;
}

void WriteColumn(JsonWriter& json, const QuestionKey& key) {
  json.BeginObject();
  json.Key("key").String(key.name);
  json.Key("column").String(FrenchColumnOf(key.name));
  json.Key("label").String(Say(LabelOfColumn(key.name)));
  // File keys are "file" whatever IsAnswerKey says of them; every other key is "answer" or "text".
  json.Key("kind").String(key.file ? "file" : IsAnswerKey(key) ? "answer" : "text");
  // Only typed columns get a character limit and the help text that states it.
  if (!key.file) {
    const size_t limit = ColumnLimit(key);
    json.Key("limit").Number(static_cast<long long>(limit));
    json.Key("help").String(Say(Msg::kCharactersAtMost, {{"limit", limit}}));
  }
  json.EndObject();
}

}  // namespace

// Writes one JSON object, holding the source name, the settings in table order, then the questions
// table with its spreadsheet name, question limit and columns, as a single line on standard
// output; always returns 0.
int DescribeNewQuiz() {
  JsonWriter json;
  json.BeginObject();
  json.Key("source").String(kSourceName);
  json.Key("settings").BeginArray();
  for (const QuizSetting& setting : kQuizSettings) WriteSetting(json, setting);
  json.EndArray();
  json.Key("questions").BeginObject();
  json.Key("key").String("questions");
  json.Key("file").String(kTypedQuestionsFile);
  json.Key("limit").Number(static_cast<long long>(kSourceMaxQuestions));
  json.Key("help").String(Say(Msg::kQuestionsAtMost, {{"limit", kSourceMaxQuestions}}));
  json.Key("columns").BeginArray();
  for (const QuestionKey& key : kQuestionKeys) WriteColumn(json, key);
  json.EndArray();
  json.EndObject();
  json.EndObject();
  std::cout << json.Text() << "\n";
  return 0;
}
