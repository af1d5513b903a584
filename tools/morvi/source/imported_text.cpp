/*
 * Turns other programs' question files into text morvi can use. ImportedText decodes bytes to
 * UTF-8 with line feeds only. TextPlaces maps byte offsets in that text to a line and a column
 * counted in characters. WithoutMarkup strips HTML or Markdown from a text taken out of the file.
 * HTML goes through WithoutHtml, which turns tags into line breaks or nothing and turns references
 * into UTF-8 through CharacterReference and AppendUtf8. Markdown goes through WithoutMarkdown,
 * which ends with one WithoutEmphasis pass per mark; both then pass through TidyBlanks before line
 * breaks are optionally flattened.
 */
#include "source/imported_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "base/cp1252.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
// The longest character reference read: "&#x10FFFF;" and the names below.
constexpr size_t kLongestReference = 10;

// Writes c as UTF-8 in one to four bytes, chosen by its size; c must be below 0x110000 and outside
// the surrogates, as CharacterReference and kNamedReferences ensure. Example: 0xE9 is under 0x800,
// so it takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// Bytes of 0x80 and above count as word bytes, so in "é_" the '_' of UTF-8 text is taken as inside
// a word by WithoutEmphasis.
bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80) != 0; }

// The name between '&' and ';' is compared with case, so "Eacute" and "eacute" are separate
// entries; character is the code point written.
struct NamedReference {
  std::string_view name;
  char32_t character;
};

// The references editors write for what a keyboard types: markup
// characters, the blank that does not break, French letters and
// punctuation.
constexpr NamedReference kNamedReferences[] = {
    {"amp", U'&'},     {"lt", U'<'},      {"gt", U'>'},       {"quot", U'"'},    {"apos", U'\''},
    {"nbsp", U' '},    {"agrave", 0xE0},  {"acirc", 0xE2},    {"ccedil", 0xE7},  {"egrave", 0xE8},
    {"eacute", 0xE9},  {"ecirc", 0xEA},   {"euml", 0xEB},     {"icirc", 0xEE},   {"iuml", 0xEF},
    {"ocirc", 0xF4},   {"ugrave", 0xF9},  {"ucirc", 0xFB},    {"uuml", 0xFC},    {"Agrave", 0xC0},
    {"Acirc", 0xC2},   {"Ccedil", 0xC7},  {"Egrave", 0xC8},   {"Eacute", 0xC9},  {"Ecirc", 0xCA},
    {"Icirc", 0xCE},   {"Ocirc", 0xD4},   {"Ugrave", 0xD9},   {"Ucirc", 0xDB},   {"oelig", 0x153},
    {"OElig", 0x152},  {"laquo", 0xAB},   {"raquo", 0xBB},    {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014},
    {"euro", 0x20AC},  {"deg", 0xB0},     {"times", 0xD7},    {"divide", 0xF7},  {"middot", 0xB7},
};

// The character of the reference at text[at] ('&'), and its length; false
// when it is none this reader knows.
bool CharacterReference(std::string_view text, size_t at, char32_t* c, size_t* length) {
  // The reference ends at the first ';' after the '&', and one too far away ends none. In "Tom &
  // Jerry; x" the name " Jerry" (7 bytes away) is tried, matches nothing, and the text stays as
  // written.
  const size_t end = text.find(';', at);
  if (end == std::string_view::npos || end - at > kLongestReference) return false;
  const std::string_view name = text.substr(at + 1, end - at - 1);
  *length = end - at + 1;
  // "&#233;" (decimal) and "&#xE9;" (hex, 'x' in either case) both give 0xE9; any byte that is not
  // a digit of the base refuses the reference.
  if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    uint32_t value = 0;
    for (char d : digits) {
      const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(d))
                            ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                            : -1;
      if (digit < 0) return false;
      // Checking against 0x10FFFF inside the loop keeps value from overflowing: it is at most
      // 0x10FFFF * 16 + 15 before the check.
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
      if (value > 0x10FFFF) return false;
    }
    // Zero and surrogate values are refused, so such a reference stays in the text as written;
    // 0xA0 then becomes a plain blank, as &nbsp; does.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *c = value == 0xA0 ? U' ' : static_cast<char32_t>(value);
    return true;
  }
  // An unlisted name returns false, and WithoutHtml then copies the '&' as text.
  for (const NamedReference& known : kNamedReferences) {
    if (known.name == name) {
      *c = known.character;
      return true;
    }
  }
  return false;
}

