// How the quiz page carries its quiz, as morvi writes it and reads it back
// (web/page.js reads it too): the package's three blocks, base64, in one
// data script element with their sizes; each picture or clip an element of
// the questions with its resource id in data-media, then its bytes as a
// data URI in src (question pictures) or data-src (reveal pictures and
// clips, taken when they are needed).
#pragma once

constexpr char kBlocksOpen[] = "<script type=\"application/octet-stream\" id=\"morvi-quiz\" data-blocks=\"";
constexpr char kBlocksClose[] = "</script>";
constexpr char kMediaId[] = " data-media=\"";
constexpr char kDataOpen[] = ";base64,";
