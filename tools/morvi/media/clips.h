// Clips as the player's media player plays them: what a file holds,
// recognised by each format's own signature, and whether the player would
// hand it over as what it is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a clip file holds, recognised by each format's own signature (the
// player's quick table, FormatOfClip, only looks at two bytes).
enum class ClipContent { kUnknown, kWave, kAvi, kAsf, kMidi, kMpegAudio, kMpegStream, kMp4, kOgg, kWebm };

ClipContent RecogniseClip(const std::vector<uint8_t>& bytes);

// The largest clip a quiz carries, in MB: a program or page holds its
// clips whole, and is made (by morvi.exe, or by the studio in a browser
// tab's memory, 2 GB at most) with a copy or two of each; a film larger
// than this is cut or made smaller first.
constexpr uintmax_t kMostClipMegabytes = 200;
// The largest clip a quiz page carries, in MB: it holds its clips as text,
// a third larger, which the browser reads whole as the page opens, on a
// phone too. A larger one is played by the program, which still takes it.
constexpr uintmax_t kMostPageClipMegabytes = 50;
constexpr uintmax_t kMegabyte = 1024 * 1024;

// Whether a clip of that many bytes is carried by a program (or, with
// page, by a quiz page too); why not otherwise, saying the limit and why.
bool ClipSizeCarried(uintmax_t size, bool page, std::string* why);

// Whether the player plays a clip of these first bytes (64 are enough) as
// what it is; why not otherwise. An MP4 file is written as .MPG by the
// player's table, and the system's media player reads it by its content.
bool ClipIsPlayable(const std::vector<uint8_t>& bytes, std::string* why);

// Whether browsers play the whole clip: MP3, WAV (PCM), Ogg Vorbis or Opus,
// MP4 with H.264 video and AAC or MP3 sound, WebM. Why not otherwise,
// naming the formats they play.
bool ClipPlaysInBrowsers(const std::vector<uint8_t>& bytes, std::string* why);

// The type a browser is told the clip has ("audio/mpeg", "video/mp4", ...);
// video is whether it is shown in a video player.
std::string ClipMimeType(const std::vector<uint8_t>& bytes, bool video);