// The tags that end a line: a line break, the end of a paragraph, a list
// item, a heading or a table row.
bool EndsALine(std::string_view tag) {
  // Names arrive lower-cased and cut before attributes or a trailing '/', as WithoutHtml builds
  // them, so "<BR/>" and "<br class=x>" both match "br". Only closing tags of blocks end a line,
  // never their opening ones.
  static constexpr std::string_view kLineTags[] = {"br",  "/p",  "/div", "/li", "/tr", "/h1",
                                                   "/h2", "/h3", "/h4",  "/h5", "/h6"};
  for (std::string_view known : kLineTags) {
    if (tag == known) return true;
  }
  return false;
}

// Blanks between line breaks dropped, runs of blanks as one, no empty
// line, none at either end.
std::string TidyBlanks(std::string_view text) {
  // Example: " a \t\n\n b " gives "a\nb". The leading blank is skipped and the tab, made a blank,
  // joins the one before. The first line feed pops that trailing blank, the second finds a line
  // feed before it and is dropped, and the blank after it is skipped.
  std::string out;
  for (char c : text) {
    if (c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    if (c == '\n') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      if (out.empty() || out.back() == '\n') continue;
    }
    out.push_back(c);
  }
  while (!out.empty() && IsBlank(out.back())) out.pop_back();
  return out;
}

// Walks text once, each step taking a tag, a character reference, a no-break space or a single
// byte. *removed is only ever set, never cleared, so one flag passed through several calls tells
// whether any of them found markup.
std::string WithoutHtml(std::string_view text, bool* removed) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    // A '<' is a tag only before a letter, '/' or '!' and only with a '>' later, so "a < b" and
    // "<3" stay as text.
    if (c == '<' && i + 1 < text.size() &&
        (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/' || text[i + 1] == '!')) {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string tag;
        // The name is the letters and digits after '<', plus a leading '/', lower-cased, and it
        // stops at the first other byte. A comment such as "<!-- x -->" gives an empty name and
        // leaves nothing.
        for (size_t j = i + 1; j < close && (std::isalnum(static_cast<unsigned char>(text[j])) ||
                                             (j == i + 1 && text[j] == '/'));
             ++j) {
          tag.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[j]))));
        }
        // Other tags leave nothing: "<b>Pa</b>ris" is one word.
        if (EndsALine(tag)) out.push_back('\n');
        *removed = true;
        i = close + 1;
        continue;
      }
    }
    char32_t character = 0;
    size_t length = 0;
    if (c == '&' && CharacterReference(text, i, &character, &length)) {
      AppendUtf8(character, &out);
      *removed = true;
      i += length;
      continue;
    }
    // kNoBreakSpace becomes a plain blank, like &nbsp;, but does not count as markup.
    if (text.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
      out.push_back(' ');
      i += kNoBreakSpace.size();
      continue;
    }
    // Tabs and line feeds of the source become blanks: in HTML only the tags of EndsALine break a
    // line.
    out.push_back(IsBlank(c) ? ' ' : c);
    ++i;
  }
  return out;
}

// Emphasis marks (mark on each side of a text that neither starts nor
// ends with a blank) dropped; '_' only outside words, as in snake_case.
std::string WithoutEmphasis(std::string_view text, std::string_view mark, bool* removed) {
  // Works on a copy, erasing each pair in place and searching again from the opening position, so
  // "*a* and *b*" loses both pairs in one call.
  std::string out(text);
  const bool underscore = mark[0] == '_';
  for (size_t open = out.find(mark); open != std::string::npos; open = out.find(mark, open)) {
    const size_t inner = open + mark.size();
    // An opening mark needs a non-blank byte after it that is not the mark's first byte, so a lone
    // "*" pass never opens on "**". For '_' it also needs no word byte just before it, which keeps
    // "snake_case" whole.
    const bool opens = inner < out.size() && !IsBlank(out[inner]) && out.compare(inner, 1, mark, 0, 1) != 0 &&
                       !(underscore && open > 0 && IsWordByte(out[open - 1]));
    // The close is searched from inner + 1, so the marked text holds at least one byte. A close
    // after a blank, or for '_' one followed by a word byte, is passed over.
    size_t close = opens ? out.find(mark, inner + 1) : std::string::npos;
    while (close != std::string::npos &&
           (IsBlank(out[close - 1]) ||
            (underscore && close + mark.size() < out.size() && IsWordByte(out[close + mark.size()])))) {
      close = out.find(mark, close + 1);
    }
    // Emphasis never spans a line. With no close, or a line feed before it, this mark stays and
    // the search resumes just past it.
    if (close == std::string::npos || out.find('\n', inner) < close) {
      open = inner;
      continue;
    }
    // The close is erased first so that open, which lies before it, still points at the opening
    // mark. Example: "*Paris*" has open 0 and close 6; erasing at 6, then at 0, leaves "Paris".
    out.erase(close, mark.size());
    out.erase(open, mark.size());
    *removed = true;
  }
  return out;
}

