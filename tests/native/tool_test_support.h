// What the tests of the authoring tools share: small picture files made in
// memory, and a folder of their own for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

// Where a 24-bit BMP's pixel rows start, and the bytes of one row.
constexpr int kBmpPixelsAt = 54;
int BmpStride(int width);

// A 24-bit bottom-up BMP of width x height, every byte of its rows fill.
std::string Bmp24(int width, int height, char fill);

std::string ReadText(const std::filesystem::path& path);

// A fresh folder for each test, named after it and removed after it.
class TestFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes bytes to name (folders made as needed) in the test's folder and
  // returns its path.
  std::string Write(const std::string& name, const std::string& bytes);

  std::filesystem::path dir_;
};
