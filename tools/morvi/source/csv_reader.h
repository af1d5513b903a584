// Spreadsheets saved as CSV, as LibreOffice Calc and Excel write them: the
// separator a comma, a semicolon (French Excel) or a tab (Excel's text
// formats), chosen by the header row; UTF-8 with or without its byte order mark, or Windows-1252 (a file
// that is not valid UTF-8 is read as Windows-1252); fields in double quotes
// may hold separators, doubled quotes and line breaks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct CsvCell {
  std::string text;  // UTF-8; a line break inside a quoted field is "\n"
  int row = 0;       // the spreadsheet's row, from 1 (the header row)
  int column = 0;    // from 1
};

struct CsvTable {
  char separator = ',';
  std::vector<std::vector<CsvCell>> rows;  // rows with no text at all left out
};

struct CsvError {
  int row = 0;
  int column = 0;
  std::string why;
};

// False when a quoted field is not closed, or text follows its closing
// quote.
bool ParseCsv(std::string_view bytes, CsvTable* table, CsvError* error);
