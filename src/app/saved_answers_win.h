// The saved answers file: one CR LF line per answer field of the page, in
// the current folder, named after the executable with "txt" for the last
// three characters of its name (quiz.exe saves to quiz.txt). The session
// holds the lines (quiz_session.h); this file only reads and writes them.
#pragma once
#include <windows.h>

#include "checking/quiz_session.h"

// The file's name (no folder) into a buffer of MAX_PATH bytes.
void SavedAnswersPath(char* path);

// Writes what the session holds for every answer field. The new content
// goes to a temporary file beside the old one, which it replaces only once
// every byte is written: a failed save leaves the previous file as it was.
// A session with no field made (a quiz that failed to load) writes
// nothing, so it never wipes saved answers. Reports nothing.
void SaveAnswers(const QuizSession& session);

// Gives the session the lines of the file. A file that is missing or
// cannot be mapped gives empty lines throughout.
void RestoreSavedAnswers(QuizSession& session);
