// A quiz source written back as the TOML that "morvi build" reads, for
// "morvi extract".
#pragma once
#include <string>

#include "source/quiz_source.h"

// Texts are converted from Windows-1252 to UTF-8; file names (pictures,
// icon) are written as they stand in the source.
std::string QuizSourceToml(const QuizSource& quiz);

// A TOML basic string of a UTF-8 text: quotes, backslashes and control
// characters escaped.
std::string TomlString(const std::string& utf8);

// "[red, green, blue]", as a source writes a page colour.
std::string ColourList(const uint8_t (&colour)[kColourChannels]);
