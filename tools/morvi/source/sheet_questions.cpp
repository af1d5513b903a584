#include "source/sheet_questions.h"

#include <cctype>

#include "base/files.h"
#include "messages/messages.h"
#include "source/csv_reader.h"
#include "source/office_sheets.h"
#include "source/quiz_keys.h"

namespace {

// A header cell's text as a column name: blanks at either end dropped, in
// lower case.
std::string ColumnName(const std::string& cell) {
  std::string name = cell;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

bool SheetNamesColumns(std::string_view bytes) {
  CsvTable sheet;
  CsvError unused;
  if (!ParseSheet(bytes, &sheet, &unused) || sheet.rows.empty()) return false;
  for (const CsvCell& cell : sheet.rows[0]) {
    if (FindQuestionColumn(ColumnName(cell.text)) != nullptr) return true;
  }
  return false;
}

void ReadSheetQuestions(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz) {
  const std::string& path = file.path;
  CsvTable sheet;
  CsvError csvError;
  if (!ParseSheet(file.bytes, &sheet, &csvError)) {
    refusals.Fail({path, csvError.row, csvError.column}, Say(Msg::kSpreadsheet), csvError.why);
    return;
  }
  if (sheet.rows.empty()) {
    refusals.Fail({path, 0, 0}, Say(Msg::kSpreadsheet), Say(Msg::kSheetEmpty));
    return;
  }
  std::vector<const QuestionKey*> keys;  // by column; null for a column of no known name
  std::vector<std::string> names;        // by column: its key's name, or as written (lower case)
  std::string unknown;
  SourceSpot firstUnknown;
  for (const CsvCell& cell : sheet.rows[0]) {
    std::string name = ColumnName(cell.text);
    const QuestionKey* key = FindQuestionColumn(name);
    if (key != nullptr) name = key->name;
    if (!name.empty() && key == nullptr) {
      if (unknown.empty()) firstUnknown = {path, cell.row, cell.column};
      unknown += (unknown.empty() ? "\"" : Say(Msg::kListSeparator) + "\"") + cell.text + "\"";
    }
    for (const std::string& seen : names) {
      if (!name.empty() && seen == name) {
        refusals.Fail({path, cell.row, cell.column}, Say(Msg::kSpreadsheet),
                      Say(Msg::kColumnTwice, {{"value", cell.text}}));
        return;
      }
    }
    keys.push_back(key);
    names.push_back(name);
  }
  if (!unknown.empty()) {
    refusals.Fail(
        firstUnknown, Say(Msg::kSpreadsheet),
        Say(Msg::kUnknownColumns,
            {{"value", unknown}, {"english", QuestionColumnNames()}, {"french", FrenchColumnNames()}}));
    return;
  }
  // Too many rows are refused, and every row read all the same: its own
  // problems show at once.
  if (sheet.rows.size() - 1 > kSourceMaxQuestions) {
    refusals.Fail(
        {path, sheet.rows[kSourceMaxQuestions + 1][0].row, 1}, Say(Msg::kSpreadsheet),
        Say(Msg::kTooManyQuestions, {{"value", sheet.rows.size() - 1}, {"limit", kSourceMaxQuestions}}));
  }
  for (size_t r = 1; r < sheet.rows.size(); ++r) {
    const int number = static_cast<int>(r);
    QuizQuestion question;
    question.spot = {path, sheet.rows[r][0].row, 1};
    for (const CsvCell& cell : sheet.rows[r]) {
      const size_t column = static_cast<size_t>(cell.column) - 1;
      const SourceSpot spot{path, cell.row, cell.column};
      if (column >= keys.size() || keys[column] == nullptr) {
        if (!cell.text.empty()) refusals.Fail(spot, Say(Msg::kSpreadsheet), Say(Msg::kCellOutsideColumns));
        continue;
      }
      const QuestionKey& key = *keys[column];
      if (cell.text.empty() && !IsAnswerKey(key)) continue;
      question.spots[std::string(key.name)] = spot;
      std::string* field = &(question.*key.field);
      if (key.file) {
        *field = Utf8Of(file.mediaFolder / PathOf(cell.text));
      } else {
        refusals.Convert(cell.text, spot, SourceRefusals::Where(key.column, number), kSourceTextMax, field,
                         true);
      }
    }
    CheckQuestion(refusals, *quiz, question, number);
    quiz->questions.push_back(std::move(question));
  }
}
