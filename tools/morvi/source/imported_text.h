// What the readers of other programs' files of questions share (GIFT,
// flash cards): their bytes as UTF-8 text, places counted in characters,
// and the markup those programs leave in texts taken out.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A file as UTF-8 text with line feeds only: a byte order mark dropped,
// read as Windows-1252 when the bytes are not UTF-8, CR LF and a lone CR as
// LF. (A file saved as UTF-16 arrives as its UTF-8 already.)
void ImportedText(std::string_view bytes, std::string* text);

// Where each line of a text starts, to turn a byte offset into a line and
// a column counted in characters, both from 1.
class TextPlaces {
 public:
  explicit TextPlaces(std::string_view text);
  int Line(size_t offset) const;
  int Column(size_t offset) const;

 private:
  std::string_view text_;
  std::vector<size_t> lineStarts_;
};

// The markup of a text as its program wrote it.
enum class Markup {
  kPlain,     // as written
  kHtml,      // tags, and character references such as &amp;
  kMarkdown,  // emphasis (*, **, _, __), code marks, links, headings
};

// text with its markup taken out. HTML: tags dropped, a line break or the
// end of a paragraph as a line break, runs of blanks as one blank,
// character references as their characters (&nbsp; as a plain blank, as
// players type one). Markdown: the marks dropped, the words kept. With
// lineBreaks false, line breaks become blanks. *removed tells whether any
// markup was there.
std::string WithoutMarkup(std::string_view text, Markup markup, bool lineBreaks, bool* removed);

// text without blanks, tabs and line breaks at either end.
std::string_view TrimBlanks(std::string_view text);
