// HEIC (HEIF) photos, what an iPhone takes by default: morvi reads none,
// and says how to turn one into JPEG wherever one is given, as a picture
// or as the questions.
#pragma once
#include <string_view>

// Whether the file's first bytes are an HEIC or HEIF photo's: an ISO
// "ftyp" box naming one of HEIF's brands first.
bool IsHeicPhoto(std::string_view file);