// One pass drops heading and quote marks at line starts, backslashes before punctuation, code
// marks and link syntax. Emphasis is left to the WithoutEmphasis passes at the end, which see the
// text already stripped.
std::string WithoutMarkdown(std::string_view text, bool* removed) {
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    // At a line start, a run of '#' with its blank or a quote's "> " is skipped. Either way
    // lineStart is cleared and the loop goes on without consuming c. "## Title" gives "Title";
    // "#hashtag" stays.
    if (lineStart) {
      size_t marks = 0;
      while (i + marks < text.size() && text[i + marks] == '#') ++marks;
      if (marks > 0 && i + marks < text.size() && text[i + marks] == ' ') {
        i += marks + 1;
        *removed = true;
      } else if (c == '>' && i + 1 < text.size() && text[i + 1] == ' ') {
        i += 2;
        *removed = true;
      }
      lineStart = false;
      continue;
    }
    // "\#" gives "#": the backslash goes and the punctuation stays, without setting *removed.
    if (c == '\\' && i + 1 < text.size() && std::ispunct(static_cast<unsigned char>(text[i + 1]))) {
      out.push_back(text[i + 1]);
      i += 2;
      continue;
    }
    // Only the marks go, the code between them stays: "`ls`" gives "ls".
    if (c == '`') {
      *removed = true;
      ++i;
      continue;
    }
    // [words](target) and ![words](target): the words.
    const size_t bracket = c == '!' && i + 1 < text.size() && text[i + 1] == '[' ? i + 1 : i;
    if (text[bracket] == '[') {
      const size_t end = text.find(']', bracket);
      // Only "](" right after the ']' makes a link, with a ')' somewhere later; "[a] (b)" is
      // copied as text.
      if (end != std::string_view::npos && end + 1 < text.size() && text[end + 1] == '(') {
        const size_t target = text.find(')', end);
        if (target != std::string_view::npos) {
          out += text.substr(bracket + 1, end - bracket - 1);
          i = target + 1;
          *removed = true;
          continue;
        }
      }
    }
    out.push_back(c);
    // lineStart turns on only after a copied line feed, so heading and quote marks are looked for
    // at the start of each line.
    lineStart = c == '\n';
    ++i;
  }
  // Double marks go first. A "*" pass on its own would strip only the inner pair of "**a**" and
  // leave "*a*".
  for (std::string_view mark : {"**", "__", "*", "_"}) out = WithoutEmphasis(out, mark, removed);
  return out;
}

}  // namespace

// The byte order mark is dropped before the UTF-8 check. Bytes that are not valid UTF-8 as a
// whole, a mixed file included, all go through Cp1252ToUtf8.
void ImportedText(std::string_view bytes, std::string* text) {
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  const std::string utf8 = IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
  text->clear();
  for (size_t i = 0; i < utf8.size(); ++i) {
    // "a\r\nb\rc" becomes "a\nb\nc": a CR followed by LF gives one line feed for both bytes.
    if (utf8[i] != '\r') {
      text->push_back(utf8[i]);
    } else {
      text->push_back('\n');
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    }
  }
}

// lineStarts_ begins with 0, so every offset has a line and Line never returns 0. text_ is a view,
// so the text must outlive this object.
TextPlaces::TextPlaces(std::string_view text) : text_(text), lineStarts_{0} {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') lineStarts_.push_back(i + 1);
  }
}

int TextPlaces::Line(size_t offset) const {
  return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                          lineStarts_.begin());
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx) from the line's start up to
// offset, stopping at the text's end. In "a\nbé!", offset 5 counts 'b' and the first byte of é, so
// column 3.
int TextPlaces::Column(size_t offset) const {
  int column = 1;
  for (size_t i = lineStarts_[static_cast<size_t>(Line(offset)) - 1]; i < offset && i < text_.size(); ++i) {
    column += (static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80;
  }
  return column;
}

// Plain text comes back untouched, not even tidied. For the other markups, tidying first leaves no
// blank beside a line feed, so with lineBreaks false each line feed becomes a single blank between
// words.
std::string WithoutMarkup(std::string_view text, Markup markup, bool lineBreaks, bool* removed) {
  std::string out = markup == Markup::kHtml       ? WithoutHtml(text, removed)
                    : markup == Markup::kMarkdown ? WithoutMarkdown(text, removed)
                                                  : std::string(text);
  if (markup == Markup::kPlain) return out;
  out = TidyBlanks(out);
  if (!lineBreaks) {
    std::replace(out.begin(), out.end(), '\n', ' ');
  }
  return out;
}

// The result is a view into text, whose bytes must outlive it; a text of blanks only gives an
// empty view.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}
