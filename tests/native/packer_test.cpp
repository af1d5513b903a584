/*
 * Tests the quiz packer from end to end. It checks the LZW encoder against the package's own
 * decoder and the parsing of TOML quiz sources, with their exact error messages. It also checks
 * the byte layout of the three stored blocks, the check the loader makes over the stored bytes,
 * and the pack, show and grade commands, along with picture and clip preparation. Helpers in
 * anonymous namespaces build shared inputs: seeded random bytes, questions, a small two-answer
 * quiz and synthetic MP4 files. The TEST_F cases run in a TestFolder fixture whose dir_ receives
 * every file they write, and they check both what is written and that a failure writes nothing.
 */
#include "pack/packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "base/cp1252.h"
#include "base/files.h"
#include "cli/commands.h"
#include "images/picture_bytes.h"
#include "media/picture_fitting.h"
#include "media/quiz_media.h"
#include "pack/lzw_encoder.h"
#include "pack/package_files.h"
#include "pack/package_reader.h"
#include "package/lzw_decoder.h"
#include "picture_samples.h"
#include "source/quiz_source.h"
#include "source/toml_source.h"
#include "support/hex.h"
#include "tool_test_support.h"

namespace {

// Encodes with extraResets passed through, then decodes with the package's LzwDecode. A status
// other than kLzwOk is only a non-fatal failure, so whatever output exists is still copied. The
// bytes are copied into the vector before LzwFreeOutput releases the buffer that out holds.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& data, int extraResets = 0) {
  const std::vector<uint8_t> packed = LzwEncode(data.data(), data.size(), extraResets);
  LzwOutput out;
  EXPECT_EQ(LzwDecode(packed.data(), static_cast<uint32_t>(packed.size()), &out), kLzwOk);
  std::vector<uint8_t> back(out.bytes, out.bytes + out.size);
  LzwFreeOutput(&out);
  return back;
}

// Deterministic for a given seed, so failures repeat. Each byte lies in [0, alphabet), and
// alphabet must be at least 1. An alphabet of 256 gives noise that barely compresses, while small
// alphabets give many repeated phrases.
std::vector<uint8_t> RandomBytes(size_t size, int alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % alphabet);
  return bytes;
}

}  // namespace

TEST(LzwEncode, WritesTheDecodersOwnStream) {
  // Pins the exact bytes, so the encoder's bit packing is tied to the stream the decoder reads and
  // not merely to round-tripping with itself.
  EXPECT_EQ(LzwEncode(Bytes("abab").data(), 4), Hex("30 98 A0 70 00"));
  EXPECT_EQ(LzwEncode(Bytes("aaa").data(), 3), Hex("30 C0 E0 00"));
}

TEST(LzwEncode, RoundTrips) {
  const std::vector<uint8_t> inputs[] = {
      Bytes("x"),
      Bytes("Lignes vides"),
      std::vector<uint8_t>(30000, 'a'),  // long runs: long entries
      RandomBytes(20000, 256, 1),        // many entries: grows and resets
      RandomBytes(30000, 3, 2),
      RandomBytes(5000, 40, 3),
  };
  // Each input must come back byte for byte. The size in SCOPED_TRACE tells which input failed,
  // since every size differs.
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.size());
    EXPECT_EQ(RoundTrip(input), input);
  }
}

TEST(LzwEncode, ExtraResetsChangeTheBitsButNotTheBytes) {
  // The \xE9 is already a Windows-1252 byte, the form stored texts take once parsed.
  const std::vector<uint8_t> input = Bytes("Tour de France des curiosit\xE9s");
  const std::vector<uint8_t> plain = LzwEncode(input.data(), input.size());
  // Any number of extra resets must alter the encoded stream yet still decode to the same input.
  for (int resets : {1, 2, 5}) {
    EXPECT_NE(LzwEncode(input.data(), input.size(), resets), plain);
    EXPECT_EQ(RoundTrip(input, resets), input);
  }
  // A one-byte input still survives three extra resets.
  EXPECT_EQ(RoundTrip(Bytes("z"), 3), Bytes("z"));
}

namespace {

// Fixes the file name "quiz.toml", which begins every error message the cases below expect.
bool Parse(const std::string& toml, QuizSource* quiz, std::string* error) {
  return ParseQuizSource(toml, "quiz.toml", quiz, error);
}

// Unused answers and extra texts default to empty strings, as a question of the text layout leaves
// them.
QuizQuestion Question(const std::string& text, const std::string& answer, const std::string& second = "",
                      const std::string& extra = "", const std::string& extra2 = "") {
  QuizQuestion question;
  question.text = text;
  question.answer = answer;
  question.secondAnswer = second;
  question.extra = extra;
  question.extra2 = extra2;
  return question;
}

}  // namespace

