// What the author's screen shows of a file or folder made into its quiz
// (CheckAndMakeBeside): a row per message, and a status line. Both are
// kept in the catalogue's form, so that the screen says them again in the
// other language without reading or making anything again.
#pragma once
#include <string>
#include <vector>

#include "cli/authoring.h"
#include "messages/messages.h"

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
};

// The view of outcome, what was made of given; its findings' texts are
// recalled from recorder, alive on the thread that made them.
AuthorView ViewOfMade(const std::string& given, const MadeBeside& outcome, const MessageRecorder& recorder);

// A row as the commands print a message, FILE:LINE:COLUMN: message (the
// line and column left out when there are none), in language.
std::string RowLine(Language language, const AuthorRow& row);

// The name of a file, without its folder (either slash).
std::string FileNameOf(const std::string& path);

// The labels of the screen's buttons, for the width they need in either
// language.
constexpr Msg kAuthorButtons[] = {Msg::kAuthorChooseFile, Msg::kAuthorChooseFolder, Msg::kAuthorCheckAgain,
                                  Msg::kAuthorPlay,       Msg::kAuthorOpenFolder,   Msg::kAuthorLanguageName};
