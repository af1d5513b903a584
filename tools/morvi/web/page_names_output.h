// The names and numbers the quiz page shares with the C++
// (page/page_names.h), written into the page's head: the style's custom
// properties (the page's colours, the verdict colours, the video box) and
// a data element the page's script reads its names from.
#pragma once
#include <string>

#include "package/quiz.h"

// The id of the data element, the one name the page's script knows itself.
constexpr char kPageNamesId[] = "morvi-names";

std::string PageNamesHtml(const Quiz& quiz);
