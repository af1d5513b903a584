#include "base/cp1252.h"

#include <cstdint>
#include <cstdio>

#include "pe_text.h"

namespace {

// Characters of bytes 0x80-0x9F; the undefined ones keep their own number.
constexpr char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The characters of Windows-1252 that are a letter and a combining mark
// (their canonical decompositions), for bringing decomposed text, as Macs
// type it, to its composed form.
struct Composition {
  char32_t base;
  char32_t mark;
  char32_t composed;
};

constexpr Composition kCompositions[] = {
    {U'A', 0x0300, 0x00C0},  // À
    {U'E', 0x0300, 0x00C8},  // È
    {U'I', 0x0300, 0x00CC},  // Ì
    {U'O', 0x0300, 0x00D2},  // Ò
    {U'U', 0x0300, 0x00D9},  // Ù
    {U'a', 0x0300, 0x00E0},  // à
    {U'e', 0x0300, 0x00E8},  // è
    {U'i', 0x0300, 0x00EC},  // ì
    {U'o', 0x0300, 0x00F2},  // ò
    {U'u', 0x0300, 0x00F9},  // ù
    {U'A', 0x0301, 0x00C1},  // Á
    {U'E', 0x0301, 0x00C9},  // É
    {U'I', 0x0301, 0x00CD},  // Í
    {U'O', 0x0301, 0x00D3},  // Ó
    {U'U', 0x0301, 0x00DA},  // Ú
    {U'Y', 0x0301, 0x00DD},  // Ý
    {U'a', 0x0301, 0x00E1},  // á
    {U'e', 0x0301, 0x00E9},  // é
    {U'i', 0x0301, 0x00ED},  // í
    {U'o', 0x0301, 0x00F3},  // ó
    {U'u', 0x0301, 0x00FA},  // ú
    {U'y', 0x0301, 0x00FD},  // ý
    {U'A', 0x0302, 0x00C2},  // Â
    {U'E', 0x0302, 0x00CA},  // Ê
    {U'I', 0x0302, 0x00CE},  // Î
    {U'O', 0x0302, 0x00D4},  // Ô
    {U'U', 0x0302, 0x00DB},  // Û
    {U'a', 0x0302, 0x00E2},  // â
    {U'e', 0x0302, 0x00EA},  // ê
    {U'i', 0x0302, 0x00EE},  // î
    {U'o', 0x0302, 0x00F4},  // ô
    {U'u', 0x0302, 0x00FB},  // û
    {U'A', 0x0303, 0x00C3},  // Ã
    {U'N', 0x0303, 0x00D1},  // Ñ
    {U'O', 0x0303, 0x00D5},  // Õ
    {U'a', 0x0303, 0x00E3},  // ã
    {U'n', 0x0303, 0x00F1},  // ñ
    {U'o', 0x0303, 0x00F5},  // õ
    {U'A', 0x0308, 0x00C4},  // Ä
    {U'E', 0x0308, 0x00CB},  // Ë
    {U'I', 0x0308, 0x00CF},  // Ï
    {U'O', 0x0308, 0x00D6},  // Ö
    {U'U', 0x0308, 0x00DC},  // Ü
    {U'Y', 0x0308, 0x0178},  // Ÿ
    {U'a', 0x0308, 0x00E4},  // ä
    {U'e', 0x0308, 0x00EB},  // ë
    {U'i', 0x0308, 0x00EF},  // ï
    {U'o', 0x0308, 0x00F6},  // ö
    {U'u', 0x0308, 0x00FC},  // ü
    {U'y', 0x0308, 0x00FF},  // ÿ
    {U'A', 0x030A, 0x00C5},  // Å
    {U'a', 0x030A, 0x00E5},  // å
    {U'S', 0x030C, 0x0160},  // Š
    {U'Z', 0x030C, 0x017D},  // Ž
    {U's', 0x030C, 0x0161},  // š
    {U'z', 0x030C, 0x017E},  // ž
    {U'C', 0x0327, 0x00C7},  // Ç
    {U'c', 0x0327, 0x00E7},  // ç
};

// The character base + mark composes to, or 0.
char32_t Compose(char32_t base, char32_t mark) {
  for (const Composition& c : kCompositions) {
    if (c.base == base && c.mark == mark) return c.composed;
  }
  return 0;
}

bool ByteOfChar(char32_t c, uint8_t* b) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    *b = static_cast<uint8_t>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) {
      *b = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

// Next character of s at *i, or U+FFFD (and false) for malformed UTF-8.
bool NextChar(std::string_view s, size_t* i, char32_t* c) {
  const uint8_t lead = static_cast<uint8_t>(s[*i]);
  size_t extra;
  if (lead < 0x80) {
    extra = 0;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
  } else {
    *c = 0xFFFD;
    return false;
  }
  *c = 0xFFFD;
  if (s.size() - *i <= extra) return false;
  char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const uint8_t next = static_cast<uint8_t>(s[*i + k]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  *i += extra + 1;
  *c = value;
  return true;
}

void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool Utf8ToCp1252(std::string_view utf8, std::string* out, char32_t* bad) {
  out->clear();
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c;
    uint8_t b = 0;
    if (!NextChar(utf8, &i, &c)) {
      *bad = c;
      return false;
    }
    // A combining mark after a letter: the two as one character (only
    // characters of one letter and one mark are in Windows-1252, so
    // composing pairs is the whole of NFC here).
    if (!out->empty()) {
      const char32_t composed = Compose(CharOfByte(static_cast<uint8_t>(out->back())), c);
      if (composed != 0) {
        ByteOfChar(composed, &b);
        out->back() = static_cast<char>(b);
        continue;
      }
    }
    if (!ByteOfChar(c, &b)) {
      *bad = c;
      return false;
    }
    out->push_back(static_cast<char>(b));
  }
  return true;
}

std::string FoldCaseAndAccents(std::string_view bytes) {
  std::string folded;
  for (char byte : bytes) {
    uint8_t b = static_cast<uint8_t>(byte);
    const char32_t c = CharOfByte(b);
    for (const Composition& composition : kCompositions) {
      if (composition.composed == c) b = static_cast<uint8_t>(composition.base);
    }
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) b = static_cast<uint8_t>(b - 0x20);  // æ ð ø þ
    if (b == 0x9C) b = 0x8C;                                                      // œ
    folded.push_back(static_cast<char>(b));
  }
  return folded;
}

bool IsValidUtf8(std::string_view bytes) { return InvalidUtf8At(bytes) == bytes.size(); }

size_t InvalidUtf8At(std::string_view bytes) {
  size_t i = 0;
  char32_t c;
  while (i < bytes.size()) {
    if (!NextChar(bytes, &i, &c)) return i;
  }
  return i;
}

char32_t CharOfByte(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b; }

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) AppendUtf8(&out, CharOfByte(static_cast<uint8_t>(b)));
  return out;
}

std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

bool Utf16FileToUtf8(std::string_view bytes, std::string* utf8) {
  if (bytes.size() < 2) return false;
  const auto first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
  const bool little = first == 0xFF && second == 0xFE;
  if (!little && !(first == 0xFE && second == 0xFF)) return false;
  std::u16string units;
  for (size_t at = 2; at + 1 < bytes.size(); at += 2) {  // a last odd byte is no character
    const auto low = static_cast<unsigned char>(bytes[at + (little ? 0 : 1)]);
    const auto high = static_cast<unsigned char>(bytes[at + (little ? 1 : 0)]);
    units.push_back(static_cast<char16_t>(high << 8 | low));
  }
  *utf8 = Utf16ToUtf8(units);
  return true;
}
