// The pictures of a picture quiz and the clips of an audio or video quiz
// as resources of its executable: question q's picture or clip has id
// 400 + q, its reveal picture 10400 + q. A PNG file is stored plain as
// RT_RCDATA, for the program's own decoder; any other picture file, and
// every clip, is stored scrambled as "IMG", for the system's picture
// loader or media player.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "source/quiz_source.h"

struct PictureResource {
  int id;
  bool png;                    // RT_RCDATA, plain; otherwise "IMG", scrambled
  std::vector<uint8_t> bytes;  // as stored
  bool clip = false;           // a clip rather than a picture (only its file's name differs)
};

// What a clip file holds, recognised by each format's own signature (the
// player's quick table, FormatOfClip, only looks at two bytes).
enum class ClipContent { kUnknown, kWave, kAvi, kAsf, kMidi, kMpegAudio, kMpegStream };

ClipContent RecogniseClip(const std::vector<uint8_t>& bytes);

// Whether the player plays a clip of these first bytes (64 are enough) as
// what it is; why not otherwise.
bool ClipIsPlayable(const std::vector<uint8_t>& bytes, std::string* why);

// Reads every picture and clip file the quiz names; false with a reason
// when one is missing, unreadable or empty. A clip is refused, with its
// question and file named, when it is of no format the player knows or
// when the player would write it with an extension that does not fit (an
// MPEG stream whose ninth byte makes it "AVI"): the media player would not
// play it. Nothing about clips is only warned about.
bool CollectPictures(const QuizSource& quiz, std::vector<PictureResource>* pictures, std::string* error);

// Writes each picture into dir and dir/resources.rc naming them (an empty
// list for a quiz without pictures).
bool WritePictureResources(const std::vector<PictureResource>& pictures, const std::string& dir,
                           std::string* error);
