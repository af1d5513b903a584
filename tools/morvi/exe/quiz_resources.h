// The named resource types a quiz executable holds beside its template's
// own: the quiz package's blocks 1 and 2, and the scrambled pictures and
// clips (common/resource_ids.h).
#pragma once
#include <string>

#include "common/resource_ids.h"
#include "pe_image.h"

inline ResourceName NamedType(const char* ascii) {
  std::u16string name;
  for (const char* p = ascii; *p != '\0'; ++p) name.push_back(static_cast<char16_t>(*p));
  return ResourceName::Name(name);
}

inline ResourceName QuizBlockType() { return NamedType(kQuizBlockType); }
inline ResourceName ScrambledType() { return NamedType(kScrambledType); }
