/*
 * Turns Windows-1252 byte strings into ASCII text for the quiz page: HTML text, JSON string
 * literals and CSS colours. Any byte outside printable ASCII is written as the character number
 * CharOfByte gives for it.
 */
#include "web/html_text.h"

#include <cstdio>

#include "base/cp1252.h"

std::string Html(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Controls and bytes from 0x7F up become numeric references, so the page stays ASCII.
        if (b < 0x20 || b >= 0x7F) {
          out += "&#" + std::to_string(static_cast<uint32_t>(CharOfByte(b))) + ";";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string JsonText(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b >= 0x7F || c == '<') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(CharOfByte(b)));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string CssColour(uint32_t colorref) {
  char text[8];
  // The red channel is the low byte: 0x00336699 gives "#996633".
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colorref & 0xFF, colorref >> 8 & 0xFF,
                colorref >> 16 & 0xFF);
  return text;
}
