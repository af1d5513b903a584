// Conversion between UTF-8 and the Windows-1252 bytes the player shows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A letter followed by a combining mark (decomposed text, as typed on a
// Mac) is taken as the one precomposed character, where Windows-1252 has
// it: the text is converted as its composed form (NFC).
// False when utf8 is not valid UTF-8 or holds a character with no
// Windows-1252 form; *bad is then that character (or U+FFFD for bad UTF-8).
bool Utf8ToCp1252(std::string_view utf8, std::string* out, char32_t* bad);

// Every byte has a reading: the five bytes Windows-1252 leaves undefined
// stand for the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);
// The character of one byte, as read above.
char32_t CharOfByte(uint8_t b);

// "U+00E9" style name of a character, for messages.
std::string CodePointName(char32_t c);

// A file's bytes as UTF-8 when they are UTF-16 with its byte order mark
// (what Notepad saves as "Unicode", Excel as "Unicode text"): the mark left
// out, half a surrogate pair as U+FFFD. False, *utf8 untouched, when the
// bytes do not start with the mark.
bool Utf16FileToUtf8(std::string_view bytes, std::string* utf8);

bool IsValidUtf8(std::string_view bytes);
// Where the first byte that is not part of valid UTF-8 is; bytes.size()
// when all are.
size_t InvalidUtf8At(std::string_view bytes);

// Windows-1252 text upper-cased, each accented letter as its plain one:
// texts that fold alike differ only by case or accents.
std::string FoldCaseAndAccents(std::string_view bytes);
