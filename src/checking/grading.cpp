#include "checking/grading.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "package/hidden_form.h"
#include "package/quiz.h"

namespace {

// By Verdict, in its order. The accent spelled out, so the bytes do not
// depend on the compiler's character set.
const char* const kVerdictTexts[kVerdictCount] = {
    "?",
    "BRAVO",
    "FAUX",
    "Anagramme",
    "Quasiment",
    "Presque",
    "Trop court",
    "Trop long",
    "Pas loin",
    "y a de l'id\351e",  // octal: a hex escape would take the "e" in
};

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

bool SameBytesInAnyOrder(const char* a, size_t la, const char* b, size_t lb) {
  if (la != lb) return false;
  int counts[256] = {};
  for (size_t i = 0; i < la; ++i) {
    ++counts[Bytes(a)[i]];
    --counts[Bytes(b)[i]];
  }
  for (int count : counts) {
    if (count != 0) return false;
  }
  return true;
}

}  // namespace

int EditDistance(const char* a, const char* b) {
  size_t la = std::strlen(a), lb = std::strlen(b);
  // The distance is symmetric: b is made the shorter text, the one a row
  // of the table spans.
  if (lb > la) {
    const char* text = a;
    a = b;
    b = text;
    const size_t length = la;
    la = lb;
    lb = length;
  }
  // Two rows of the (la + 1) x (lb + 1) table; answers never pass 259 bytes,
  // so the player's rows fit on the stack. Longer texts (the authoring
  // tools') take the heap; should even that fail, the distance is not
  // known and the largest it can be is given.
  int small[2][kTextSize];
  int* large = nullptr;
  int* previous = small[0];
  int* current = small[1];
  if (lb >= static_cast<size_t>(kTextSize)) {
    large = static_cast<int*>(std::malloc(2 * (lb + 1) * sizeof(int)));
    if (large == nullptr) return static_cast<int>(la);
    previous = large;
    current = previous + lb + 1;
  }
  for (size_t j = 0; j <= lb; ++j) previous[j] = static_cast<int>(j);
  for (size_t i = 1; i <= la; ++i) {
    current[0] = static_cast<int>(i);
    const char ai = a[i - 1];
    for (size_t j = 1; j <= lb; ++j) {
      int best = previous[j - 1] + (ai == b[j - 1] ? 0 : 1);
      if (previous[j] + 1 < best) best = previous[j] + 1;
      if (current[j - 1] + 1 < best) best = current[j - 1] + 1;
      current[j] = best;
    }
    int* swap = previous;
    previous = current;
    current = swap;
  }
  const int distance = previous[lb];
  std::free(large);
  return distance;
}

int FindInside(const char* accepted, const char* typed) {
  const size_t la = std::strlen(accepted), lt = std::strlen(typed);
  const bool typedShorter = lt < la;
  const char* s = typedShorter ? typed : accepted;
  const char* l = typedShorter ? accepted : typed;
  const size_t ls = typedShorter ? lt : la, ll = typedShorter ? la : lt;
  const int sign = typedShorter ? -1 : 1;
  if (ls == 0) return 0;
  size_t j = 0;
  for (;;) {
    while (j < ll && l[j] != s[0]) ++j;
    if (j == ll) return 0;
    size_t i = 0;
    while (i < ls && j < ll && s[i] == l[j]) {
      ++i;
      ++j;
    }
    if (i == ls) return 2 * sign;
  }
}

Verdict GradeMiss(const char* accepted, const char* typed, int d) {
  const size_t la = std::strlen(accepted), lt = std::strlen(typed);
  if (SameBytesInAnyOrder(accepted, la, typed, lt)) return Verdict::kAnagram;
  if (d == 1) return Verdict::kAlmost;
  if (d == 2) return Verdict::kNearly;
  switch (FindInside(accepted, typed)) {
    case -2:  // a part of the accepted answer
      if (la <= 9) return Verdict::kWrong;
      if (5 * lt > 4 * la) return Verdict::kTooShort;  // more than 80 %
      if (4 * lt > 3 * la) return Verdict::kNotFar;    // more than 75 %
      return Verdict::kWrong;
    case 2: {  // the accepted answer with extra bytes around it
      const size_t extra = lt - la;
      if (extra > 20) return Verdict::kWrong;
      if (extra > 10) return Verdict::kNotFar;
      return Verdict::kTooLong;
    }
    default: {  // similarity above 80 %
      const size_t longest = la > lt ? la : lt;
      return longest > 5 * static_cast<size_t>(d) ? Verdict::kSomeIdea : Verdict::kWrong;
    }
  }
}

void NormaliseAnswer(const char* text, char* hidden, size_t size) {
  size_t begin = 0, end = std::strlen(text);
  while (end > begin && text[end - 1] == ' ') --end;
  while (begin < end && text[begin] == ' ') ++begin;
  size_t n = 0;
  for (size_t i = begin; i < end && n + 1 < size; ++i) {
    hidden[n++] = static_cast<char>(HideByte(static_cast<uint8_t>(text[i])));
  }
  hidden[n] = '\0';
}

Verdict JudgeTyped(const char* accepted, const char* typed) {
  if (typed[0] == '\0') return Verdict::kEmpty;
  if (std::strlen(accepted) <= kShortAnswer) {
    return std::strcmp(accepted, typed) == 0 ? Verdict::kRight : Verdict::kWrong;
  }
  const int d = EditDistance(accepted, typed);
  return d == 0 ? Verdict::kRight : GradeMiss(accepted, typed, d);
}

const char* JudgeAnswer(const char* accepted, const char* typed) {
  return VerdictText(JudgeTyped(accepted, typed));
}

const char* VerdictText(Verdict verdict) {
  const int index = static_cast<int>(verdict);
  return index < kVerdictCount ? kVerdictTexts[index] : kVerdictTexts[0];
}

VerdictColour ColourOfVerdict(Verdict verdict) {
  switch (verdict) {
    case Verdict::kEmpty: return VerdictColour::kNone;
    case Verdict::kRight: return VerdictColour::kRight;
    case Verdict::kWrong: return VerdictColour::kWrong;
    case Verdict::kAnagram: return VerdictColour::kAnagram;
    default: return VerdictColour::kHint;
  }
}

int CountAnswerWords(const char* hiddenAnswer) {
  constexpr uint8_t kBlank = SwapNibbles(' '), kApostrophe = SwapNibbles('\''), kHyphen = SwapNibbles('-'),
                    kBang = SwapNibbles('!');
  int separators = 0;
  for (const char* p = hiddenAnswer; *p != '\0'; ++p) {
    const uint8_t b = static_cast<uint8_t>(*p);
    if (b == kBang) {
      if (p[1] == '\0') break;
      ++p;  // the protected character
    } else if (b == kBlank || b == kApostrophe || b == kHyphen) {
      ++separators;
    }
  }
  return separators + 1;
}

void WordCountHint(const char* hiddenAnswer, char* hint) {
  // At most 260 words: "en 260 mots" fits the 32 bytes with room to spare.
  const int words = CountAnswerWords(hiddenAnswer);
  char digits[12];
  int count = 0;
  for (int n = words; count == 0 || n > 0; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
  char* out = hint;
  for (const char* p = "en "; *p != '\0'; ++p) *out++ = *p;
  while (count > 0) *out++ = digits[--count];
  for (const char* p = words > 1 ? " mots" : " mot"; *p != '\0'; ++p) *out++ = *p;
  *out = '\0';
}
