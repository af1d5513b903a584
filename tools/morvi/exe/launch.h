// Opening a quiz executable for "morvi play": on Windows directly, elsewhere
// under Wine. The program runs with folder as its current folder, where the
// player saves its answers, and morvi waits for it to close.
#pragma once
#include <string>

// The program's exit status, or -1 with a reason (Wine missing, the
// program not started).
int RunQuizProgram(const std::string& exe, const std::string& folder, std::string* error);
