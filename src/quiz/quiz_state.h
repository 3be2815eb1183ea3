#pragma once

#include <cstdint>
#include <string>

#include "bank/question_bank.h"
#include "ui/buttons.h"

namespace quorvel::quiz {

// The one record of the run that every step reads and writes.
struct QuizState {
  std::int16_t rightCount = 0;
  std::int16_t wrongCount = 0;
  std::int16_t soundOn = 0;  // startUp switches it on
  std::string command;       // the command letter set last, or the print dialog's answer
  std::int16_t lastPressed = 0;
  std::int16_t answeredRight = 0;
  std::int16_t fromQuestionScreen = 0;
  bank::QuestionRecord currentRecord;
  ui::ButtonTable buttons;
};

// The command letters the polling loops set.
namespace letter {
inline constexpr std::string_view kNext = "";
inline constexpr std::string_view kExit = "q";
inline constexpr std::string_view kSoundSwitch = "s";
inline constexpr std::string_view kJump = "j";
inline constexpr std::string_view kCopy = "p";
}  // namespace letter

// The indices of the button table, as start-up fills it.
namespace button {
inline constexpr std::int16_t kA = 0;
inline constexpr std::int16_t kB = 1;
inline constexpr std::int16_t kC = 2;
inline constexpr std::int16_t kD = 3;
inline constexpr std::int16_t kExit = 4;
inline constexpr std::int16_t kNext = 5;
inline constexpr std::int16_t kJump = 6;
inline constexpr std::int16_t kBeep = 7;
inline constexpr std::int16_t kCopy = 8;
}  // namespace button

}  // namespace quorvel::quiz
