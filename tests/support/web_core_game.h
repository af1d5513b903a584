// A quiz of one or two answers per question (each a question "?"), packed
// as morvi packs it and loaded into a new game of the page's core, as the
// page loads it. The caller frees the game (morvi_free).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pack/packer.h"
#include "web/web_core.h"

inline MorviGame* LoadedGame(const std::vector<std::vector<std::string>>& answers) {
  QuizSource source;
  source.answersPerQuestion = static_cast<int>(answers.front().size());
  // Two answers per question need a picture-row layout.
  source.mode = source.answersPerQuestion == 2 ? QuizMode::kPicture : QuizMode::kText;
  for (const auto& pair : answers) {
    QuizQuestion question;
    question.answer = pair[0];
    if (pair.size() > 1) question.secondAnswer = pair[1];
    question.text = "?";
    source.questions.push_back(question);
    source.rewards.push_back("");
  }
  PackedQuiz packed;
  std::string error;
  EXPECT_TRUE(PackQuiz(source, false, &packed, &error)) << error;
  MorviGame* game = morvi_new();
  std::vector<uint8_t> all;
  for (const auto& block : packed.blocks) all.insert(all.end(), block.begin(), block.end());
  uint8_t* at = morvi_scratch(game, static_cast<uint32_t>(all.size()));
  std::memcpy(at, all.data(), all.size());
  EXPECT_EQ(morvi_load(game, at, static_cast<uint32_t>(packed.blocks[0].size()),
                       static_cast<uint32_t>(packed.blocks[1].size()),
                       static_cast<uint32_t>(packed.blocks[2].size())),
            -1);
  return game;
}