// Sets each key of the source format once. UTF-8 texts in the TOML come out as Windows-1252 bytes:
// "Été" becomes "\xC9t\xE9" and the euro sign becomes 0x80. A question_type of 3 comes out as
// kRevealTextAndPicture.
TEST(QuizSource, ReadsEveryKey) {
  QuizSource quiz;
  std::string error;
  ASSERT_TRUE(Parse(R"(
title = "Été"
author = "Zoé"
description = "Une description"
link = "http://a.fr"
credits = "Merci €"
mode = "picture"
answers_per_question = 2
labels = ["Nom", "Prénom"]
question_type = 3
page_colour = [1, 2, 3]
rewards = ["R1"]
[[question]]
text = "Qui ?"
answer = "Hugo"
second_answer = "Victor"
extra = "e"
extra2 = "f"
)",
                    &quiz, &error))
      << error;
  EXPECT_EQ(quiz.title, "\xC9t\xE9");
  EXPECT_EQ(quiz.author, "Zo\xE9");
  EXPECT_EQ(quiz.credits, "Merci \x80");
  EXPECT_EQ(quiz.mode, QuizMode::kPicture);
  EXPECT_EQ(quiz.answersPerQuestion, 2);
  EXPECT_EQ(quiz.labels[1], "Pr\xE9nom");
  EXPECT_EQ(quiz.questionType, QuestionType::kRevealTextAndPicture);
  EXPECT_EQ(quiz.pageColour[2], 3);
  ASSERT_EQ(quiz.questions.size(), 1u);
  EXPECT_EQ(quiz.questions[0].secondAnswer, "Victor");
  EXPECT_EQ(quiz.questions[0].extra2, "f");
  EXPECT_EQ(quiz.rewards, std::vector<std::string>{"R1"});
}

TEST(QuizSource, ErrorsNameTheirPlace) {
  const std::string tooMany = [] {
    std::string text;
    for (int i = 0; i < 97; ++i) text += "[[question]]\nanswer = \"a\"\n";
    return text;
  }();
  // Each case pairs a source with the start of its expected error; an empty error means the source
  // must parse. Lengths are counted in Windows-1252 bytes: 258 't' plus "é" make 259 bytes and
  // pass, while one more 't' makes 260 and is refused. For "author = " only the place 2:10 is
  // pinned; the TOML parser's own words follow.
  const struct {
    std::string toml;
    std::string error;
  } cases[] = {
      {"title = \"a|b\"", "quiz.toml:1:1: error: title: '|' cannot appear in a text"},
      {"[[question]]\nanswer = \"x\"\n[[question]]\nanswer = \"a|b\"",
       "quiz.toml:4:1: error: question 2: answer: '|' cannot appear in a text"},
      {"link = \"" + std::string(25, 'l') + "\"",
       "quiz.toml:1:1: error: link: is 25 bytes long, at most 24 fit"},
      {"credits = \"" + std::string(43, 'c') + "\"",
       "quiz.toml:1:1: error: credits: is 43 bytes long, at most 42 fit"},
      {"title = \"" + std::string(258, 't') + "é\"", ""},
      {"title = \"" + std::string(259, 't') + "é\"",
       "quiz.toml:1:1: error: title: is 260 bytes long, at most 259 fit"},
      {"[[question]]\nanswer = \"a\"\ntext = \"Ő\"",
       "quiz.toml:3:1: error: question 1: text: the character U+0150 has no Windows-1252 form"},
      {tooMany, "quiz.toml:193:1: error: question: 97 questions, at most 96 fit"},
      {"title = \"a\"\nauthor = ", "quiz.toml:2:10: error: "},
      {"titel = \"a\"", "quiz.toml:1:1: error: titel: unknown key"},
      {"[[question]]\ntext = \"q\"", "quiz.toml:1:1: error: question 1: answer: missing"},
      {"mode = \"picture\"\nanswers_per_question = 2\n[[question]]\nanswer = \"a\"",
       "quiz.toml:3:1: error: question 1: second_answer: missing (answers_per_question is 2)"},
      {"answers_per_question = 2",
       "quiz.toml:1:1: error: answers_per_question: the text layout has one answer per question"},
      {"mode = \"radio\"",
       "quiz.toml:1:1: error: mode: must be \"text\", \"picture\", \"audio\" or \"video\""},
      {"answers_per_question = 3", "quiz.toml:1:1: error: answers_per_question: must be from 1 to 2"},
      {"question_type = 9", "quiz.toml:1:1: error: question_type: must be from 0 to 8"},
      {"page_colour = [1, 2, 256]",
       "quiz.toml:1:1: error: page_colour: must be [red, green, blue], each from 0 to 255"},
      {"labels = [\"a\"]", "quiz.toml:1:1: error: labels: must be a list of two texts"},
      {"rewards = [\"a\"]",
       "quiz.toml:1:1: error: rewards: 1 codes for 0 questions: one code per score from 1 up"},
      {"[[question]]\nanswer = \"a\"\n[question.x]\n", "quiz.toml:3:11: error: question 1: x: unknown key"},
      {"rewards = [\"a\\nb\"]\n[[question]]\nanswer = \"a\"",
       "quiz.toml:1:12: error: rewards 1: a line break cannot appear here"},
      {"title = \"a\\u0000b\"", "quiz.toml:1:1: error: title: a text cannot hold a zero character"},
      {"[[question]]\nanswer = \"a\"\nclip = \"a.wav\"",
       "quiz.toml:3:1: error: question 1: clip: clips play only in the audio and video layouts"},
      {"mode = \"picture\"\n[[question]]\nanswer = \"a\"\nclip = \"a.avi\"",
       "quiz.toml:4:1: error: question 1: clip: clips play only in the audio and video layouts"},
      {"mode = \"audio\"\n[[question]]\nanswer = \"a\"\nclip = \"\"",
       "quiz.toml:4:1: error: question 1: clip: must be a file name"},
      {"mode = \"audio\"\n[[question]]\nanswer = \"a\"\npicture = \"a.jpg\"",
       "quiz.toml:4:1: error: question 1: picture: pictures show only in the picture layout"},
  };
  // Every case starts from a fresh QuizSource and error, so nothing is left over from the case
  // before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toml.substr(0, 60));
    QuizSource quiz;
    std::string error;
    const bool ok = Parse(c.toml, &quiz, &error);
    // Parsing succeeds exactly when no error is expected.
    EXPECT_EQ(ok, c.error.empty());
    // Only the prefix is compared, so messages may carry more text. An empty expectation matches
    // any error, including none.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  }
}

