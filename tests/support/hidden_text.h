// An accepted answer as the loader holds it: every byte in hidden form.
#pragma once
#include <cstdint>
#include <string>

#include "package/hidden_form.h"

inline std::string Hidden(const char* plain) {
  std::string hidden;
  for (const char* p = plain; *p != '\0'; ++p)
    hidden += static_cast<char>(HideByte(static_cast<uint8_t>(*p)));
  return hidden;
}
