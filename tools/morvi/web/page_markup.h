// The quiz page's markup as a new game shows it, before its script runs:
// the header bar and the questions, in ASCII (html_text.h).
#pragma once
#include <string>
#include <vector>

#include "checking/quiz_session.h"
#include "media/quiz_media.h"
#include "package/quiz.h"

// The page's title when its quiz has none (the page still has its heading,
// read aloud but not shown).
constexpr char kUntitled[] = "Morvi";

// The header bar: score and reward code, title and description, the
// actions ("Cacher" only in the picture layout, as in the program), the
// author and the link.
std::string HeaderHtml(const Quiz& quiz, const QuizSession& session);
// Every row or cell with its answer fields, verdicts "?" and empty reveal
// fields. Only what the player may read is written: question texts,
// labels, pictures; the script fills the rest from the package. media is
// sorted question pictures first, then reveal pictures, each in question
// order.
std::string QuestionsHtml(const Quiz& quiz, const QuizSession& session,
                          const std::vector<MediaResource>& media);
