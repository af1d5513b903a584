// Questions from a Moodle GIFT file, as Moodle writes and reads them. Its
// short-answer questions (`::title:: text {=answer =other}`, `{answer}`,
// the answer block anywhere in the text) and exact numeric answers
// (`{#12}`) become questions with one typed answer; the questions of other
// kinds are skipped, each with a warning naming its line and kind.
//
//   // comment          a line of its own; comments never end a question
//   $CATEGORY: path     a line of its own, read past (a quiz has no categories)
//   ::title::           read past; the text follows
//   [html] [moodle] [markdown] [plain]   the format of the text after it
//                       (and of the feedback, unless it names its own):
//                       markup taken out with a warning, [plain] kept
//   {=a#feedback =%50%b ####general feedback}   answers, weights, feedback
//   \~ \= \# \{ \} \: \\  the character itself; \n a line break
//
// Questions are separated by blank lines; a question's lines are joined by
// blanks. A question keeps its first fully right answer (weight 100%, or
// none given); every other accepted answer is dropped with a warning. The
// kept answer's feedback becomes the question's extra text, the general
// feedback its second extra text.
#pragma once
#include <string_view>

#include "source/source_formats.h"

void ReadGiftQuestions(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz);

// Whether bytes look like GIFT rather than flash cards or a spreadsheet:
// a comment, a title or a category line, or answer blocks in braces on
// more lines than hold a tab between words.
bool LooksLikeGift(std::string_view bytes);
