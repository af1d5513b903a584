// The quiz source file: TOML in UTF-8.
//
//   title, author, description, link, credits     texts
//   mode = "text" | "picture" | "audio" | "video"
//   answers_per_question = 1 | 2
//   labels = ["first answer label", "second answer label"]
//   question_type = 0 .. 8
//   page_colour = [red, green, blue]
//   rewards = ["code for 1 right", "code for 2 right", ...]
//   icon = "file.ico"   the program's icon (optional)
//   questions = "questions.csv"   the questions from a file of their own
//                 instead of [[question]] tables, read by its format
//                 (source_formats.h): a spreadsheet, Moodle GIFT, or flash
//                 cards exported from Quizlet or Anki
//   answer_side = "term" | "definition"   the side of flash cards the
//                 player types
//   [[question]]  text, answer, second_answer, extra, extra2, and in the
//                 picture layout picture and reveal_picture (files: PNG
//                 files go to the program's own decoder, any other picture
//                 the system reads goes stored scrambled), in the audio and
//                 video layouts clip (a sound or video file, stored
//                 scrambled, played by the system's media player)
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "source/quiz_source.h"

// Reads a quiz source from its text. On failure returns false with every
// reason found, each at the key, value or spreadsheet cell it is about
// (reading goes on past a refusal wherever what follows does not depend on
// it). Texts are brought to their composed form (NFC) before they are
// converted to Windows-1252. A file of questions is read from the folder of
// sourceName. File names are left as written.
bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::vector<Diagnostic>* failures);
// The same, the reasons as text, one line each.
bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::string* error);
