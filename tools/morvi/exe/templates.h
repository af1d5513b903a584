// The quiz templates this program carries: the player with an empty quiz,
// built for each architecture it was given, and the quiz page; and the
// studio page, which carries them in turn. Natively they are in the
// program (templates.cpp); in the studio's worker they are files the page
// writes (templates_files.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TemplateBytes {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  // What holds the bytes when they were read rather than carried; bytes
  // stays valid as long as a copy of this lives.
  std::shared_ptr<const std::vector<uint8_t>> held;
};

// The template for "i686" or "x86_64", or the page's ("web"); none (size 0)
// when this program carries none for it.
TemplateBytes QuizTemplate(const std::string& arch);

// The studio page with its marks where the templates go; none (size 0) when
// this program carries no studio.
TemplateBytes StudioShell();
