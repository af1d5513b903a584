/*
 * Tests the grading of a typed answer against an accepted one: JudgeAnswer's verdicts, its
 * helpers, and that judging hidden forms gives the verdicts upper-cased plain text gives for every
 * byte value. JudgeAnswer receives two hidden forms, built by Hidden for the typed answer and
 * Accepted for the accepted one, and Judge also runs recorded::Grade on the plain texts so both
 * entries agree. Percentages in the case comments are typed length over accepted length.
 */
#include "checking/grading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "package/hidden_form.h"
#include "support/recorded_core.h"

namespace {

// NormaliseAnswer writes a terminated string into at most plain.size() + 1 bytes; trimming can
// make it shorter, so strlen finds its real end.
std::string Hidden(const std::string& plain) {
  std::string hidden(plain.size() + 1, '\0');
  recorded::NormaliseAnswer(plain.c_str(), hidden.data(), hidden.size());
  hidden.resize(std::strlen(hidden.c_str()));
  return hidden;
}

// The accepted answer as the loader holds it: hidden, but never trimmed.
std::string Accepted(const std::string& plain) {
  std::string hidden;
  // HideByte byte by byte, with no trimming or upper-casing; on upper-case text this matches what
  // NormaliseAnswer writes, as the normalising test checks.
  for (char c : plain) hidden.push_back(static_cast<char>(HideByte(static_cast<uint8_t>(c))));
  return hidden;
}

std::string Judge(const std::string& accepted, const std::string& typed) {
  const std::string verdict = JudgeAnswer(Accepted(accepted).c_str(), Hidden(typed).c_str());
  // The same through the grading entry the page has.
  EXPECT_EQ(recorded::Grade(accepted.c_str(), typed.c_str()), verdict) << accepted << " / " << typed;
  return verdict;
}

}  // namespace

// The table pins the thresholds: an answer holding the accepted one is Trop long with up to 8
// extra bytes, Pas loin with 11 to 20 and FAUX from 21; a part is Trop court above 80 %, Pas loin
// from 77.8 to 80 %, FAUX at 75 % and below; similarity is 100 × (length − distance) / length, so
// 16 bytes at distance 3 give 81.25 and pass, 15 bytes give 80 and fail.
TEST(JudgeAnswer, Verdicts) {
  const struct {
    const char* accepted;
    const char* typed;
    const char* verdict;
  } cases[] = {
      // Short answers: right, wrong or empty, never a hint.
      {"Roi", "roi", "BRAVO"},
      {"Roi", "  roi ", "BRAVO"},
      {"Roi", "rois", "FAUX"},
      {"Roi", "ior", "FAUX"},
      {"Roi", "", "?"},
      {"Roi", "   ", "?"},
      {"Roi", "\troi", "FAUX"},  // only 0x20 is a blank
      // Accents are upper-cased like letters.
      {"Hélène", "hélène", "BRAVO"},
      {"Hélène", "HÉLÈNE", "BRAVO"},
      {"Hélène", "helene", "Presque"},
      {"Noël", "NOËL", "BRAVO"},
      // The letters outside those ranges, in either case, as one letter.
      {"cœur", "CŒUR", "BRAVO"},
      {"Œuf", "œuf", "BRAVO"},
      {"Škoda", "škoda", "BRAVO"},
      {"Žižek", "ŽIŽEK", "BRAVO"},
      {"L'Haÿ-les-Roses", "L'HAŸ-LES-ROSES", "BRAVO"},
      {"cœur", "coeur", "Presque"},  // œ stays one letter, never "oe"
      {"Œuvre", "œuvres", "Quasiment"},
      {"chat", "", "?"},
      {"chat", "  ", "?"},
      {"chat", " Chat  ", "BRAVO"},
      // Anagrams come before the distance rules.
      {"chat", "caht", "Anagramme"},
      {"roma", "amor", "Anagramme"},
      {"chat", "chat ", "BRAVO"},
      {"le chat", "lechat", "Quasiment"},
      {"chat", "chats", "Quasiment"},
      {"chat", "cha", "Quasiment"},
      {"napoleon", "napole", "Presque"},
      // The accepted answer inside a longer one.
      {"chat", "le chat", "Trop long"},
      {"chat", "le chat noir", "Trop long"},             // 8 extra
      {"chat", "le chat noir du", "Pas loin"},           // 11 extra
      {"chat", "le chat noir du voisin", "Pas loin"},    // 18 extra
      {"chat", "le chat noir du voisin!!", "Pas loin"},  // 20 extra
      {"chat", "le chat noir du voisin!!!", "FAUX"},     // 21 extra
      {"chat", "le chat noir de mon voisin", "FAUX"},    // 22 extra
      // A part of the accepted answer: only for answers over 9 bytes.
      {"alexandre le grand", "alexandre le gr", "Trop court"},      // 83.3 %
      {"alexandre le grand", "alexandre le g", "Pas loin"},         // 77.8 %
      {"alexandre le grand", "alexandre le", "FAUX"},               // 66.7 %
      {"abcdefghijklmnopqrst", "abcdefghijklmnopq", "Trop court"},  // 85 %
      {"abcdefghijklmnopqrst", "abcdefghijklmnop", "Pas loin"},     // exactly 80 %
      {"abcdefghijklmnopqrst", "abcdefghijklmno", "FAUX"},          // exactly 75 %
      {"napoleon", "napo", "FAUX"},
      {"abcdefghi", "abcde", "FAUX"},  // 9 bytes: never graded as a part
      {"abcdefghij", "abcdefghi", "Quasiment"},
      {"abcdefghij", "abcdefg", "FAUX"},  // 70 %
      // Similarity.
      {"abcdefghijklmnop", "abcxefgyijkzmnop", "y a de l'idée"},  // s = 81.25
      {"abcdefghijklmno", "abcxefgyijkzmno", "FAUX"},             // s = 80
      {"christophe colomb", "christof kolomb", "FAUX"},           // s = 76.5
      // The scan's blind spot: an occurrence after a failed partial match.
      {"abac", "xyababac", "FAUX"},
      {"abac", "xyabac", "Presque"},
      {"abac", "xyzabac", "Trop long"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Judge(c.accepted, c.typed), c.verdict) << c.accepted << " / " << c.typed;
  }
}

