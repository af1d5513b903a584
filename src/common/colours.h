// The player's own colours, as COLORREF values (0x00BBGGRR); the page's
// colour is its quiz's.
#pragma once
#include <cstdint>

constexpr uint32_t kHeaderColour = 0x00FF8080;    // behind the header bar
constexpr uint32_t kLinkColour = 0x00FF3232;      // the author's link
constexpr uint32_t kCreditsColour = 0x00C8D0D4;   // behind the credits line
constexpr uint32_t kQuestionColour = 0x00C0FFFF;  // behind question texts: pale yellow
constexpr uint32_t kGreen = 0x0000FF00;           // behind BRAVO
constexpr uint32_t kRed = 0x000000FF;             // behind FAUX, and behind every hint's text
constexpr uint32_t kAnagramColour = 0x000064FF;   // orange, behind an anagram's field
constexpr uint32_t kHintColour = 0x0026CBFF;      // behind a near miss's field
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;