namespace {

// Shared by several tests. The picture layout with two answers and both extra texts fills every
// field of the quiz block. Only one reward code is given for two questions, so the second slot
// stays empty.
QuizSource SmallQuiz() {
  QuizSource quiz;
  quiz.title = "Titre";
  quiz.link = "http://x.fr";
  quiz.credits = "Merci";
  quiz.mode = QuizMode::kPicture;  // two answers per question need a picture-row layout
  quiz.answersPerQuestion = 2;
  quiz.questionType = QuestionType::kHiddenTexts;
  quiz.questions = {Question("Q1", "a1", "b1", "e1", "f1"), Question("Q2", "a2", "b2", "e2", "f2")};
  quiz.rewards = {"R1"};
  return quiz;
}

}  // namespace

TEST(PackQuiz, BlockContentsFollowTheLayout) {
  const QuizSource quiz = SmallQuiz();
  EXPECT_EQ(LinkBlockContent(quiz), Bytes(std::string("\0\0http://x.fr|Merci|", 20)));
  // The length 48 is explicit because the content holds control bytes. For each question the block
  // holds the answer, the second answer and then the text, each ended by '|'. The extra texts of
  // all questions follow after. The leading byte is the one PackagesWithoutTheCheckStillLoad sets
  // to zero.
  EXPECT_EQ(QuizBlockContent(quiz), Bytes(std::string("C\x02\x02\x02Titre|||||a1|b1|Q1|a2|b2|Q2|\x06"
                                                      "e1|f1|e2|f2|\x5A\x5F\x96",
                                                      48)));
  // Each reward code ends with CRLF and one more CRLF ends the list. With no codes, as in a
  // default QuizSource, only that final CRLF remains.
  EXPECT_EQ(RewardBlockContent(quiz), Bytes("R1\r\n\r\n"));
  EXPECT_EQ(RewardBlockContent(QuizSource{}), Bytes("\r\n"));
}

namespace {

// What the loader unpacks from each stored block, deciphering as it does;
// empty from the first block that does not unpack.
std::vector<std::vector<uint8_t>> UnpackedBlocks(PackedQuiz packed) {
  std::vector<std::vector<uint8_t>> contents;
  // The same CipherKey object is passed for every block, in block order.
  CipherKey key;
  // packed is taken by value, so iterating its blocks through non-const data() leaves the caller's
  // copy untouched.
  for (std::vector<uint8_t>& block : packed.blocks) {
    LzwOutput out;
    // Stops at the first block that does not unpack. The shorter result then never equals the
    // contents of an intact package.
    if (UnpackStoredBlock(block.data(), static_cast<uint32_t>(block.size()), key, &out) != kLzwOk) break;
    contents.emplace_back(out.bytes, out.bytes + out.size);
    LzwFreeOutput(&out);
  }
  return contents;
}

}  // namespace

// Every single flipped bit of a made package's stored blocks is refused by
// the loader, including the flips that leave what the blocks unpack to as
// it was (the top bit of a block's first code, block 0's filler, bits after
// block 2's end code): the check covers the stored bytes.
TEST(PackageCheck, EveryFlippedBitOfAMadePackageIsRefused) {
  QuizSource text;
  text.title = "Les rois";
  text.credits = "Merci";
  text.questions = {Question("Le roi soleil ?", "Louis XIV", "", "", ""),
                    Question("Sa reine ?", "Marie-Th\xE9r\xE8se", "", "", "")};
  text.rewards = {"BRAVO1", "BRAVO2"};
  // Two quizzes are tested. One is SmallQuiz in the picture layout with two answers; the other is
  // in the text layout with one answer and two reward codes. Each is packed both enciphered and
  // plain.
  const QuizSource quizzes[] = {SmallQuiz(), text};
  for (const QuizSource& quiz : quizzes) {
    for (bool plain : {false, true}) {
      SCOPED_TRACE(quiz.title + (plain ? " plain" : " enciphered"));
      PackedQuiz packed;
      std::string error;
      ASSERT_TRUE(PackQuiz(quiz, plain, &packed, &error)) << error;
      const auto contents = UnpackedBlocks(packed);
      int flips = 0, unseenByContent = 0;
      for (int index = 0; index < kQuizBlockCount; ++index) {
        // Walks every bit of every block. bit / 8 picks the byte and 0x80 >> bit % 8 picks the bit
        // from the top down; for example, bit 11 flips 0x10 of byte 1.
        for (size_t bit = 0; bit < packed.blocks[index].size() * 8; ++bit) {
          // A fresh copy for each flip means exactly one bit differs from the made package.
          PackedQuiz flipped = packed;
          flipped.blocks[index][bit / 8] ^= static_cast<uint8_t>(0x80 >> bit % 8);
          Quiz loaded;
          PackedQuizBlocks blocks(flipped);
          const QuizLoadResult result = LoadQuizBlocks(loaded, blocks);
          EXPECT_FALSE(result.ok) << "block " << index << " bit " << bit;
          // A refused load must leave the Quiz without questions, so no part of a damaged package
          // is taken.
          EXPECT_EQ(loaded.questionCount, 0);
          ++flips;
          // Counts the flips that leave the unpacked content as it was. Only the check of the
          // stored bytes can refuse those.
          unseenByContent += UnpackedBlocks(flipped) == contents;
        }
      }
      // Figures for the record: how many flips only the check of the
      // stored bytes can see.
      RecordProperty((quiz.title + (plain ? " plain" : " enciphered") + ": flips").c_str(), flips);
      RecordProperty((quiz.title + (plain ? " plain" : " enciphered") + ": unseen by content").c_str(),
                     unseenByContent);
      // The untouched package must load, so every refusal above comes from its flip alone.
      Quiz loaded;
      PackedQuizBlocks blocks(packed);
      EXPECT_TRUE(LoadQuizBlocks(loaded, blocks).ok);
    }
  }
}

