// What "morvi check" finds in a quiz source, and "morvi build" before it
// builds: errors stop a build (the reader's refusals, media files that are
// missing or unreadable, answers no field can hold); warnings are what would
// judge a player wrong or mislead them. Each problem comes with the line and
// column of its key, or the row and column of its spreadsheet cell.
#pragma once
#include <string>
#include <vector>

#include "source/quiz_source.h"

// The problems of a quiz read without error (a quiz without questions is
// one). Reads only the head of each picture, clip and icon file it names.
std::vector<Diagnostic> CheckQuizSource(const QuizSource& quiz);

// Reads the source at path into quiz and checks it: the reader's refusals
// and warnings with CheckQuizSource's findings, in file order. After a
// refusal what was read is checked all the same, but for what the reader
// refused already (its key or cell) and the quiz as a whole.
std::vector<Diagnostic> ReadAndCheckQuizSource(const std::string& path, QuizSource* quiz);

bool HasError(const std::vector<Diagnostic>& diagnostics);
