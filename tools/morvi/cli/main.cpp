// morvi: makes quiz executables from quiz sources, and inspects them.
#include <iostream>
#include <string>

#include "cli/commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const Arguments&);
  const char* usage;
  const char* summary;
  const char* details;  // what "morvi help COMMAND" adds
  const char* example;
};

constexpr Command kCommands[] = {
    {"new", RunNew, "morvi new DIR [--mode text|picture|audio|video] [--from FOLDER]",
     "start a quiz: write DIR/quiz.toml, every key explained",
     "With --from, one question per picture or clip of FOLDER, in name order, the file's name\n"
     "(underscores as blanks) as a first guess of the answer; the mode is guessed from the files\n"
     "unless --mode says it. An existing quiz.toml is never overwritten.",
     "morvi new animaux --from photos"},
    {"check", RunCheck, "morvi check QUIZ.toml", "list every problem of a quiz source, line by line",
     "Each problem as FILE:LINE:COLUMN: error|warning|note: message (the spreadsheet's row and column\n"
     "for questions from a CSV file). Errors stop a build; warnings are what would have a player judged\n"
     "wrong or misled. Exit status 1 when there is an error, 0 otherwise.",
     "morvi check quiz.toml"},
    {"play", RunPlay, "morvi play QUIZ.toml | QUIZ.exe", "build the quiz and open it to try it",
     "The quiz is built into a temporary folder and opened there (under Wine on Linux), so the answers\n"
     "it saves stay out of your folders; the folder is removed when the quiz is closed.",
     "morvi play quiz.toml"},
    {"build", RunBuild, "morvi build QUIZ.toml -o QUIZ.exe [--arch i686|x86_64] [--keep-pictures]",
     "make the quiz executable to share",
     "Runs the checks of morvi check first: errors stop it, warnings are printed. Pictures are fitted to\n"
     "the boxes they show in unless --keep-pictures; --arch x86_64 makes a 64-bit program.",
     "morvi build quiz.toml -o quiz.exe"},
    {"extract", RunExtract, "morvi extract QUIZ.exe -o DIR",
     "write a quiz executable's source, pictures and clips",
     "DIR/quiz.toml and one file per picture or clip; morvi build makes the quiz again from them.",
     "morvi extract quiz.exe -o sources"},
    {"show", RunShow, "morvi show QUIZ.exe | --blocks DIR", "print a quiz as JSON",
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

constexpr const char kUsage[] = "usage: morvi COMMAND ARGUMENTS...   (morvi help COMMAND for one command)";

const Command* Find(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

int Help() {
  std::cout << kUsage << "\n\nmorvi makes quiz programs for Windows from a quiz source (quiz.toml).\n\n";
  for (const Command& command : kCommands) {
    std::cout << "  " << command.usage << "\n      " << command.summary
              << "\n      example: " << command.example << "\n";
  }
  return 0;
}

int HelpOn(const Command& command) {
  std::cout << "usage: " << command.usage << "\n\n"
            << command.summary << ".\n"
            << command.details << "\n\nexample:\n  " << command.example << "\n";
  return 0;
}

int Usage() {
  std::cerr << kUsage << "\ncommands:";
  for (const Command& command : kCommands) std::cerr << ' ' << command.name;
  std::cerr << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || (name == "help" && argc == 2)) return Help();
  if (name == "help") {
    const Command* command = argc == 3 ? Find(argv[2]) : nullptr;
    return command != nullptr ? HelpOn(*command) : Usage();
  }
  const Command* command = Find(name);
  if (command == nullptr) return Usage();
  const Arguments args(argv + 2, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return HelpOn(*command);
  return command->run(args);
}