// A package made before packages carried a check: block 1's first byte 0,
// nothing after block 2's code stream. It loads as it always did; its
// readers do not ask for a check it cannot have.
TEST(PackageCheck, PackagesWithoutTheCheckStillLoad) {
  const QuizSource quiz = SmallQuiz();
  PackedQuiz old;
  std::vector<uint8_t> body = QuizBlockContent(quiz);
  // A zero leading byte in block 1 marks a package that carries no check.
  body[0] = 0;
  const std::vector<uint8_t> contents[] = {LinkBlockContent(quiz), body, RewardBlockContent(quiz)};
  for (int index = 0; index < kQuizBlockCount; ++index) {
    // Bare LzwEncode, not PackQuiz, is used, so the blocks are not enciphered and nothing follows
    // block 2's code stream.
    old.blocks[index] = LzwEncode(contents[index].data(), contents[index].size());
  }
  // Block 0 is padded with zeros to kLinkBlockSize, the size PackQuiz gives it.
  old.blocks[0].resize(kLinkBlockSize, 0);
  Quiz loaded;
  PackedQuizBlocks blocks(old);
  ASSERT_TRUE(LoadQuizBlocks(loaded, blocks).ok);
  EXPECT_STREQ(loaded.title, "Titre");
  EXPECT_STREQ(loaded.rewardCodes[0], "R1");
  // The same blocks claiming a check they do not carry are refused.
  old.blocks[1] = LzwEncode(QuizBlockContent(quiz).data(), QuizBlockContent(quiz).size());
  Quiz claimed;
  PackedQuizBlocks claiming(old);
  EXPECT_FALSE(LoadQuizBlocks(claimed, claiming).ok);
}

TEST(PackQuiz, EncipheredBlocksReadBackOnlyAfterDeciphering) {
  const QuizSource quiz = SmallQuiz();
  // Tests both the plain and the enciphered forms of the same quiz.
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain);
    PackedQuiz packed;
    std::string error;
    ASSERT_TRUE(PackQuiz(quiz, plain, &packed, &error)) << error;
    // Block 0 is always stored at kLinkBlockSize, enciphered or not.
    EXPECT_EQ(packed.blocks[0].size(), kLinkBlockSize);
    for (auto& block : packed.blocks) {
      LzwOutput out;
      // A bare LzwDecode succeeds exactly when the blocks were packed plain. Enciphered blocks
      // read only through the loader's deciphering.
      EXPECT_EQ(LzwDecode(block.data(), static_cast<uint32_t>(block.size()), &out) == kLzwOk, plain);
      // Output is freed after every decode, whether it succeeded or failed.
      LzwFreeOutput(&out);
    }
    Quiz state;
    PackedQuizBlocks blocks(packed);
    ASSERT_TRUE(LoadQuizBlocks(state, blocks).ok);
    EXPECT_STREQ(state.title, "Titre");
    // Index 1 is the second question's answer record, which carries its first extra text.
    EXPECT_STREQ(AnswerAt(state.answers, 1)->extraText, "e2");
    EXPECT_STREQ(state.rewardCodes[0], "R1");
    // Only one reward code was given, so the second slot reads back empty.
    EXPECT_STREQ(state.rewardCodes[1], "");
  }
}

// Read back through the player's reader of the blocks, the source keeps
// what the player's record does not: answers as written, second extra
// texts, codes given (the trailing empty ones were not).
TEST(PackQuiz, ReadsBackIntoTheSourceItWasPackedFrom) {
  QuizSource quiz = SmallQuiz();
  // The video layout is not SmallQuiz's, so a mode that comes back as video shows the mode really
  // travels.
  quiz.mode = QuizMode::kVideo;
  // A longer answer that holds a Windows-1252 byte must also come back as written.
  quiz.questions[1].answer = "Une r\xE9ponse bien plus longue";
  PackedQuiz packed;
  std::string error;
  ASSERT_TRUE(PackQuiz(quiz, false, &packed, &error)) << error;
  QuizSource back;
  // ReadPackedSource returns -1 when every block reads back; otherwise it returns the number of
  // the first block that failed.
  ASSERT_EQ(ReadPackedSource(packed, &back), -1);
  EXPECT_EQ(back.title, "Titre");
  EXPECT_EQ(back.link, "http://x.fr");
  EXPECT_EQ(back.credits, "Merci");
  EXPECT_EQ(back.mode, QuizMode::kVideo);
  EXPECT_EQ(back.answersPerQuestion, 2);
  EXPECT_EQ(back.questionType, QuestionType::kHiddenTexts);
  ASSERT_EQ(back.questions.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.questions[i].text, quiz.questions[i].text);
    EXPECT_EQ(back.questions[i].answer, quiz.questions[i].answer);
    EXPECT_EQ(back.questions[i].secondAnswer, quiz.questions[i].secondAnswer);
    EXPECT_EQ(back.questions[i].extra, quiz.questions[i].extra);
    EXPECT_EQ(back.questions[i].extra2, quiz.questions[i].extra2);
  }
  EXPECT_EQ(back.rewards, quiz.rewards);
  // Neither quiz set a page colour, so the default colour must round-trip as well.
  EXPECT_EQ(std::vector<uint8_t>(back.pageColour, back.pageColour + kColourChannels),
            std::vector<uint8_t>(quiz.pageColour, quiz.pageColour + kColourChannels));

  // With block 1's bytes copied over block 2, block 2 no longer deciphers to a reward list, and 2
  // is reported.
  packed.blocks[2] = packed.blocks[1];  // not what block 2 holds once deciphered
  EXPECT_EQ(ReadPackedSource(packed, &back), 2);
}

