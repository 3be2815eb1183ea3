#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/recording_speaker.h"
#include "quiz/quiz.h"
#include "stack_gauge.h"

namespace quorvel::soak {

struct SoakPlan {
  long warmUpActions = 1000;
  // Actions of the question cycle; then the run goes on to the end of the bank.
  long mainActions = 150'000;
  // Printouts and exports, taken by turns, on the closing screen.
  int closingRounds = 6;
  // Heap and resident memory are sampled over this many actions at the start and at the end of
  // the main stretch.
  long sampledActions = 1000;
  std::uint32_t seed = 20240;
};

struct SoakFigures {
  long actions = 0;
  long rightAnswers = 0;
  long wrongAnswers = 0;
  long jumps = 0;
  long soundSwitches = 0;
  long copies = 0;
  long printouts = 0;
  long exports = 0;
  long tones = 0;
  std::int64_t toneSamples = 0;
  std::size_t heapAfterWarmUp = 0;
  std::size_t heapAtMainEnd = 0;
  std::size_t residentAfterWarmUp = 0;
  std::size_t residentAtMainEnd = 0;
};

// The player of the soak: scripts one action whenever the quiz waits with nothing left to hand
// out, after checking that the action before did what the quiz is meant to do with it. It keeps
// its own count of the score, so a count that wraps or stops early shows at once.
class SoakPlayer {
 public:
  SoakPlayer(host::headless::HeadlessHost& host, const quiz::Quiz& quiz,
             host::headless::RecordingSpeaker& speaker, StackGauge& stack,
             std::filesystem::path printerFile, std::filesystem::path exportFile, SoakPlan plan);

  // Scripts nothing once a check has failed, so the run stops there waiting for input.
  void act();

  // Empty while every check has held.
  const std::string& fault() const { return fault_; }
  const SoakFigures& figures() const { return figures_; }

 private:
  enum class Screen { introduction, question, afterAnswer, closing, finished };
  enum class Action { none, next, answer, jump, soundSwitch, copy, printout, exportAll, exit };

  int expectedNumber() const;
  bool atLastQuestion() const;
  bool checkLastAction();
  bool fail(const std::string& what);
  void tallyTones();
  void sampleMemory();
  void playQuestionScreen();
  void playAfterAnswer();
  void playTowardsTheEnd();
  void playClosingScreen();

  void click(std::int16_t button);
  void answer(bool right);
  void jump(int target);
  void switchSound();
  void next();
  int soundSwitchPercent() const;
  bool chance(int percent);

  host::headless::HeadlessHost& host_;
  const quiz::Quiz& quiz_;
  host::headless::RecordingSpeaker& speaker_;
  StackGauge& stack_;
  std::filesystem::path printerFile_;
  std::filesystem::path exportFile_;
  SoakPlan plan_;
  std::mt19937 random_;
  std::vector<int> numbers_;

  Screen screen_ = Screen::introduction;
  Action last_ = Action::none;
  int expectedRight_ = 0;
  int expectedWrong_ = 0;
  std::int16_t expectedSoundOn_ = 1;
  std::size_t position_ = 0;  // in numbers_, of the question shown
  int closingRounds_ = 0;
  std::uintmax_t printedBytes_ = 0;
  std::optional<std::uintmax_t> copyBytes_;
  std::optional<std::uintmax_t> printoutBytes_;
  std::optional<std::uintmax_t> exportBytes_;
  std::string fault_;
  SoakFigures figures_;
};

}  // namespace quorvel::soak
