// Windows-1252 text written into the quiz page, which is ASCII: a browser
// reads a document of one-byte characters faster, a page of photos by tens
// of milliseconds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// As HTML text or attribute value: every character beyond ASCII, and every
// control, by its number.
std::string Html(std::string_view bytes);
// As a JSON string, quotes included, safe inside a script element: every
// character beyond ASCII, every control and "<" escaped.
std::string JsonText(std::string_view bytes);
// A COLORREF (0x00BBGGRR) as a CSS colour, "#rrggbb".
std::string CssColour(uint32_t colorref);