TEST(PackQuiz, RefusesBlocksOverTheirLimits) {
  QuizSource longLink;
  // The link is 24 bytes and the credits 42, exactly the limits the parser allows. Together they
  // still pack to more than block 0 can hold.
  longLink.link = "abcdefghijklmnopqrstuvwx";
  longLink.credits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789()[]{}";
  std::mt19937 random(7);
  QuizSource noisy;  // fits unpacked, but packs to more than 32768 bytes
  for (int q = 0; q < 96; ++q) {
    std::string text;
    // Each text is 215 random bytes and each answer is its first 85 bytes, over 96 questions.
    while (text.size() < 215) {
      // Bytes run from 1 to 255, leaving out zero, and '|' is skipped, since neither may appear in
      // a text.
      const char c = static_cast<char>(1 + random() % 255);
      if (c != '|') text.push_back(c);
    }
    noisy.questions.push_back(Question(text, text.substr(0, 85)));
  }
  QuizSource big = noisy;  // over 30000 bytes unpacked
  // Doubling each text to 430 bytes pushes block 1 over its limit on unpacked size.
  for (auto& question : big.questions) question.text += question.text;
  const struct {
    const QuizSource* quiz;
    std::string error;
  } cases[] = {
      {&longLink, "block 0 (link and credits) packs to "},
      {&noisy, "block 1 packs to "},
      {&big, "block 1 holds "},
  };
  for (const auto& c : cases) {
    PackedQuiz packed;
    std::string error;
    EXPECT_FALSE(PackQuiz(*c.quiz, false, &packed, &error));
    // Only the start is compared, since the sizes in the message follow it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  }
}

using MorviCommand = TestFolder;

TEST_F(MorviCommand, PackThenShow) {
  const std::string source =
      Write("q.toml", "title = \"Été\"\nrewards = [\"R\"]\n[[question]]\nanswer = \"oui\"\ntext = \"Q ?\"\n");
  const std::string blocks = (dir_ / "blocks").string();
  // Pack writes the block files into the folder named by --blocks.
  ASSERT_EQ(RunPack({source, "--blocks", blocks}), 0);
  PackedQuiz packed;
  std::string error;
  ASSERT_TRUE(ReadBlockFiles(blocks, &packed, &error)) << error;
  Quiz state;
  PackedQuizBlocks stored(packed);
  ASSERT_TRUE(LoadQuizBlocks(state, stored).ok);
  // QuizJson shows the loaded state with its texts back in UTF-8.
  const std::string json = QuizJson(state);
  EXPECT_NE(json.find("\"title\": \"Été\""), std::string::npos) << json;
  // The answer "oui" is held upper-cased in the loaded state.
  EXPECT_NE(json.find("\"answer\": \"OUI\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"rewards\": [\n    \"R\"\n  ]"), std::string::npos) << json;
  // Show reads the same folder and succeeds on it.
  EXPECT_EQ(RunShow({"--blocks", blocks}), 0);
}

TEST_F(MorviCommand, FailuresWriteNothing) {
  const std::string source = Write("bad.toml", "title = \"a|b\"\n");
  const std::filesystem::path blocks = dir_ / "blocks";
  // A source that fails to parse leaves no blocks folder behind.
  EXPECT_NE(RunPack({source, "--blocks", blocks.string()}), 0);
  EXPECT_FALSE(std::filesystem::exists(blocks));
  // An unreadable source and a pack without --blocks both fail; the folder still does not exist
  // afterwards.
  EXPECT_NE(RunPack({(dir_ / "missing.toml").string(), "--blocks", blocks.string()}), 0);
  EXPECT_NE(RunPack({source}), 0);
  EXPECT_FALSE(std::filesystem::exists(blocks));
}

TEST_F(MorviCommand, ShowFailsWhereTheLoaderWould) {
  const std::string source = Write("q.toml", "[[question]]\nanswer = \"oui\"\n");
  const std::string blocks = (dir_ / "blocks").string();
  ASSERT_EQ(RunPack({source, "--blocks", blocks}), 0);
  // A folder that was never written cannot be shown.
  EXPECT_NE(RunShow({"--blocks", (dir_ / "nothing").string()}), 0);
  // Overwrites block2.bin in the packed folder with a single byte. The later block0 overwrite
  // keeps this damage, so both damaged runs must fail.
  Write("blocks/block2.bin", "\x01");
  EXPECT_NE(RunShow({"--blocks", blocks}), 0);
  Write("blocks/block0.bin", "short");
  EXPECT_NE(RunShow({"--blocks", blocks}), 0);
}

// Each case gives RunGrade the expected answer and then the player's answer. Spaces and case do
// not count against "  HÉLÈNE ", while dropped accents give "Presque". An empty answer prints "?".
// A character with no Windows-1252 form, or an 86-byte answer, gives status 1 and prints nothing,
// and a single argument gives status 2.
TEST(MorviGrade, PrintsThePlayersVerdictInUtf8) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string output;
  } cases[] = {
      {{"abcdefghijklmnop", "abcxefgyijkzmnop"}, 0, "y a de l'idée\n"},
      {{"Hélène", "  HÉLÈNE "}, 0, "BRAVO\n"},
      {{"Hélène", "helene"}, 0, "Presque\n"},
      {{"Roi", ""}, 0, "?\n"},
      {{"Roi", "ő"}, 1, ""},
      {{"Roi", std::string(86, 'a')}, 1, ""},
      {{"Roi"}, 2, ""},  // wrong usage
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    // std::cout is redirected into out for the run and restored before out goes out of scope.
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    const int status = RunGrade(c.args);
    std::cout.rdbuf(saved);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out.str(), c.output);
  }
}

