// The pictures and clips of a quiz as what is made of it stores them: the
// one media pipeline of "morvi build" and "morvi pack". Files are read,
// checked and, for a build, fitted to the boxes the player shows them in.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "source/quiz_source.h"

// One stored picture or clip.
struct MediaResource {
  int question = 0;            // from 1
  bool reveal = false;         // the question's reveal picture
  bool scrambled = true;       // stored with every byte's halves exchanged, for the system's
                               // picture loader or media player; else plain, for the
                               // player's own PNG decoder
  std::vector<uint8_t> bytes;  // as the file is, before any scrambling
};

enum class PictureHandling {
  kFitted,   // fitted to their boxes (question pictures 260 x 260, reveal pictures 260 x
             // the height of their picture row), upright, laid on the page's colour where
             // transparent, as JPEG or PNG
  kKept,     // files the player reads (JPEG, PNG, GIF, BMP) stored as given when upright
             // and opaque, others converted at their own size
  kAsGiven,  // every file stored as given; plain when its name ends in .png
};

// What plays the clips: the player's media player (a quiz executable), or
// a browser (a quiz page).
enum class ClipPlayer { kProgram, kBrowser };

// The pictures of a picture quiz (question pictures first, then reveal
// pictures, each in question order), or the clips of an audio or video
// quiz. For the program, a clip is refused when it is of no format the
// player knows, or when the player would write it with an extension that
// does not fit (an MPEG stream whose ninth byte makes it "AVI"): the media
// player would not play it; for a browser, when it is of none of the
// formats browsers play. False with a reason naming the question and the
// file. With a cache folder (media/picture_cache.h), pictures fitted before
// are read from it and those fitted now are kept in it.
bool PrepareMedia(const QuizSource& quiz, PictureHandling handling, std::vector<MediaResource>* media,
                  std::string* error, ClipPlayer player = ClipPlayer::kProgram,
                  const std::string& cache = {});

// Fits a picture quiz's question pictures into the cache folder as a build
// fits them, so that builds then read them from it: those of one part of
// parts (the pictures numbered part, part + parts, ... from 0, in question
// order), so that several processes share the work. fitted(done, count) is
// called first with none done, then as each is fitted (count those of the
// part), never at once from two threads. Reveal pictures are left to the build: their box is as high
// as the tallest question picture of their row. False with the first
// reason a picture failed for, once every picture of the part is tried.
bool FitPicturesInto(const QuizSource& quiz, const std::string& cache, int part, int parts,
                     const std::function<void(int done, int count)>& fitted, std::string* error);

// The resource id the player finds it by: 400 + q for question q's
// picture or clip, 10400 + q for its reveal picture.
int MediaResourceId(const MediaResource& media);

// What a stored file is, for messages and listings: "JPEG", "PNG", "WAV", ...
std::string MediaFormat(const MediaResource& media);
// Its file extension, without the dot.
std::string MediaExtension(const MediaResource& media);
