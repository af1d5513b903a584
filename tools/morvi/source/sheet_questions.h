// Questions from a spreadsheet saved as CSV (csv_reader.h): one question
// per row after the header row, whose cells name the columns (quiz_keys.h),
// in any order. Messages point at the cell, by its row and column.
#pragma once
#include "source/source_formats.h"

void ReadSheetQuestions(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz);