TEST_F(MorviCommand, PicturesBecomeResources) {
  // The picture files hold only a few leading bytes. Stored as given, they need no more.
  Write("a.jpg", std::string("\xFF\xD8\x01\x98", 4));
  Write("r.PNG", "\x89PNG");
  const std::string source = Write("q.toml",
                                   "mode = \"picture\"\n[[question]]\nanswer = \"a\"\npicture = \"a.jpg\"\n"
                                   "[[question]]\nanswer = \"b\"\nreveal_picture = \"r.PNG\"\n");
  const std::filesystem::path blocks = dir_ / "out";
  ASSERT_EQ(RunPack({source, "--blocks", blocks.string()}), 0);
  std::ifstream script(blocks / "resources.rc");
  const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
  // Question 1's picture becomes resource 401 of type IMG, stored in a .img file.
  EXPECT_NE(text.find("401 IMG \"" + (blocks / "picture-401.img").generic_string() + "\""), std::string::npos)
      << text;
  // Question 2's reveal picture becomes resource 10402 of type RCDATA, keeping its own extension
  // in lower case.
  EXPECT_NE(text.find("10402 RCDATA \"" + (blocks / "picture-10402.png").generic_string() + "\""),
            std::string::npos)
      << text;
  std::ifstream scrambled(blocks / "picture-401.img", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(scrambled)), std::istreambuf_iterator<char>());
  // The stored picture must hold exactly these scrambled bytes, not the bytes of a.jpg.
  EXPECT_EQ(bytes, std::string("\xFF\x8D\x10\x89", 4));

  const std::string textMode = Write("t.toml", "[[question]]\nanswer = \"a\"\npicture = \"a.jpg\"\n");
  // Pictures are refused in the text layout.
  EXPECT_NE(RunPack({textMode, "--blocks", (dir_ / "t").string()}), 0);
  const std::string missing =
      Write("m.toml", "mode = \"picture\"\n[[question]]\nanswer = \"a\"\npicture = \"none.gif\"\n");
  // A missing picture file fails the pack, and its output folder is never created.
  EXPECT_NE(RunPack({missing, "--blocks", (dir_ / "m").string()}), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "m")) << "nothing written";
}

// Pictures are fitted several at a time: each comes out as it does alone,
// in question order, question pictures before reveal pictures; of several
// that fail, the first in that order is told.
TEST_F(MorviCommand, PicturesFittedAtOnceComeOutInOrderAsEachAlone) {
  constexpr int kQuestions = 10;
  std::string toml = "mode = \"picture\"\n";
  std::vector<std::string> files;
  for (int q = 1; q <= kQuestions; ++q) {
    // Every third question gets a PNG and the others a JPEG, with sizes growing with q, so each is
    // fitted differently.
    const bool photo = q % 3 != 0;
    const std::string name = "p" + std::to_string(q) + (photo ? ".jpg" : ".png");
    files.push_back(
        Write(name, photo ? Jpeg(Noise(300 + 70 * q, 200 + 50 * q)) : Png(Quadrants(40 * q, 30 * q))));
    toml += "[[question]]\nanswer = \"r" + std::to_string(q) + "\"\npicture = \"" + name + "\"\n";
    // Even questions reuse their picture as the reveal picture, giving 5 reveals and 15 media in
    // all.
    if (q % 2 == 0) toml += "reveal_picture = \"" + name + "\"\n";
  }
  QuizSource quiz;
  std::string error;
  ASSERT_TRUE(ReadQuizSource(Write("q.toml", toml), &quiz, &error)) << error;
  std::vector<MediaResource> media;
  ASSERT_TRUE(PrepareMedia(quiz, PictureHandling::kFitted, &media, &error)) << error;
  ASSERT_EQ(media.size(), static_cast<size_t>(kQuestions + kQuestions / 2));
  const Rgb page{quiz.pageColour[0], quiz.pageColour[1], quiz.pageColour[2]};
  for (int q = 1; q <= kQuestions; ++q) {
    SCOPED_TRACE("question " + std::to_string(q));
    // The first kQuestions entries are the question pictures, in question order.
    const MediaResource& picture = media[static_cast<size_t>(q - 1)];
    EXPECT_EQ(picture.question, q);
    EXPECT_FALSE(picture.reveal);
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(files[static_cast<size_t>(q - 1)], &file, &error)) << error;
    StoredPicture alone;
    // Fitting the file alone, into the same box and against the same page colour, must give
    // identical bytes.
    ASSERT_TRUE(FitPictureFile(file, kPictureBox, kPictureBox, false, page, &alone, &error)) << error;
    EXPECT_TRUE(picture.bytes == alone.bytes);
  }
  for (int i = 0; i < kQuestions / 2; ++i) {
    // Reveal entry i belongs to question 2 × (i + 1), following the question pictures.
    EXPECT_EQ(media[static_cast<size_t>(kQuestions + i)].question, 2 * (i + 1));
    EXPECT_TRUE(media[static_cast<size_t>(kQuestions + i)].reveal);
  }

  // Questions 4 and 7 cut short, question 2's reveal picture missing.
  for (int q : {4, 7}) {
    const std::string& file = files[static_cast<size_t>(q - 1)];
    std::string whole;
    ASSERT_TRUE(ReadWholeFile(file, &whole, &error)) << error;
    // Overwrites the files of questions 4 and 7 with their first half, so they no longer decode.
    Write(std::filesystem::path(file).filename().string(), whole.substr(0, whole.size() / 2));
  }
  // questions[1] is question 2, whose reveal picture now names a file that does not exist.
  quiz.questions[1].revealPicture = (dir_ / "none.jpg").string();
  EXPECT_FALSE(PrepareMedia(quiz, PictureHandling::kFitted, &media, &error));
  const std::string where = "question 4: picture " + files[3];
  // Question 4 is told, although question 2's reveal also fails, because question pictures come
  // before reveal pictures and 4 comes before 7.
  EXPECT_EQ(error.substr(0, where.size()), where) << error;
  // Only the reveal picture is wrong: it is told.
  for (int q : {4, 7}) {
    // Restores whole, smaller pictures for 4 and 7, so only the missing reveal picture remains
    // wrong.
    Write(std::filesystem::path(files[static_cast<size_t>(q - 1)]).filename().string(),
          q % 3 != 0 ? Jpeg(Noise(300, 200)) : Png(Quadrants(40, 30)));
  }
  EXPECT_FALSE(PrepareMedia(quiz, PictureHandling::kFitted, &media, &error));
  EXPECT_EQ(error, "question 2: reveal_picture " + (dir_ / "none.jpg").string() + ": cannot be read");
}

