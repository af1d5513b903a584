/*
 * Encodes bytes as Base64 with '=' padding and decodes such text back, both through the same
 * 64-character alphabet.
 */
#include "web/base64.h"

#include <cstring>

namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void AppendBase64(const std::vector<uint8_t>& bytes, std::string* out) {
  // Four characters per started group of three bytes, so 5 bytes reserve 8.
  out->reserve(out->size() + (bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes at the end count as 0, and the characters they alone would feed become '=';
    // the byte 0x4D gives "TQ==".
    const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                       (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    *out += kBase64Digits[n >> 18 & 63];
    *out += kBase64Digits[n >> 12 & 63];
    *out += i + 1 < bytes.size() ? kBase64Digits[n >> 6 & 63] : '=';
    *out += i + 2 < bytes.size() ? kBase64Digits[n & 63] : '=';
  }
}

bool DecodeBase64(const std::string& text, std::vector<uint8_t>* bytes) {
  // Only text whose length is a multiple of 4 is accepted, so padding is required.
  if (text.size() % 4 != 0) return false;
  bytes->clear();
  bytes->reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int padding = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      // The NUL check keeps strchr from matching the alphabet's terminator.
      const char* digit = c != '\0' ? std::strchr(kBase64Digits, c) : nullptr;
      // '=' is accepted only in the last two places of the last group, and no digit may follow it.
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++padding;
        n <<= 6;
        continue;
      }
      if (digit == nullptr || padding > 0) return false;
      n = n << 6 | static_cast<uint32_t>(digit - kBase64Digits);
    }
    bytes->push_back(static_cast<uint8_t>(n >> 16));
    // Each '=' drops one byte from the group.
    if (padding < 2) bytes->push_back(static_cast<uint8_t>(n >> 8));
    if (padding < 1) bytes->push_back(static_cast<uint8_t>(n));
  }
  return true;
}