// 2 means the accepted answer occurs in the typed one, an equal text included, -2 that the typed
// one occurs in the accepted one, 0 neither; the forward scan does not back up after a partial
// match fails, so ABAC in XYABABAC and AAB in AAAB give 0.
TEST(FindInside, ForwardScan) {
  const struct {
    const char* accepted;
    const char* typed;
    int result;
  } cases[] = {
      {"chat", "le chat", 2},  {"alexandre", "xandre", -2}, {"chat", "chat", 2},
      {"ABAC", "XYABABAC", 0}, {"XYABABAC", "ABAC", 0},     {"ABAC", "XYABAC", 2},
      {"AAB", "AAAB", 0},      {"chat", "chien", 0},        {"chat", "c", -2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recorded::FindInside(c.accepted, c.typed), c.result) << c.accepted << " / " << c.typed;
  }
}

TEST(EditDistance, Levenshtein) {
  const struct {
    const char* a;
    const char* b;
    int d;
  } cases[] = {
      {"", "", 0},
      {"abc", "", 3},
      {"", "abcd", 4},
      {"chat", "chat", 0},
      {"chat", "caht", 2},
      {"kitten", "sitting", 3},
      {"napoleon", "napole", 2},
      {"flaw", "lawn", 2},
      {"abcdefghijklmnop", "abcxefgyijkzmnop", 3},
  };
  for (const auto& c : cases) {
    // Both argument orders are tried, since the distance must not depend on which text comes
    // first.
    EXPECT_EQ(recorded::EditDistance(c.a, c.b), c.d) << c.a << " / " << c.b;
    EXPECT_EQ(recorded::EditDistance(c.b, c.a), c.d) << c.b << " / " << c.a;
  }
  // 259 bytes, the most an answer holds; every position differs, so the distance equals the
  // length.
  const std::string longA(259, 'a'), longB(259, 'b');
  EXPECT_EQ(recorded::EditDistance(longA.c_str(), longB.c_str()), 259);
  // One b, 257 a's and one b: the same length as longA, differing only at both ends, so two
  // substitutions.
  EXPECT_EQ(recorded::EditDistance(longA.c_str(), ("b" + longA.substr(2) + "b").c_str()), 2);
}