using namespace std::string_literals;

// Every kind of clip the player plays is stored scrambled as question q's
// "IMG" 400 + q; a clip it would not play as intended is refused, naming
// its question and file.
// An MP4 box: its size, its type, its content.
std::string Mp4Box(const std::string& type, const std::string& content) {
  // The size counts the 4-byte size field and the 4-byte type field as well as the content,
  // written big-endian. For example, a 78-byte content makes 86. type must be four characters.
  const size_t size = 8 + content.size();
  return std::string{static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                     static_cast<char>(size >> 8), static_cast<char>(size)} +
         type + content;
}

// An MP4 file whose one track holds samples of codec (its sample entry).
std::string Mp4Of(const std::string& codec) {
  // The stsd content is zero version and flags, an entry count of 1, then one sample entry named
  // codec, padded with 78 zero bytes.
  const std::string stsd = Mp4Box("stsd", "\0\0\0\0\0\0\0\1"s + Mp4Box(codec, std::string(78, '\0')));
  // ftyp, then moov nesting trak, mdia, minf and stbl down to stsd, then mdat.
  return Mp4Box("ftyp", "isom\0\0\2\0isomavc1") +
         Mp4Box("moov", Mp4Box("trak", Mp4Box("mdia", Mp4Box("minf", Mp4Box("stbl", stsd))))) +
         Mp4Box("mdat", "frames");
}

