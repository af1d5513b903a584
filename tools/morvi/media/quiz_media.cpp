#include "media/quiz_media.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "base/files.h"
#include "common/resource_ids.h"
#include "images/picture_bytes.h"
#include "media/clips.h"
#include "media/picture_cache.h"
#include "media/picture_fitting.h"
#include "messages/messages.h"

namespace {

// "question 3: picture photos/chat.jpg", how messages name a file.
std::string Where(int question, const char* key, const std::string& file) {
  return Say(Msg::kQuestionFile, {{"question", question}, {"key", key}, {"file", file}});
}

// work(0) ... work(count - 1), in any order, at once on several threads
// where there are cores. The first exception thrown is thrown again once
// every work has ended.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// WebAssembly without threads: one after the other.
void ForEachAtOnce(size_t count, const std::function<void(size_t)>& work) {
  for (size_t i = 0; i < count; ++i) work(i);
}
#else
// Fitting a picture is independent of the others and gives the same bytes
// on whatever thread: the pictures are fitted on as many threads as the
// machine has cores, up to this many (each may hold a large picture
// decoded whole, a few hundred MB: a 32-bit morvi.exe has 2 GB).
constexpr unsigned kMostFittingThreads = 2;

void ForEachAtOnce(size_t count, const std::function<void(size_t)>& work) {
  const unsigned threads = std::min(std::max(1u, std::thread::hardware_concurrency()),
                                    static_cast<unsigned>(std::min<size_t>(count, kMostFittingThreads)));
  if (threads <= 1) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  auto worker = [&] {
    try {
      for (size_t i; !failed && (i = next++) < count;) work(i);
    } catch (...) {
      if (!failed.exchange(true)) failure = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
}
#endif

// One picture of the quiz to be fitted, and what fitting it gave.
struct PictureJob {
  int question = 0;
  const std::string* file = nullptr;
  int boxHeight = 0;
  MediaResource resource;
  FittedSize shown;
  std::string error;
  bool done = false;
};

bool PrepareClip(const std::string& file, int question, ClipPlayer player, MediaResource* resource,
                 std::string* error) {
  const std::string where = Where(question, "clip", file);
  std::string unused;
  // Refused by its size before it is read: a film may not fit in memory.
  std::error_code failed;
  const uintmax_t size = std::filesystem::file_size(PathOf(file), failed);
  if (!failed && !ClipSizeCarried(size, player == ClipPlayer::kBrowser, &unused)) {
    *error = Say(Msg::kAbout, {{"what", where}, {"message", unused}});
    return false;
  }
  if (!ReadWholeFile(file, &resource->bytes, &unused)) {
    *error = Say(Msg::kAbout, {{"what", where}, {"message", Say(Msg::kCannotBeRead)}});
    return false;
  }
  if (resource->bytes.empty()) {
    *error = Say(Msg::kAbout, {{"what", where}, {"message", Say(Msg::kEmpty)}});
    return false;
  }
  std::string why;
  const bool plays = player == ClipPlayer::kBrowser ? ClipPlaysInBrowsers(resource->bytes, &why)
                                                    : ClipIsPlayable(resource->bytes, &why);
  if (!plays) {
    *error = Say(Msg::kAbout, {{"what", where}, {"message", why}});
    return false;
  }
  resource->question = question;
  return true;
}

// A picture file as it is to be stored for a box of boxWidth x boxHeight;
// *shown is the size it shows in (none when stored as given). A browser
// is given a picture the box enlarges at its own size, without loss, to
// draw it enlarged itself: resampled into the file, its pixels would blur.
// With a cache folder, a picture fitted before is read from it, and one
// fitted now is kept in it.
bool PreparePicture(const std::string& file, int question, const char* key, int boxWidth, int boxHeight,
                    PictureHandling handling, ClipPlayer player, Rgb page, const std::string& cache,
                    MediaResource* resource, FittedSize* shown, std::string* error) {
  const std::string where = Where(question, key, file);
  const bool kept = handling == PictureHandling::kKept;
  const std::string seen =
      cache.empty() || handling == PictureHandling::kAsGiven
          ? std::string()
          : PictureSeenName(file, boxWidth, boxHeight, kept, player == ClipPlayer::kBrowser, page);
  std::string known;
  StoredPicture stored;
  if (!seen.empty() && ReadSeenEntry(cache, seen, &known) && ReadCachedPicture(cache, known, &stored)) {
    resource->question = question;
    resource->bytes = std::move(stored.bytes);
    resource->scrambled = stored.format != PictureFormat::kPng;
    *shown = FitToBox(stored.width, stored.height, boxWidth, boxHeight);
    return true;
  }
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeFile(file, &bytes, &why)) {
    *error = Say(Msg::kAbout, {{"what", where}, {"message", Say(Msg::kCannotBeRead)}});
    return false;
  }
  resource->question = question;
  if (handling == PictureHandling::kAsGiven) {
    if (bytes.empty()) {
      *error = Say(Msg::kAbout, {{"what", where}, {"message", Say(Msg::kEmpty)}});
      return false;
    }
    resource->bytes = std::move(bytes);
    resource->scrambled = LowerCaseExtension(file) != ".png";
    *shown = {0, 0};
    return true;
  }
  int width = 0, height = 0;
  const bool small =
      PictureSize(bytes, &width, &height) && FitToBox(width, height, boxWidth, boxHeight).width > width;
  const bool enlarged = player == ClipPlayer::kBrowser && small;
  const PictureFitting fitting{boxWidth, boxHeight, kept || enlarged, page, enlarged};
  const std::string entry = cache.empty() ? std::string() : PictureCacheEntry(bytes, fitting);
  if (entry.empty() || !ReadCachedPicture(cache, entry, &stored)) {
    if (!FitPictureFile(bytes, fitting.boxWidth, fitting.boxHeight, fitting.keep, fitting.background, &stored,
                        &why, fitting.lossless)) {
      *error = Say(Msg::kAbout, {{"what", where}, {"message", why}});
      return false;
    }
    // A file stored as given is read as quickly as its copy would be.
    if (!entry.empty() && stored.bytes != bytes) WriteCachedPicture(cache, entry, stored);
  }
  if (!seen.empty() && stored.bytes != bytes) {
    WriteSeenEntry(cache, seen, entry);
    // A picture its box does not enlarge is fitted alike for a program and
    // a page: the other finds it without reading the file either.
    const std::string other =
        small ? std::string()
              : PictureSeenName(file, boxWidth, boxHeight, kept, player != ClipPlayer::kBrowser, page);
    if (!other.empty()) WriteSeenEntry(cache, other, entry);
  }
  resource->bytes = std::move(stored.bytes);
  // The player's own decoder reads PNG from RT_RCDATA; the system's
  // picture loader everything else, scrambled.
  resource->scrambled = stored.format != PictureFormat::kPng;
  *shown = FitToBox(stored.width, stored.height, boxWidth, boxHeight);
  return true;
}

}  // namespace

bool PrepareMedia(const QuizSource& quiz, PictureHandling handling, std::vector<MediaResource>* media,
                  std::string* error, ClipPlayer player, const std::string& cache) {
  media->clear();
  const int count = static_cast<int>(quiz.questions.size());
  if (IsMediaMode(quiz.mode)) {
    for (int q = 1; q <= count; ++q) {
      const std::string& file = quiz.questions[q - 1].clip;
      if (file.empty()) continue;
      MediaResource resource;
      if (!PrepareClip(file, q, player, &resource, error)) return false;
      media->push_back(std::move(resource));
    }
    return true;
  }
  if (quiz.mode != QuizMode::kPicture) return true;
  // Pictures lie on the page: its colour shows around them and through them.
  const Rgb page{quiz.pageColour[0], quiz.pageColour[1], quiz.pageColour[2]};
  // Question pictures first: each picture row is as high as its tallest
  // picture, and a reveal picture fits the width of a question picture
  // and the height of its row. What fails first in that order is told.
  const auto fitAll = [&](std::vector<PictureJob>* jobs, const char* key, bool reveal) {
    ForEachAtOnce(jobs->size(), [&](size_t i) {
      PictureJob& job = (*jobs)[i];
      job.done = PreparePicture(*job.file, job.question, key, kPictureBox, job.boxHeight, handling, player,
                                page, cache, &job.resource, &job.shown, &job.error);
      job.resource.reveal = reveal;
    });
    for (PictureJob& job : *jobs) {
      if (!job.done) {
        *error = job.error;
        return false;
      }
    }
    return true;
  };
  std::vector<PictureJob> pictures;
  for (int q = 1; q <= count; ++q) {
    const std::string& file = quiz.questions[q - 1].picture;
    if (!file.empty()) pictures.push_back({q, &file, kPictureBox, {}, {}, {}, false});
  }
  if (!fitAll(&pictures, "picture", false)) return false;
  int rowHeights[kMaxPictureRows] = {};
  for (PictureJob& job : pictures) {
    int& row = rowHeights[(job.question - 1) / kPictureRowSize];
    if (job.shown.height > row) row = job.shown.height;
    media->push_back(std::move(job.resource));
  }
  std::vector<PictureJob> reveals;
  for (int q = 1; q <= count; ++q) {
    const std::string& file = quiz.questions[q - 1].revealPicture;
    if (!file.empty())
      reveals.push_back({q, &file, rowHeights[(q - 1) / kPictureRowSize], {}, {}, {}, false});
  }
  if (!fitAll(&reveals, "reveal_picture", true)) return false;
  for (PictureJob& job : reveals) media->push_back(std::move(job.resource));
  return true;
}

bool FitPicturesInto(const QuizSource& quiz, const std::string& cache, int part, int parts,
                     const std::function<void(int done, int count)>& fitted, std::string* error) {
  if (quiz.mode != QuizMode::kPicture) return true;
  const Rgb page{quiz.pageColour[0], quiz.pageColour[1], quiz.pageColour[2]};
  std::vector<PictureJob> jobs;
  int at = 0;
  for (int q = 1; q <= static_cast<int>(quiz.questions.size()); ++q) {
    const std::string& file = quiz.questions[q - 1].picture;
    if (file.empty() || at++ % parts != part) continue;
    jobs.push_back({q, &file, kPictureBox, {}, {}, {}, false});
  }
  std::mutex told;
  int done = 0;
  fitted(0, static_cast<int>(jobs.size()));
  ForEachAtOnce(jobs.size(), [&](size_t i) {
    PictureJob& job = jobs[i];
    job.done = PreparePicture(*job.file, job.question, "picture", kPictureBox, job.boxHeight,
                              PictureHandling::kFitted, ClipPlayer::kProgram, page, cache, &job.resource,
                              &job.shown, &job.error);
    job.resource.bytes.clear();
    const std::lock_guard<std::mutex> lock(told);
    fitted(++done, static_cast<int>(jobs.size()));
  });
  for (const PictureJob& job : jobs) {
    if (!job.done) {
      *error = job.error;
      return false;
    }
  }
  return true;
}

int MediaResourceId(const MediaResource& media) {
  // A clip has its question's picture id.
  return media.reveal ? RevealPictureResourceId(media.question) : PictureResourceId(media.question);
}

std::string MediaFormat(const MediaResource& media) {
  const PictureFormat picture = SniffPictureFormat(media.bytes);
  if (picture != PictureFormat::kUnknown) return PictureFormatName(picture);
  switch (RecogniseClip(media.bytes)) {
    case ClipContent::kWave: return "WAV";
    case ClipContent::kAvi: return "AVI";
    case ClipContent::kAsf: return "WMV";
    case ClipContent::kMidi: return "MID";
    case ClipContent::kMpegAudio: return "MP3";
    case ClipContent::kMpegStream: return "MPG";
    case ClipContent::kMp4: return "MP4";
    case ClipContent::kOgg: return "OGG";
    case ClipContent::kWebm: return "WEBM";
    case ClipContent::kUnknown: break;
  }
  return "data";
}

std::string MediaExtension(const MediaResource& media) {
  std::string format = MediaFormat(media);
  if (format == "JPEG") return "jpg";
  for (char& c : format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return format == "data" ? "bin" : format;
}
