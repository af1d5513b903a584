// Questions from flash cards exported as text, one question per card:
//
//   Quizlet ("Export"): term and definition separated by a tab, a comma or
//     a separator of the author's choosing; cards by line feeds,
//     semicolons or a separator of their choosing. Nothing is quoted. The
//     separators are found from the file: the first of (tab, comma) x
//     (line feed, semicolon) that splits every card in two, else a run of
//     punctuation found once on every line, else two runs that alternate
//     on a single line ("chat - cat | chien - dog").
//   Anki ("Notes in Plain Text"): header lines first (#separator:Tab,
//     #html:true, #guid column:1, #notetype column:2, #deck column:3,
//     #tags column:N ...), then one note per line, a field in double quotes
//     when it holds the separator, a quote or a line break; lines starting
//     with # are comments. The front is the first field that is not an
//     identifier, note type, deck or tags column, the back the next one.
//     With #html:true, markup is taken out with a warning.
//
// The side the player types is the answer, the other the question:
// answer_side chooses; by default the term for Quizlet (its definition is
// the question) and the back for Anki (its front is the question). UTF-8
// or Windows-1252, line feeds or CR LF.
#pragma once
#include <string_view>

#include "source/source_formats.h"

void ReadCardQuestions(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz);

// Whether bytes open with Anki's header lines.
bool HasCardHeaders(std::string_view bytes);
