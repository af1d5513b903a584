// Judging a typed answer against an accepted one: the verdict texts, the
// near-miss hints and the hidden form typed answers are compared in.
//
// Both texts are compared in hidden form (hidden_form.h). The map is one to
// one and never makes a zero byte, so every equality, length and distance
// below is the same as on the two upper-cased plain texts.
#pragma once
#include <cstddef>
#include <cstdint>

// What a verdict field says of its answer.
enum class Verdict : uint8_t {
  kEmpty,     // "?": nothing typed (and every field before it is judged)
  kRight,     // "BRAVO"
  kWrong,     // "FAUX"
  kAnagram,   // "Anagramme"
  kAlmost,    // "Quasiment"
  kNearly,    // "Presque"
  kTooShort,  // "Trop court"
  kTooLong,   // "Trop long"
  kNotFar,    // "Pas loin"
  kSomeIdea,  // "y a de l'idée"
};
constexpr int kVerdictCount = 10;

// The text a verdict field shows, exactly (Windows-1252).
const char* VerdictText(Verdict verdict);

// How a verdict is coloured: right, wrong, anagram, any other hint, or the
// screen's own colours ("?").
enum class VerdictColour { kNone, kRight, kWrong, kAnagram, kHint };
VerdictColour ColourOfVerdict(Verdict verdict);

// Accepted answers of this many bytes or fewer get no hints.
constexpr size_t kShortAnswer = 3;

// Fewest single-byte insertions, deletions and substitutions turning a into
// b (Levenshtein distance over bytes).
int EditDistance(const char* a, const char* b);

// Whether the shorter text occurs in the longer one: -2 when typed (shorter)
// lies inside accepted, +2 when accepted lies inside typed (same length or
// longer), 0 otherwise. The scan only moves forward: after a failed partial
// match it goes on from the byte that broke it, so an occurrence overlapping
// a failed partial match is missed ("ABAC" in "XYABABAC" gives 0).
int FindInside(const char* accepted, const char* typed);

// The hint for a wrong answer: accepted longer than three bytes, typed not
// empty, d their edit distance (at least 1).
Verdict GradeMiss(const char* accepted, const char* typed, int d);

// The typed text in hidden form: blanks (0x20 only) cut at both ends, then
// upper-cased and passed through SwapNibbles. hidden holds size bytes (at
// least the text's length + 1).
void NormaliseAnswer(const char* text, char* hidden, size_t size);

// The verdict for a typed answer; both in hidden form, typed normalised.
Verdict JudgeTyped(const char* accepted, const char* typed);
// The same as its text, for tools that print it.
const char* JudgeAnswer(const char* accepted, const char* typed);

// The word-count hint of an accepted answer held in hidden form: "en N mot"
// or "en N mots". Blanks, apostrophes and hyphens separate words; a "!"
// protects the character after it (so "!-" joins), and a final "!" ends the
// count.
constexpr int kWordCountHintSize = 32;
int CountAnswerWords(const char* hiddenAnswer);
void WordCountHint(const char* hiddenAnswer, char* hint /* kWordCountHintSize bytes */);
