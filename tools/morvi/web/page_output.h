// The quiz page: one HTML file that plays the quiz in a browser. It holds
// the page template this program carries (HTML, style, script and the
// player's pure core in WebAssembly), the quiz package exactly as a quiz
// executable carries it (enciphered: no accepted answer is readable in the
// page's source), and its pictures and clips, all inline; it asks nothing
// of any server.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/made_quiz.h"
#include "source/quiz_source.h"

// The page of a quiz source already read and checked: deterministic, the
// same source and files give the same bytes. Clips browsers do not play
// are refused, naming the question and the file.
bool BuildQuizPage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* page,
                   std::string* error);
// The page of a quiz read back from what morvi made (an executable): the
// same bytes as the page built from the source that was made from.
bool RemakeQuizPage(const MadeQuiz& quiz, const BuildOptions& options, std::vector<uint8_t>* page,
                    std::string* error);

// A page read back: its source, its quiz as the player loads it, and its
// pictures and clips; false with a reason when the bytes are no quiz page
// or its package does not load.
bool ReadQuizPage(const std::vector<uint8_t>& page, MadeQuiz* quiz, std::string* error);

// Opens the page at path in the system's browser (MORVI_BROWSER when set,
// else xdg-open; the default browser on Windows) without waiting for it.
// 0, or -1 with a reason.
int OpenQuizPage(const std::string& path, std::string* error);
