// The text of GIFT questions as glyphs: escapes undone, layout blanks
// told apart, and the marks, answers and numbers that a question's text is
// cut by.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "source/imported_text.h"

namespace gift {

constexpr size_t kNone = static_cast<size_t>(-1);
// The weight of a fully right answer, in percent; an answer of a weight
// above 0 is accepted.
constexpr double kFullWeight = 100;
constexpr std::string_view kComment = "//";
constexpr std::string_view kCategory = "$CATEGORY:";

// One character of a question as GIFT reads it: its byte (a line break for
// "\n"), whether a backslash escaped it, and where it is in the text. The
// lines of a question are joined by an unescaped line feed.
struct Glyph {
  char byte;
  bool escaped;
  size_t offset;
};
using Glyphs = std::vector<Glyph>;

// The glyphs [begin, end) of a question.
struct Span {
  size_t begin;
  size_t end;
  bool empty() const { return begin >= end; }
};

// Whether glyph i is there and is c, unescaped.
bool IsMark(const Glyphs& g, size_t i, char c);

// A blank, tab or line feed of the layout, not one a backslash wrote.
bool IsLayoutBlank(const Glyph& glyph);

// The first unescaped c in s, or kNone.
size_t Find(const Glyphs& g, Span s, char c);

// The first place in s where the unescaped characters of mark are, or kNone.
size_t Find(const Glyphs& g, Span s, std::string_view mark);

// s without layout blanks at either end.
Span Trim(const Glyphs& g, Span s);

// The text of s: escapes as their characters, "\n" a line break, the
// layout's line feeds and tabs as blanks.
std::string Text(const Glyphs& g, Span s);

// A number as GIFT writes weights and numeric answers: a sign, digits, a
// decimal point or comma.
bool ParseNumber(std::string_view text, double* value);

// "50%", "33.3%": a weight for messages.
std::string WeightText(double weight);

// A format marker at the start of *s, read past; inherited when there is
// none. *name is the marker's when there is one.
Markup ReadMarker(const Glyphs& g, Span* s, Markup inherited, std::string_view* name);

// The questions of a text, each as its glyphs: blank lines end a question;
// comment and category lines are read past; each line is taken without its
// blanks at either end.
std::vector<Glyphs> QuestionBlocks(const std::string& text);

// One answer of an answer block: its text, its feedback after '#', its
// weight in percent, and the glyph it starts at ('=' when it has one).
struct GiftAnswer {
  Span text;
  Span feedback;
  double weight;
  size_t at;
};

// The answers of a block's content: each after an unescaped '=', and the
// text before the first '=' when there is one ("{Paris}").
std::vector<GiftAnswer> SplitAnswers(const Glyphs& g, Span block);

// Whether the block's text before any feedback is T, F, TRUE or FALSE.
bool IsTrueFalse(const Glyphs& g, Span block);

}  // namespace gift
