// Questions from a spreadsheet saved as CSV (csv_reader.h), or from the
// first sheet of a workbook (office_sheets.h): one question
// per row after the header row, whose cells name the columns (quiz_keys.h),
// in any order. Messages point at the cell, by its row and column.
#pragma once
#include "source/source_formats.h"

void ReadSheetQuestions(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz);

// Whether the first row of bytes, read as a spreadsheet, names a column
// of questions: what tells a spreadsheet saved as .txt from other files.
bool SheetNamesColumns(std::string_view bytes);
