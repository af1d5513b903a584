#include "source/gift_glyphs.h"

#include <cctype>
#include <cstdio>

namespace gift {
namespace {

// The characters a backslash escapes; "\n" stands for a line break.
constexpr std::string_view kEscapable = "~=#{}:\\n";

struct MarkerName {
  std::string_view name;
  Markup markup;
};

// The formats a text may name before it; [moodle] text may hold HTML.
constexpr MarkerName kMarkers[] = {{"[html]", Markup::kHtml},
                                   {"[moodle]", Markup::kHtml},
                                   {"[markdown]", Markup::kMarkdown},
                                   {"[plain]", Markup::kPlain}};

}  // namespace

bool IsMark(const Glyphs& g, size_t i, char c) { return i < g.size() && g[i].byte == c && !g[i].escaped; }

bool IsLayoutBlank(const Glyph& glyph) {
  return !glyph.escaped && (glyph.byte == ' ' || glyph.byte == '\t' || glyph.byte == '\n');
}

// The first unescaped c in s, or kNone.
size_t Find(const Glyphs& g, Span s, char c) {
  for (size_t i = s.begin; i < s.end; ++i) {
    if (IsMark(g, i, c)) return i;
  }
  return kNone;
}

// The first place in s where the unescaped characters of mark are, or kNone.
size_t Find(const Glyphs& g, Span s, std::string_view mark) {
  for (size_t i = s.begin; i + mark.size() <= s.end; ++i) {
    size_t k = 0;
    while (k < mark.size() && IsMark(g, i + k, mark[k])) ++k;
    if (k == mark.size()) return i;
  }
  return kNone;
}

Span Trim(const Glyphs& g, Span s) {
  while (!s.empty() && IsLayoutBlank(g[s.begin])) ++s.begin;
  while (!s.empty() && IsLayoutBlank(g[s.end - 1])) --s.end;
  return s;
}

// The text of s: escapes as their characters, "\n" a line break, the
// layout's line feeds and tabs as blanks.
std::string Text(const Glyphs& g, Span s) {
  std::string text;
  for (size_t i = s.begin; i < s.end; ++i) text.push_back(IsLayoutBlank(g[i]) ? ' ' : g[i].byte);
  return text;
}

// A number as GIFT writes weights and numeric answers: a sign, digits, a
// decimal point or comma.
bool ParseNumber(std::string_view text, double* value) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  double number = 0, scale = 0;
  bool digits = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      if (scale == 0) {
        number = number * 10 + (c - '0');
      } else {
        number += (c - '0') * scale;
        scale /= 10;
      }
    } else if ((c == '.' || c == ',') && scale == 0) {
      scale = 0.1;
    } else {
      return false;
    }
  }
  *value = negative ? -number : number;
  return digits;
}

// "50%", "33.3%": a weight for messages.
std::string WeightText(double weight) {
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", weight);
  return text;
}

// A format marker at the start of *s, read past; inherited when there is
// none. *name is the marker's when there is one.
Markup ReadMarker(const Glyphs& g, Span* s, Markup inherited, std::string_view* name) {
  *s = Trim(g, *s);
  for (const MarkerName& marker : kMarkers) {
    if (Find(g, {s->begin, s->begin + marker.name.size()}, marker.name) == s->begin &&
        s->begin + marker.name.size() <= s->end) {
      s->begin += marker.name.size();
      *name = marker.name;
      return marker.markup;
    }
  }
  return inherited;
}

// The questions of a text, each as its glyphs: blank lines end a question;
// comment and category lines are read past; each line is taken without its
// blanks at either end.
std::vector<Glyphs> QuestionBlocks(const std::string& text) {
  std::vector<Glyphs> blocks(1);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty()) {
      if (!blocks.back().empty()) blocks.emplace_back();
    } else if (trimmed.substr(0, kComment.size()) != kComment &&
               trimmed.substr(0, kCategory.size()) != kCategory) {
      const size_t at = start + static_cast<size_t>(trimmed.data() - line.data());
      Glyphs& glyphs = blocks.back();
      if (!glyphs.empty()) glyphs.push_back({'\n', false, at});
      for (size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == '\\' && i + 1 < trimmed.size() && kEscapable.find(trimmed[i + 1]) != kNone) {
          glyphs.push_back({trimmed[i + 1] == 'n' ? '\n' : trimmed[i + 1], true, at + i});
          ++i;
        } else {
          glyphs.push_back({trimmed[i], false, at + i});
        }
      }
    }
    start = end + 1;
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

// The answers of a block's content: each after an unescaped '=', and the
// text before the first '=' when there is one ("{Paris}").
std::vector<GiftAnswer> SplitAnswers(const Glyphs& g, Span block) {
  std::vector<size_t> starts;
  for (size_t i = block.begin; i < block.end; ++i) {
    if (IsMark(g, i, '=')) starts.push_back(i);
  }
  std::vector<GiftAnswer> answers;
  auto add = [&](Span piece, size_t at) {
    GiftAnswer answer{{}, {kNone, kNone}, kFullWeight, at};
    piece = Trim(g, piece);
    if (!piece.empty() && IsMark(g, piece.begin, '%')) {
      const size_t end = Find(g, {piece.begin + 1, piece.end}, '%');
      double weight = 0;
      if (end != kNone && ParseNumber(Text(g, {piece.begin + 1, end}), &weight)) {
        answer.weight = weight;
        piece.begin = end + 1;
      }
    }
    const size_t hash = Find(g, piece, '#');
    answer.text = Trim(g, {piece.begin, hash == kNone ? piece.end : hash});
    if (hash != kNone) answer.feedback = {hash + 1, piece.end};
    answers.push_back(answer);
  };
  const Span first = Trim(g, {block.begin, starts.empty() ? block.end : starts[0]});
  if (!first.empty()) add(first, first.begin);
  for (size_t k = 0; k < starts.size(); ++k) {
    add({starts[k] + 1, k + 1 < starts.size() ? starts[k + 1] : block.end}, starts[k]);
  }
  return answers;
}

// Whether the block's text before any feedback is T, F, TRUE or FALSE.
bool IsTrueFalse(const Glyphs& g, Span block) {
  const size_t hash = Find(g, block, '#');
  std::string text = Text(g, Trim(g, {block.begin, hash == kNone ? block.end : hash}));
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text == "T" || text == "F" || text == "TRUE" || text == "FALSE";
}

}  // namespace gift
