// What the author's screen shows of a file or folder made into its quiz
// (CheckAndMakeBeside): a row per message, and a status line. Both are
// kept in the catalogue's form, so that the screen says them again in the
// other language without reading or making anything again.
#pragma once
#include <iterator>
#include <string>
#include <vector>

#include "cli/authoring.h"
#include "messages/messages.h"
#include "web/scorm_manifest.h"

struct AuthorRow {
  std::string file;  // as the finding names it; the screen shows its name
  int line = 0;      // 0: none
  int column = 0;
  Said message;  // with its kind: "Erreur : ..."
};

struct AuthorView {
  std::vector<AuthorRow> rows;
  Said status;
  std::string program;  // the quiz executable made, which Play opens; empty when none
  std::string page;     // the quiz page made beside it; empty when none
  std::string source;   // the source both were made from
};

// The view of outcome, what was made of given; its findings' texts are
// recalled from recorder, alive on the thread that made them.
AuthorView ViewOfMade(const std::string& given, const MadeBeside& outcome, const MessageRecorder& recorder);

// Where the SCORM package of the quiz view shows goes: NAME.zip beside
// NAME.exe and NAME.html once a make wrote both, for it holds their page;
// empty when there is nothing to package.
std::string PackageBeside(const AuthorView& view);

// Writes the package of the quiz view shows, in version ("1.2" or "2004",
// as --scorm takes it), at PackageBeside(view), atomically: the bytes
// "morvi build SOURCE --scorm VERSION -o PACKAGE" writes. The source is read
// again, and nothing is written when it no longer gives the page made
// beside it (changed since), so the files beside it stay of one build. The
// view's status says what was written, or why nothing was, with a row for
// the reason; messages are recalled from recorder.
void MakePackageBeside(AuthorView* view, const std::string& version, const MessageRecorder& recorder);

// The package's versions the screen offers, in kScormVersionNames' order:
// the first is the one most platforms take.
constexpr Msg kAuthorPackageVersions[] = {Msg::kAuthorPackage12, Msg::kAuthorPackage2004};
static_assert(std::size(kAuthorPackageVersions) == std::size(kScormVersionNames), "a label per version");

// A row as the commands print a message, FILE:LINE:COLUMN: message (the
// line and column left out when there are none), in language.
std::string RowLine(Language language, const AuthorRow& row);

// The name of a file, without its folder (either slash).
std::string FileNameOf(const std::string& path);

// The labels of the screen's buttons, for the width they need in either
// language.
constexpr Msg kAuthorButtons[] = {Msg::kAuthorChooseFile,  Msg::kAuthorChooseFolder, Msg::kAuthorCheckAgain,
                                  Msg::kAuthorPlay,        Msg::kAuthorOpenFolder,   Msg::kAuthorPackage,
                                  Msg::kAuthorLanguageName};
