// Clips as the player's media player plays them: what a file holds,
// recognised by each format's own signature, and whether the player would
// hand it over as what it is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a clip file holds, recognised by each format's own signature (the
// player's quick table, FormatOfClip, only looks at two bytes).
enum class ClipContent { kUnknown, kWave, kAvi, kAsf, kMidi, kMpegAudio, kMpegStream };

ClipContent RecogniseClip(const std::vector<uint8_t>& bytes);

// Whether the player plays a clip of these first bytes (64 are enough) as
// what it is; why not otherwise.
bool ClipIsPlayable(const std::vector<uint8_t>& bytes, std::string* why);
