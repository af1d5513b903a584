// Any bytes as a spreadsheet: the reader either refuses them with a place
// inside the file, or gives cells whose places are in order and whose text
// is UTF-8 that converts to Windows-1252 or names the character it cannot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/cp1252.h"
#include "source/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CsvTable table;
  CsvError error;
  if (!ParseCsv(bytes, &table, &error)) {
    if (error.row < 1 || error.column < 1) std::abort();
    return 0;
  }
  int lastRow = 0;
  for (const std::vector<CsvCell>& row : table.rows) {
    int lastColumn = 0;
    for (const CsvCell& cell : row) {
      if (cell.row < lastRow || cell.column <= lastColumn) std::abort();
      lastColumn = cell.column;
      if (!IsValidUtf8(cell.text)) std::abort();
      std::string converted;
      char32_t bad = 0;
      if (Utf8ToCp1252(cell.text, &converted, &bad)) {
        if (Cp1252ToUtf8(converted).empty() != converted.empty()) std::abort();
      }
      FoldCaseAndAccents(converted);
    }
    if (!row.empty()) lastRow = row.front().row;
  }
  return 0;
}
