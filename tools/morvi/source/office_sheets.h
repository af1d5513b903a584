// The first sheet of an Excel workbook (.xlsx) or an OpenDocument
// spreadsheet (.ods) read into the rows of cells a spreadsheet saved as CSV
// gives (csv_reader.h), so that questions are read from either alike:
// each cell's text as the sheet shows it, its row and column the sheet's
// own (empty rows and cells still count), rows with no text left out, and
// the cells of a row given from column 1 on without gaps.
#pragma once
#include <string_view>

#include "source/csv_reader.h"

// Beyond this many cells (gaps between filled cells of a row counted) a
// sheet is refused: a table of questions holds a few thousand.
constexpr size_t kSheetMaxCells = size_t{1} << 20;
// Beyond this many bytes of text in all its cells, likewise.
constexpr size_t kSheetMaxText = size_t{64} << 20;
// What one part of a workbook (a sheet, its shared strings) may inflate to.
constexpr size_t kSheetPartLimit = size_t{32} << 20;

// Reads a workbook's first sheet. False with error's why when the file is
// damaged or not what it should be (row and column 0: the file as a whole).
bool ReadXlsxSheet(std::string_view bytes, CsvTable* table, CsvError* error);
bool ReadOdsSheet(std::string_view bytes, CsvTable* table, CsvError* error);

// Bytes of any spreadsheet morvi reads: an .xlsx or an .ods workbook by its
// content, else CSV (ParseCsv).
bool ParseSheet(std::string_view bytes, CsvTable* table, CsvError* error);

// A number as the text of an .xlsx cell holds it ("0.1", "1.5E-3") as a
// cell in the General format shows it in French: at most 15 significant
// digits, a decimal comma, an exponent from 1E+15 on and below 0,0001. Text
// that is not a number is returned as it is.
std::string SheetNumberText(std::string_view stored);
