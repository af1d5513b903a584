// A quiz's source in one file, NAME-source.zip: its quiz.toml and the
// pictures, clips and files of questions it names, as "morvi extract"
// writes them into a folder. Written the same to the byte for the same
// files (members in name order, dated the zip writer's fixed day), and
// taken back wherever a source is: the commands unpack it into a folder of
// their own for the time they run and say every message of its files as
// ARCHIVE/MEMBER, so that an author finds the member it is about.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pack/made_quiz.h"
#include "pack/zip_writer.h"
#include "source/quiz_keys.h"
#include "source/quiz_source.h"

// The question key a stored picture or clip of a made quiz stands for in
// its source.
const QuestionKey& MediaKey(QuizMode mode, const MediaResource& media);

// The files of a made quiz's source as "morvi extract" writes them: its
// pictures and clips (q01-picture.png...), its icon, then its quiz.toml,
// which names them, as quiz->source now does; the media's bytes are moved
// into the files.
std::vector<ZipFileToWrite> ExtractedSourceFiles(MadeQuiz* quiz);

// The archive of a source's files (names relative to its quiz.toml, '/'
// between folders), in name order whatever the order given.
bool WriteSourceArchive(std::vector<ZipFileToWrite> files, std::vector<uint8_t>* archive, std::string* error);

// "morvi build ... -o OUTPUT --with-source": the archive "morvi extract
// OUTPUT -o NAME-source.zip" writes, from the made quiz's bytes, and where
// it goes: NAME-source.zip beside OUTPUT.
bool SourceArchiveOfMade(const std::string& output, const std::vector<uint8_t>& made,
                         std::vector<uint8_t>* archive, std::string* error);
std::string SourceArchiveBeside(const std::string& output);

// Whether an output named path is an archive rather than a folder (for
// "morvi extract", which only ever writes a source).
bool IsArchiveName(const std::string& path);

// A source given to a command: a quiz source as it is, or the one a source
// archive holds, unpacked into a temporary folder that lives as long as
// this object.
class GivenSource {
 public:
  GivenSource() = default;
  GivenSource(const GivenSource&) = delete;
  GivenSource& operator=(const GivenSource&) = delete;
  ~GivenSource();

  enum class Kind {
    kOther,    // no source archive: given is read as it is (a quiz source, or a made quiz)
    kArchive,  // a source archive, unpacked: Path() is its quiz.toml
    kRefused,  // a source archive that cannot be unpacked: why in *error
  };
  // A .zip that holds a quiz.toml, at its top or in its one folder (as a
  // folder zipped whole gives), is a source archive; any other file is
  // kOther, a zip of no source included (a SCORM package). Its members are
  // checked before any is unpacked: no name that leads out of its folder
  // (an absolute name, a drive, "..") or is not UTF-8 text, no two of one
  // name, no more than a quiz can need once unpacked, nothing inflating
  // beyond what deflating can give. The folders macOS adds (__MACOSX) are
  // left out.
  Kind Open(const std::string& given, std::string* error);

  // The quiz source to read: the archive's quiz.toml once unpacked, else
  // what was given.
  const std::string& Path() const { return path_; }
  bool IsArchive() const { return !folder_.empty(); }
  // For a .zip that is no source archive, why: "ARCHIVE: it holds no
  // quiz.toml", or that it is no zip or is damaged.
  const std::string& WhyNoSource() const { return whyNoSource_; }

  // Copies the archive's files, unpacked, into folder (made as needed),
  // its quiz.toml at folder's top, replacing files of the same names.
  bool CopyInto(const std::filesystem::path& folder, std::string* error) const;

  // A message as the author should read it: each path into the unpacked
  // folder said as ARCHIVE/MEMBER.
  std::string Named(std::string text) const;
  void Name(std::vector<Diagnostic>* found) const;

 private:
  std::string given_;
  std::string path_;
  std::string root_;  // the folder of the archive that holds its quiz.toml: "" or "NAME/"
  std::string whyNoSource_;
  std::filesystem::path folder_;  // the temporary folder, removed with this object
};

// Opens the source given to a command (GivenSource::Open); false, the
// reason printed, when it is an archive that cannot be unpacked.
bool OpenGivenSource(const std::string& path, GivenSource* given);

// Reads and checks the source given, every finding printed to stderr
// (archive members named as such); false when one is an error.
bool ReadCheckedSource(const GivenSource& given, QuizSource* quiz);

// The stem of the files a source archive is made into: NAME for
// NAME-source.zip.
std::filesystem::path ArchiveStem(const std::filesystem::path& archive);
