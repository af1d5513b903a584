// The checks of the media files a quiz names.
#include <algorithm>
#include <filesystem>

#include "base/files.h"
#include "check/findings.h"
#include "icon_group.h"
#include "images/picture_bytes.h"
#include "media/clips.h"
#include "media/picture_fitting.h"
#include "messages/messages.h"
#include "page/clip_format.h"
#include "source/heic_photos.h"

namespace {

// The head of a picture file that holds its size in any file a camera or
// an editor writes (a JPEG's frame header comes after its metadata and
// thumbnail); the whole file is read when the head does not tell.
constexpr size_t kPictureHead = 256 * 1024;
// Enough of a clip for RecogniseClip and FormatOfClip.
constexpr size_t kClipHead = 64;
// A picture shown at less than this share of its box's area shows small.
constexpr double kSmallShare = 0.5;

class MediaChecker {
 public:
  MediaChecker(const QuizSource& quiz, Findings& found) : quiz_(quiz), found_(found) {}

  // The size of the picture at path as it shows; false (with an error
  // added) when it is missing, no picture, or does not hold its whole
  // picture. A file larger than its head is read whole only when the head
  // does not tell its size, or its last bytes are not how a whole picture
  // of its format ends.
  bool PictureFileSize(const std::string& path, const SourceSpot& spot, const std::string& where, int* width,
                       int* height) {
    std::vector<uint8_t> head, tail;
    if (!ReadFileEnds(path, kPictureHead, kPictureEndBytes, &head, &tail)) {
      found_.Add(spot, Severity::kError, where, Say(Msg::kCannotRead, {{"file", path}}));
      return false;
    }
    if (head.empty()) {
      found_.Add(spot, Severity::kError, where, Say(Msg::kFileEmpty, {{"file", path}}));
      return false;
    }
    const bool headIsAll = tail.empty();
    std::vector<uint8_t> whole;
    auto all = [&]() -> const std::vector<uint8_t>& {
      std::string unused;
      if (!headIsAll && whole.empty()) ReadWholeFile(path, &whole, &unused);
      return headIsAll ? head : whole;
    };
    if (SniffPictureFormat(head) == PictureFormat::kWebp && !ReadsWebp()) {
      found_.Add(spot, Severity::kError, where,
                 Say(Msg::kFileProblem, {{"file", path}, {"message", Say(Msg::kNoWebp)}}));
      return false;
    }
    if (!PictureSize(head, width, height) && (headIsAll || !PictureSize(all(), width, height))) {
      found_.Add(spot, Severity::kError, where,
                 IsHeicPhoto(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()))
                     ? Say(Msg::kFileProblem, {{"file", path}, {"message", Say(Msg::kSkipHeic)}})
                     : Say(Msg::kNoPicture, {{"file", path}, {"value", Say(Msg::kPictureFormatsRead)}}));
      return false;
    }
    if (!headIsAll && PictureEndsWhole(SniffPictureFormat(head), tail)) return true;
    const std::string damage = PictureDamage(all());
    if (damage.empty()) return true;
    found_.Add(spot, Severity::kError, where, Say(Msg::kFileProblem, {{"file", path}, {"message", damage}}));
    return false;
  }

  void CheckShape(int width, int height, int boxWidth, int boxHeight, const SourceSpot& spot,
                  const std::string& where) {
    const FittedSize shown = FitToBox(width, height, boxWidth, boxHeight);
    if (static_cast<double>(shown.width) * shown.height < kSmallShare * boxWidth * boxHeight) {
      found_.Add(spot, Severity::kWarning, where,
                 Say(Msg::kPictureShowsSmall,
                     {{"picture", Say(Msg::kSize, {{"width", width}, {"height", height}})},
                      {"shown", Say(Msg::kSize, {{"width", shown.width}, {"height", shown.height}})},
                      {"box", Say(Msg::kSize, {{"width", boxWidth}, {"height", boxHeight}})}}));
    }
  }