// Clips as a quiz executable takes them (its player's media player), and
// as a quiz page does (browsers).
TEST_F(MorviCommand, ClipsBecomeResourcesOrAreRefused) {
  // Minimal Ogg pages whose first packet names vorbis or theora, padded with zeros.
  const std::string vorbis = "OggS\0\2"s + std::string(20, '\0') + "\1\x1E\x01vorbis" + std::string(23, '\0');
  const std::string theora = "OggS\0\2"s + std::string(20, '\0') + "\1\x2A\x80theora" + std::string(35, '\0');
  // A clip can be accepted by one player and refused by the other; an AVI, for example, passes for
  // the executable but not for a page.
  const struct {
    const char* file;
    std::string bytes;
    std::string error;  // for the executable; empty: accepted
    std::string page;   // for a page; empty: accepted
  } cases[] = {
      {"mot.wav", "RIFF\x24\x08\x00\x00WAVEfmt \x10\0\0\0\x01\0"s, "", ""},
      {"adpcm.wav", "RIFF\x24\x08\x00\x00WAVEfmt \x10\0\0\0\x02\0"s, "", ": a WAVE sound that is not PCM"},
      {"film.avi", "RIFF\x10\x20\x00\x00"s + "AVI LIST", "", ": an AVI video, which browsers do not play"},
      {"film.wmv", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C\x01"s, "",
       ": an ASF (WMV or WMA) clip, which browsers"},
      {"air.mid", "MThd\x00\x00\x00\x06\x00\x01"s, "", ": a MIDI file, which browsers"},
      {"sync.mp3", "\xFF\xFB\x90\x64\x00"s, "", ""},
      {"tag.mp3", "ID3\x04\x00\x00\x00\x00\x01\x02"s, "", ""},
      {"film.mpg", "\x00\x00\x01\xBA\x21\x00\x01\x00\x01\x80"s, "", ": an MPEG stream, which browsers"},
      {"film.m1v", "\x00\x00\x01\xB3\x0A\x00\x78\x13\xFF\xFF"s, "", ": an MPEG stream, which browsers"},
      {"film.mp4", Mp4Of("avc1"), "", ""},
      {"hevc.mp4", Mp4Of("hvc1"), "", ": an MP4 clip holding \"hvc1\""},
      {"bare.mp4", Mp4Box("ftyp", "isom\0\0\2\0isom"), "", ": an MP4 clip without the index of its tracks"},
      {"chant.ogg", vorbis, ": an Ogg clip, which the player cannot play", ""},
      {"film.ogv", theora, ": an Ogg clip, which the player cannot play",
       ": an Ogg clip of neither Vorbis nor Opus"},
      {"film.webm", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s,
       ": a WebM or Matroska clip, which the player cannot play", ""},
      {"film.mkv", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x88matroska"s,
       ": a WebM or Matroska clip, which the player cannot play", ": a Matroska clip that is not WebM"},
      {"chant.aac", "\xFF\xF1\x50\x80\x02\x1F"s, ": not a clip the player can play", ": not a clip known"},
      {"midi.rmi", "RIFF\x10\x20\x00\x00RMIDdata"s, ": not a clip the player can play", ": not a clip known"},
      {"cut.wav", "RIFF\x24\x08"s, ": not a clip the player can play", ": not a clip known"},
      {"film-a.mpg", "\x00\x00\x01\xBA\x21\x00\x01\x00\x41\x80"s,
       ": an MPEG stream, which the player would write as .AVI", ": an MPEG stream, which browsers"},
      {"vide.wav", "", ": empty", ": empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.bytes);
    // The clip sits on question 2, so its resource id must be 402.
    const std::string source = Write(
        "q.toml", "mode = \"video\"\n[[question]]\nanswer = \"a\"\n[[question]]\nanswer = \"b\"\nclip = \"" +
                      std::string(c.file) + "\"\n");
    QuizSource quiz;
    std::string error;
    ASSERT_TRUE(ReadQuizSource(source, &quiz, &error)) << error;
    for (const ClipPlayer player : {ClipPlayer::kProgram, ClipPlayer::kBrowser}) {
      const std::string& expected = player == ClipPlayer::kProgram ? c.error : c.page;
      SCOPED_TRACE(player == ClipPlayer::kProgram ? "executable" : "page");
      std::vector<MediaResource> clips;
      // kAsGiven leaves the bytes untouched, so the stored clip can be compared with the file
      // itself.
      const bool ok = PrepareMedia(quiz, PictureHandling::kAsGiven, &clips, &error, player);
      if (expected.empty()) {
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(MediaResourceId(clips[0]), 402);
        EXPECT_TRUE(clips[0].scrambled) << "stored scrambled";
        // The clip is only marked scrambled here and still holds its file's bytes; the scrambled
        // form appears once pack writes it.
        EXPECT_EQ(std::string(clips[0].bytes.begin(), clips[0].bytes.end()), c.bytes);
      } else {
        EXPECT_FALSE(ok);
        const std::string where = "question 2: clip " + (dir_ / c.file).string();
        EXPECT_EQ(error.substr(0, where.size()), where) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // Refusals for a page list the formats browsers play, except for an empty file.
        if (player == ClipPlayer::kBrowser && !c.bytes.empty()) {
          EXPECT_NE(error.find("MP3, WAV, Ogg Vorbis or Opus, MP4 with H.264, or WebM"), std::string::npos)
              << error;
        }
      }
    }
  }
  QuizSource quiz;
  std::string error;
  ASSERT_TRUE(
      ReadQuizSource(Write("m.toml", "mode = \"audio\"\n[[question]]\nanswer = \"a\"\nclip = \"none.wav\"\n"),
                     &quiz, &error));
  std::vector<MediaResource> clips;
  // A missing clip file is reported as not readable, naming its question and path.
  EXPECT_FALSE(PrepareMedia(quiz, PictureHandling::kAsGiven, &clips, &error));
  EXPECT_EQ(error, "question 1: clip " + (dir_ / "none.wav").string() + ": cannot be read");
}

TEST_F(MorviCommand, PackWritesClipsIntoTheResourceScript) {
  // The clip is on question 1, so it is written as clip-401.img under resource 401.
  Write("mot.wav", "RIFF\x24\x08\x00\x00WAVEfmt "s);
  const std::string source = Write(
      "q.toml",
      "mode = \"audio\"\n[[question]]\nanswer = \"a\"\nclip = \"mot.wav\"\n[[question]]\nanswer = \"b\"\n");
  const std::filesystem::path blocks = dir_ / "out";
  ASSERT_EQ(RunPack({source, "--blocks", blocks.string()}), 0);
  std::ifstream script(blocks / "resources.rc");
  const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("401 IMG \"" + (blocks / "clip-401.img").generic_string() + "\""), std::string::npos)
      << text;
  std::ifstream stored(blocks / "clip-401.img", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  // The first four stored bytes are "RIFF" in scrambled form.
  EXPECT_EQ(bytes.substr(0, 4), "\x25\x94\x64\x64") << "RIFF, scrambled";

  // An Ogg clip is refused for the executable, the player PrepareMedia uses when none is named, so
  // the pack fails and writes nothing.
  Write("chant.ogg", "OggS\x00\x02"s);
  const std::string refused =
      Write("r.toml", "mode = \"audio\"\n[[question]]\nanswer = \"a\"\nclip = \"chant.ogg\"\n");
  EXPECT_NE(RunPack({refused, "--blocks", (dir_ / "r").string()}), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "r")) << "nothing written";
}
