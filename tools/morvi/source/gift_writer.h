// A quiz as Moodle GIFT short-answer questions ("morvi export"), which
// gift_questions.h reads back into the same questions:
//
//   ::Question 3::Qui a écrit Les Misérables ?{
//   	=Victor Hugo#extra, as the answer's feedback
//   	####extra2, as the general feedback
//   }
//
// A question of two answers becomes two questions, each with its label
// after the text ("(Nom)", "(Prénom)"). The picture, reveal picture or
// clip of a question is named in a comment line before it: GIFT carries no
// file. A question with no text gets its title as text, since Moodle needs
// one. A text Moodle would read markup in, or a format marker at the start
// of, is marked [plain].
#pragma once
#include <string>
#include <vector>

#include "source/quiz_source.h"

// The GIFT file, UTF-8 with line feeds. Texts are converted from
// Windows-1252; file names are written as they stand in quiz. *warnings
// gets what Moodle would read otherwise than it is written, each naming
// its question.
std::string QuizGift(const QuizSource& quiz, std::vector<std::string>* warnings);