  void CheckClip(const std::string& path, const SourceSpot& spot, const std::string& where) {
    std::vector<uint8_t> head;
    if (!ReadFileHead(path, kClipHead, &head))
      return found_.Add(spot, Severity::kError, where, Say(Msg::kCannotRead, {{"file", path}}));
    if (head.empty())
      return found_.Add(spot, Severity::kError, where, Say(Msg::kFileEmpty, {{"file", path}}));
    std::string why;
    if (!ClipIsPlayable(head, &why))
      return found_.Add(spot, Severity::kError, where,
                        Say(Msg::kFileProblem, {{"file", path}, {"message", why}}));
    // Its size, without reading it: a film may be larger than any quiz
    // carries, or than a page does.
    std::error_code failed;
    const uintmax_t size = std::filesystem::file_size(PathOf(path), failed);
    if (failed) return;
    if (!ClipSizeCarried(size, false, &why)) {
      found_.Add(spot, Severity::kError, where, Say(Msg::kFileProblem, {{"file", path}, {"message", why}}));
    } else if (!ClipSizeCarried(size, true, &why)) {
      found_.Add(spot, Severity::kWarning, where, Say(Msg::kFileProblem, {{"file", path}, {"message", why}}));
    }
  }

  // The icon as build puts it in the program: its images replace an icon
  // group, here one of a single image.
  void CheckIcon() {
    std::vector<uint8_t> ico;
    std::string why;
    if (!ReadWholeFile(quiz_.icon, &ico, &why) || ico.empty()) {
      return found_.Add(quiz_.SpotOf("icon"), Severity::kError, "icon",
                        Say(Msg::kCannotRead, {{"file", quiz_.icon}}));
    }
    constexpr uint16_t kGroup = 1;
    Resource group;
    group.type = ResourceName::Id(kRtGroupIcon);
    group.name = ResourceName::Id(kGroup);
    group.bytes = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kGroup, 0};  // GRPICONDIR, one entry
    std::vector<Resource> resources = {group};
    if (!ReplaceIconGroup(&resources, group.name, ico, &why)) {
      found_.Add(quiz_.SpotOf("icon"), Severity::kError, "icon",
                 Say(Msg::kFileProblem, {{"file", quiz_.icon}, {"message", why}}));
    }
  }

  void Run() {
    if (!quiz_.icon.empty()) CheckIcon();
    int rowHeights[kMaxPictureRows] = {};
    for (size_t i = 0; i < quiz_.questions.size(); ++i) {
      const QuizQuestion& q = quiz_.questions[i];
      const int number = static_cast<int>(i) + 1;
      if (!q.clip.empty()) CheckClip(q.clip, q.SpotOf("clip"), Findings::Question(number, "clip"));
      int width = 0, height = 0;
      if (q.picture.empty() || !PictureFileSize(q.picture, q.SpotOf("picture"),
                                                Findings::Question(number, "picture"), &width, &height)) {
        continue;
      }
      CheckShape(width, height, kPictureBox, kPictureBox, q.SpotOf("picture"),
                 Findings::Question(number, "picture"));
      if (i / kPictureRowSize >= kMaxPictureRows) continue;  // refused as too many already
      int& row = rowHeights[i / kPictureRowSize];
      row = std::max(row, FitToBox(width, height, kPictureBox, kPictureBox).height);
    }
    for (size_t i = 0; i < quiz_.questions.size(); ++i) {
      const QuizQuestion& q = quiz_.questions[i];
      const std::string where = Findings::Question(static_cast<int>(i) + 1, "reveal_picture");
      int width = 0, height = 0;
      if (q.revealPicture.empty() ||
          !PictureFileSize(q.revealPicture, q.SpotOf("reveal_picture"), where, &width, &height)) {
        continue;
      }
      const int rowHeight = i / kPictureRowSize < kMaxPictureRows ? rowHeights[i / kPictureRowSize] : 0;
      if (rowHeight > 0) CheckShape(width, height, kPictureBox, rowHeight, q.SpotOf("reveal_picture"), where);
    }
  }

 private:
  const QuizSource& quiz_;
  Findings& found_;
};

}  // namespace

void CheckMedia(const QuizSource& quiz, Findings* found) { MediaChecker(quiz, *found).Run(); }
