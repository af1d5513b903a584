// How the quiz page carries its quiz, as morvi writes it and reads it back
// (web/page.js reads it too): the package's three blocks, base64, in one
// data script element with their sizes; each picture or clip an element of
// the questions with its resource id in data-media, then its bytes as a
// data URI in src (question pictures) or data-src (reveal pictures and
// clips, taken when they are needed).
#pragma once
#include <string>

#include "page/page_names.h"

// The data element's opening (its id is kQuizBlocksId, page_names.h) up to
// its sizes, which end at a quote.
constexpr char kBlocksElement[] = "<script type=\"application/octet-stream\" id=\"";
constexpr char kBlocksSizes[] = "\" data-blocks=\"";
constexpr char kBlocksClose[] = "</script>";
constexpr char kMediaId[] = " data-media=\"";
constexpr char kDataOpen[] = ";base64,";

// The data element's opening up to its sizes.
inline std::string BlocksOpen() { return std::string(kBlocksElement) + kQuizBlocksId + kBlocksSizes; }
