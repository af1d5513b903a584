// The commands of morvi. Each takes the arguments after its name and
// returns the process exit status; reasons for failure go to stderr as one
// line each. Their usage texts are in the catalogue of messages, named in
// kCommands.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "messages/messages.h"
#include "package/quiz.h"

using Arguments = std::vector<std::string>;

int RunNew(const Arguments& args);
// "morvi new --describe": the quiz's settings and question columns as JSON.
int DescribeNewQuiz();
int RunCheck(const Arguments& args);
int RunPlay(const Arguments& args);
int RunBuild(const Arguments& args);
int RunFit(const Arguments& args);
int RunExtract(const Arguments& args);
int RunShow(const Arguments& args);
int RunExport(const Arguments& args);
int RunPack(const Arguments& args);
int RunScramble(const Arguments& args);
int RunGrade(const Arguments& args);
int RunStudio(const Arguments& args);

struct Command {
  const char* name;
  int (*run)(const Arguments&);
  Msg usage;
  Msg summary;
  Msg details;          // what "morvi help COMMAND" adds
  const char* example;  // as typed, in either language
};

// In the order "morvi help" lists them.
inline constexpr Command kCommands[] = {
    {"new", RunNew, Msg::kUsageNew, Msg::kSummaryNew, Msg::kDetailsNew, "morvi new animaux --from photos"},
    {"check", RunCheck, Msg::kUsageCheck, Msg::kSummaryCheck, Msg::kDetailsCheck, "morvi check quiz.toml"},
    {"play", RunPlay, Msg::kUsagePlay, Msg::kSummaryPlay, Msg::kDetailsPlay, "morvi play quiz.toml"},
    {"build", RunBuild, Msg::kUsageBuild, Msg::kSummaryBuild, Msg::kDetailsBuild,
     "morvi build quiz.toml -o quiz.html"},
    {"fit", RunFit, Msg::kUsageFit, Msg::kSummaryFit, Msg::kDetailsFit,
     "morvi fit quiz.toml --picture-cache images-ajustees"},
    {"extract", RunExtract, Msg::kUsageExtract, Msg::kSummaryExtract, Msg::kDetailsExtract,
     "morvi extract quiz.exe -o sources"},
    {"export", RunExport, Msg::kUsageExport, Msg::kSummaryExport, Msg::kDetailsExport,
     "morvi export quiz.toml -o quiz.gift"},
    {"show", RunShow, Msg::kUsageShow, Msg::kSummaryShow, Msg::kDetailsShow, "morvi show quiz.exe"},
    {"pack", RunPack, Msg::kUsagePack, Msg::kSummaryPack, Msg::kDetailsPack,
     "morvi pack quiz.toml --blocks out"},
    {"scramble", RunScramble, Msg::kUsageScramble, Msg::kSummaryScramble, Msg::kDetailsScramble,
     "morvi scramble photo.jpg photo.img"},
    {"grade", RunGrade, Msg::kUsageGrade, Msg::kSummaryGrade, Msg::kDetailsGrade,
     "morvi grade \"Victor Hugo\" \"victor hugp\""},
    {"studio", RunStudio, Msg::kUsageStudio, Msg::kSummaryStudio, Msg::kDetailsStudio,
     "morvi studio -o morvi-studio.html"},
};

// The command of that name, or null.
const Command* FindCommand(std::string_view name);

// The quiz of a loaded record as the JSON that "morvi show" prints.
std::string QuizJson(const Quiz& quiz);
