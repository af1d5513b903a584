/*
 * Converts between UTF-8 and UTF-16 through code points: the UTF-8 reader rejects any ill-formed
 * input, while the UTF-16 reader never fails and writes U+FFFD for unpaired surrogates, with
 * AppendUtf8 as the shared encoder.
 */
#include "pe_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Callers pass values up to 0x10FFFF: a checked UTF-8 value, a single UTF-16 unit, or a combined
// surrogate pair.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | c >> 18));
    out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool Utf8ToUtf16(const std::string& utf8, std::u16string* utf16) {
  utf16->clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;  // the smallest value this length may encode
    // The lead byte gives the length and its payload bits. E.g. C3 A9: lead C3 gives length 2 and
    // payload 3, and the continuation adds 0x29, giving 3 << 6 | 0x29 = 0xE9.
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // A sequence cut short by the end of the string fails rather than reading past it.
    if (utf8.size() - i < static_cast<size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if (!IsContinuation(next)) return false;
      c = c << 6 | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 a 2-byte form needs), values past
    // U+10FFFF and the surrogate range.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x10000) {
      utf16->push_back(static_cast<char16_t>(c));
    } else {
      c -= 0x10000;
      utf16->push_back(static_cast<char16_t>(0xD800 | c >> 10));
      utf16->push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    }
    i += length;
  }
  return true;
}

std::string Utf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10 | (utf16[i + 1] - 0xDC00)), &out);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(kReplacement, &out);
    } else {
      AppendUtf8(unit, &out);
    }
  }
  return out;
}
