// UTF-8 and UTF-16, the two encodings met between a quiz source and the
// strings of a Windows image.
#pragma once
#include <string>

// False when `utf8` is not well-formed UTF-8 (overlong forms, surrogates
// and values past U+10FFFF included).
bool Utf8ToUtf16(const std::string& utf8, std::u16string* utf16);
// Never fails: a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& utf16);
