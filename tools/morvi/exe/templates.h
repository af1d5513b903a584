// The quiz templates this program carries: the player with an empty quiz,
// built for each architecture it was given, and the quiz page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TemplateBytes {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};

// The template for "i686" or "x86_64", or the page's ("web"); none (size 0)
// when this program carries none for it.
TemplateBytes QuizTemplate(const std::string& arch);
