// The commands of morvi. Each takes the arguments after its name and
// returns the process exit status; reasons for failure go to stderr as one
// line each. Their usage texts are written once, in kCommands.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "package/quiz.h"

using Arguments = std::vector<std::string>;

int RunNew(const Arguments& args);
int RunCheck(const Arguments& args);
int RunPlay(const Arguments& args);
int RunBuild(const Arguments& args);
int RunExtract(const Arguments& args);
int RunShow(const Arguments& args);
int RunExport(const Arguments& args);
int RunPack(const Arguments& args);
int RunScramble(const Arguments& args);
int RunGrade(const Arguments& args);

struct Command {
  const char* name;
  int (*run)(const Arguments&);
  const char* usage;
  const char* summary;
  const char* details;  // what "morvi help COMMAND" adds
  const char* example;
};

// In the order "morvi help" lists them.
inline constexpr Command kCommands[] = {
    {"new", RunNew,
     "morvi new DIR [--mode text|picture|audio|video] [--from FOLDER|FILE] [--answer-side term|definition]",
     "start a quiz: write DIR/quiz.toml, every key explained",
     "With --from FOLDER, one question per picture or clip of FOLDER, in name order, the file's name\n"
     "(underscores as blanks) as a first guess of the answer; the mode is guessed from the files\n"
     "unless --mode says it, and every other file is listed with why it was skipped. With --from FILE,\n"
     "the questions of a Moodle GIFT file, of flash cards exported from Quizlet or Anki, or of a\n"
     "spreadsheet saved as CSV, told apart by name and content; what is left out is listed.\n"
     "--answer-side says which side of the cards the player types (by default Quizlet's term and\n"
     "Anki's back). An existing quiz.toml is never overwritten.",
     "morvi new animaux --from photos"},
    {"check", RunCheck, "morvi check QUIZ.toml", "list every problem of a quiz source, line by line",
     "Each problem as FILE:LINE:COLUMN: error|warning|note: message (the spreadsheet's row and column\n"
     "for questions from a CSV file). Errors stop a build; warnings are what would have a player judged\n"
     "wrong or misled. A quiz check passes, build accepts, but for pictures that do not decode whole:\n"
     "check reads their size and last bytes, build decodes them (a note on stderr says so). Exit status\n"
     "1 when there is an error, 0 otherwise.",
     "morvi check quiz.toml"},
    {"play", RunPlay, "morvi play QUIZ.toml | QUIZ.exe | QUIZ.html", "build the quiz and open it to try it",
     "The quiz is built into a temporary folder and opened there (under Wine on Linux), so the answers\n"
     "it saves stay out of your folders; the folder is removed when the quiz is closed. A quiz page\n"
     "opens in the default browser, which keeps its answers.",
     "morvi play quiz.toml"},
    {"build", RunBuild, "morvi build QUIZ.toml -o QUIZ.exe|QUIZ.html [--arch i686|x86_64] [--keep-pictures]",
     "make the quiz executable, or the quiz page, to share",
     "Runs the checks of morvi check first: errors stop it, warnings are printed. Pictures are fitted to\n"
     "the boxes they show in unless --keep-pictures (a program they make larger than 4 MB is warned\n"
     "of); --arch x86_64 makes a 64-bit program. An output ending in .html is a quiz page: one file\n"
     "any browser plays, offline, on any computer or phone (its clips in MP3, WAV, Ogg, MP4 with\n"
     "H.264 or WebM). A made QUIZ.exe also gives its page.",
     "morvi build quiz.toml -o quiz.html"},
    {"extract", RunExtract, "morvi extract QUIZ.exe|QUIZ.html -o DIR",
     "write a quiz executable's or page's source, pictures and clips",
     "DIR/quiz.toml and one file per picture or clip; morvi build makes the quiz again from them.",
     "morvi extract quiz.exe -o sources"},
    {"export", RunExport, "morvi export QUIZ.toml|QUIZ.exe|QUIZ.html -o QUIZ.gift",
     "write a quiz as Moodle GIFT questions, to import into a learning platform",
     "Each question as a short-answer question, its extra text as the answer's feedback and its second\n"
     "extra text as the general feedback; a question of two answers as two questions, each with its\n"
     "label. Pictures and clips are named in comments, as GIFT carries no file. Reading the GIFT file\n"
     "back (questions = \"QUIZ.gift\") gives the same questions and answers.",
     "morvi export quiz.toml -o quiz.gift"},
    {"show", RunShow, "morvi show QUIZ.exe | QUIZ.html | --blocks DIR", "print a quiz as JSON",
     "The quiz as the player loads it, and its pictures and clips (their format, size and bytes).",
     "morvi show quiz.exe"},
    {"pack", RunPack, "morvi pack QUIZ.toml --blocks DIR [--plain]", "write the stored blocks and pictures",
     "For the build of this project: the quiz package's blocks, pictures and a resource script.",
     "morvi pack quiz.toml --blocks out"},
    {"scramble", RunScramble, "morvi scramble IN OUT", "store a picture or clip as the player reads it",
     "Every byte's two halves exchanged, as pictures and clips are stored (the same command undoes it).",
     "morvi scramble photo.jpg photo.img"},
    {"grade", RunGrade, "morvi grade ACCEPTED TYPED", "the verdict the player shows for TYPED",
     "BRAVO, FAUX, or the near-miss hint a player would see.", "morvi grade \"Victor Hugo\" \"victor hugp\""},
};

// The command of that name, or null.
const Command* FindCommand(std::string_view name);

// The quiz of a loaded record as the JSON that "morvi show" prints.
std::string QuizJson(const Quiz& quiz);
