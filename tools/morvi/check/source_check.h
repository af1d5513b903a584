// What "morvi check" finds in a quiz source, and "morvi build" before it
// builds: errors stop a build (the reader's refusals, media files that are
// missing or unreadable, answers no field can hold); warnings are what would
// judge a player wrong or mislead them. Each problem comes with the line and
// column of its key, or the row and column of its spreadsheet cell.
#pragma once
#include <string>
#include <vector>

#include "source/quiz_source.h"

// The problems of a quiz read without error. Reads only the head of each
// clip and icon file it names, and the head and last bytes of each picture
// (the whole file when they do not show it whole: see PictureEndsWhole).
std::vector<Diagnostic> CheckQuizSource(const QuizSource& quiz);

// Reads the source at path into quiz and checks it: the reader's refusal,
// or CheckQuizSource's findings.
std::vector<Diagnostic> ReadAndCheckQuizSource(const std::string& path, QuizSource* quiz);

bool HasError(const std::vector<Diagnostic>& diagnostics);
