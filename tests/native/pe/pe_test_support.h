// Shared by the PE tests: the fixture images (fixture.rc.in) and small
// builders of resources.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pe_image.h"

// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);
// A file of the test build folder, or of the tests' source folder.
std::string FixturePath(const std::string& name);
std::string SourcePath(const std::string& name);

// The 32- or 64-bit fixture program; empty when it cannot be read.
std::vector<uint8_t> LoadFixture(int bits);
// An empty fixture skips the test only when the build had no cross
// compilers to make it (PE_FIXTURES_BUILT is 0); a fixture the build made
// but that cannot be read fails it.
#define SKIP_WITHOUT(fixture)                                                                         \
  if ((fixture).empty()) {                                                                            \
    if (PE_FIXTURES_BUILT) FAIL() << "a PE fixture the build made cannot be read in " PE_FIXTURE_DIR; \
    GTEST_SKIP() << "no PE fixture: the build found no mingw-w64 cross compilers";                    \
  }

// The start of the fixture's 70-byte block in its .data section.
std::vector<uint8_t> BlockMarker();

// "TYPE/NAME/LANGUAGE" of each resource, in the list's order, and what the
// fixture holds in directory order.
std::vector<std::string> ResourceKeys(const std::vector<Resource>& resources);
std::vector<std::string> FixtureResourceKeys();

Resource MakeResource(ResourceName type, ResourceName name, uint16_t language, std::vector<uint8_t> bytes);
// `size` bytes of a repeating pattern that differs with `seed`.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed);

// The resources a quiz adds to the template: "PATCH" 104 and 105, "IMG"
// 400 + q and 10400 + q, RT_RCDATA pictures (one large), in French.
std::vector<Resource> QuizResources();