TEST(NormaliseAnswer, TrimsUpperCasesAndHides) {
  const struct {
    const char* typed;
    const char* plain;  // the upper-cased text before SwapNibbles
  } cases[] = {
      {"  roi  ", "ROI"},
      {"a b", "A B"},
      {" \t ", "\t"},
      {"", ""},
      {"\xE9\xF7\xFF", "\xC9\xD7\xDF"},
      {"\xDF\xB5", "\xDF\xB5"},
      {"{|}~", "{|}~"},
      {"\x9A\x9C\x9E\x9F", "\x8A\x8C\x8E\xDF"},
  };
  for (const auto& c : cases) {
    std::string expected;
    // The expected text hides the plain upper-case bytes one by one with SwapNibbles, so the cases
    // can list the bytes before hiding.
    for (const char* p = c.plain; *p; ++p)
      expected.push_back(static_cast<char>(SwapNibbles(static_cast<uint8_t>(*p))));
    EXPECT_EQ(Hidden(c.typed), expected) << c.typed;
  }
  char small[4];
  // Four bytes hold three letters and the terminator, so the output is cut to the buffer's size.
  recorded::NormaliseAnswer("abcdef", small, sizeof small);
  EXPECT_EQ(std::string(small), Accepted("ABC"));
}

// Judging in hidden form gives exactly the verdicts the upper-cased plain
// texts give, whatever bytes the answers hold.
TEST(JudgeAnswer, HiddenFormJudgesLikeThePlainText) {
  const auto upper = [](const std::string& text) {
    std::string out;
    for (char c : text) out.push_back(static_cast<char>(UpperCaseByte(static_cast<uint8_t>(c))));
    return out;
  };
  // Every byte but zero, which would end the C strings; accepted is 13 bytes, long enough for the
  // part rules that start above 9 bytes.
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char other = static_cast<char>(b == 255 ? 1 : b + 1);
    const std::string accepted = std::string("ab") + c + "cdefghijk" + c;
    // Exact, last byte changed, a doubled byte, first letters swapped, a longer answer, a 10-byte
    // part, and two short texts.
    const std::string typedAnswers[] = {
        accepted,
        std::string("ab") + c + "cdefghijk" + other,
        std::string("ab") + c + c + "cdefghijk",
        std::string("ba") + c + "cdefghijk" + c,
        std::string(1, c) + accepted,
        accepted.substr(0, 10),
        std::string(3, c),
        std::string(1, c) + "Z",
    };
    for (const std::string& typed : typedAnswers) {
      const std::string onHidden = recorded::JudgeAnswer(Accepted(accepted).c_str(), Hidden(typed).c_str());
      std::string trimmedTyped = typed;
      while (!trimmedTyped.empty() && trimmedTyped.back() == ' ') trimmedTyped.pop_back();
      while (!trimmedTyped.empty() && trimmedTyped.front() == ' ') trimmedTyped.erase(0, 1);
      const std::string onPlain = recorded::JudgeAnswer(upper(accepted).c_str(), upper(trimmedTyped).c_str());
      EXPECT_EQ(onHidden, onPlain) << "byte " << b << " typed " << typed;
    }
    // A short accepted answer holding the byte.
    const std::string shortAccepted(1, c);
    // A lone space trims to nothing and gets "?"; every other byte matches itself.
    EXPECT_EQ(recorded::JudgeAnswer(Accepted(shortAccepted).c_str(), Hidden(std::string(1, c)).c_str()),
              std::string(b == ' ' ? "?" : "BRAVO"));
  }
}

// Words are counted from the accepted answer as held hidden, one more than the separators, so two
// blanks in a row give 3 and an empty answer 1; blanks, hyphens and apostrophes separate, but a
// hyphen right after "!" does not.
TEST(WordCountHint, CountsWordsOfTheReadableAnswer) {
  const struct {
    const char* answer;
    const char* hint;
  } cases[] = {
      {"paris", "en 1 mot"},      {"jean-paul", "en 2 mots"},
      {"jean!-paul", "en 1 mot"}, {"l'homme de fer", "en 4 mots"},
      {"fin!", "en 1 mot"},       {"a b!", "en 2 mots"},
      {"", "en 1 mot"},           {"!!a b", "en 2 mots"},
      {"a  b", "en 3 mots"},      {"a b c d e f g h i j", "en 10 mots"},
  };
  for (const auto& c : cases) {
    char hint[32];
    recorded::WordCountHint(Accepted(c.answer).c_str(), hint);
    EXPECT_STREQ(hint, c.hint) << c.answer;
  }
  // The most an answer can hold: 259 blanks, 260 words.
  char hint[32];
  // 259 blanks give 260 words, and "en 260 mots" fits the 32-byte hint.
  recorded::WordCountHint(Accepted(std::string(259, ' ')).c_str(), hint);
  EXPECT_STREQ(hint, "en 260 mots");
}
