// Audio and video clips: the player writes each clip it plays to a file in
// the temporary folder, and the system's media player chooses how to read
// it by the file's extension. The extension comes from the clip's first
// bytes, by a quick table that knows the formats quizzes carry.
#pragma once
#include <cstddef>
#include <cstdint>

enum class ClipFormat { kWav, kAvi, kMp3, kMpg, kWmv, kMid };

// The extension of the file a clip of that format is written to: three
// capitals, no dot ("WAV", "AVI", "MP3", "MPG", "WMV", "MID").
const char* ClipExtension(ClipFormat format);

// The format a clip is written as, from its first bytes b[]; the first
// row that matches wins:
//   b[0] 'R' (RIFF):  b[8] 'W' WAV, b[8] 'A' AVI, otherwise MP3
//   b[0] 0x00:        b[8] 'A' or 'W' AVI, otherwise MPG (MPEG stream)
//   b[0] '0' (ASF):   WMV
//   b[0] 'M' (MThd):  MID
//   b[0] 0xFF:        b[1] 0x00 MPG, otherwise MP3 (frame sync)
//   anything else:    MP3 ("ID3" among them)
// A byte the clip does not have matches no value: a clip shorter than nine
// bytes is never read past its end ("RIFF" alone is MP3, a lone 0xFF MP3),
// and an empty clip is MP3.
ClipFormat FormatOfClip(const uint8_t* bytes, size_t size);

// Whether a clip is cut short where its own header says how long it is: a
// RIFF file (WAV, AVI) shorter than its RIFF size, an ASF file shorter than
// its header object, a MIDI file shorter than its header chunk, or any of
// them without room for those fields. The system's player may fail badly
// on such a file (its decoders are not all careful). MPEG streams (MP3,
// MPG) carry no length and are never cut short by this measure: their
// decoders stop at the last whole frame.
bool ClipIsCutShort(const uint8_t* bytes, size_t size);
