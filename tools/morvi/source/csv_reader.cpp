/*
 * Splits CSV bytes into rows of cells, each cell tagged with its row and column from 1. ParseCsv
 * drops a UTF-8 byte-order mark and turns text that is not valid UTF-8 from Windows-1252 into
 * UTF-8. It then picks the separator from the header line and walks the text once, with endCell
 * and endRow sharing the current cell, row and row number. Rows whose cells are all empty are left
 * out.
 */
#include "source/csv_reader.h"

#include "base/cp1252.h"
#include "messages/messages.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The separator of the file: the one of ',' and ';' the header row (its
// first line, outside quotes) holds more of; a comma when neither.
char DetectSeparator(std::string_view text) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  // Tabs: Excel's "Unicode text" and "Text (tab delimited)".
  if (tabs > commas && tabs > semicolons) return '\t';
  // For example, the header "a;b;c,d" holds 2 semicolons to 1 comma, so ';' wins; a tie goes to
  // the comma.
  return semicolons > commas ? ';' : ',';
}

bool HasText(const std::vector<CsvCell>& row) {
  for (const CsvCell& cell : row) {
    if (!cell.text.empty()) return true;
  }
  return false;
}

}  // namespace

bool ParseCsv(std::string_view bytes, CsvTable* table, CsvError* error) {
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
  table->separator = DetectSeparator(text);
  table->rows.clear();

  std::vector<CsvCell> row;
  CsvCell cell;
  int rowNumber = 1;
  auto endCell = [&] {
    cell.row = rowNumber;
    cell.column = static_cast<int>(row.size()) + 1;
    row.push_back(std::move(cell));
    cell = CsvCell{};
  };
  auto endRow = [&] {
    endCell();
    // rowNumber counts records, not lines: a line break inside quotes does not advance it, and a
    // skipped empty row still does.
    if (HasText(row)) table->rows.push_back(std::move(row));
    row.clear();
    ++rowNumber;
  };
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A quote opens a quoted field only at a cell's start; anywhere else it is kept as text.
    if (c == '"' && cell.text.empty()) {
      // A quoted field: up to the quote that is not doubled.
      const int startColumn = static_cast<int>(row.size()) + 1;
      ++i;
      for (;;) {
        if (i >= text.size()) {
          *error = {rowNumber, startColumn, Say(Msg::kCsvQuoteNotClosed)};
          return false;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cell.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // CR LF and a lone CR inside quotes both become one line feed.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // a line break kept as "\n"
        cell.text += text[i] == '\r' ? '\n' : text[i];
        ++i;
      }
      if (i < text.size() && text[i] != table->separator && text[i] != '\n' && text[i] != '\r') {
        *error = {rowNumber, startColumn, Say(Msg::kCsvTextAfterQuote)};
        return false;
      }
      // The separator or line break after the closing quote is left for the next pass to end the
      // cell or row.
      continue;
    }
    if (c == table->separator) {
      endCell();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else {
      cell.text += c;
    }
    ++i;
  }
  // This closes a last record that has no line break after it; after a trailing break both are
  // empty, so nothing is added.
  if (!cell.text.empty() || !row.empty()) endRow();
  return true;
}
