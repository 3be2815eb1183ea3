#pragma once

#include <cstdint>

#include "bank/question_bank.h"
#include "console/event_pump.h"
#include "console/text_console.h"
#include "host/clock.h"
#include "print/printing.h"
#include "quiz/quiz_state.h"
#include "sound/sound_effects.h"
#include "ui/buttons.h"
#include "ui/mouse.h"

namespace quorvel::quiz {

// What the steps work with: the run's state and the subsystems below the quiz flow.
struct Quiz {
  Quiz(console::EventPump& pumpIn, console::TextConsole& consoleIn, ui::Mouse& mouseIn,
       bank::QuestionBank& bankIn, sound::SoundEffects& soundIn, print::Printing& printingIn)
      : pump(pumpIn),
        console(consoleIn),
        mouse(mouseIn),
        bank(bankIn),
        sound(soundIn),
        printing(printingIn),
        buttons(consoleIn, mouseIn, state.buttons, state.lastPressed) {}
  // The buttons refer into this quiz's own state: a copy's would still draw from the original.
  Quiz(const Quiz&) = delete;
  Quiz& operator=(const Quiz&) = delete;

  QuizState state;
  console::EventPump& pump;
  console::TextConsole& console;
  ui::Mouse& mouse;
  bank::QuestionBank& bank;
  sound::SoundEffects& sound;
  print::Printing& printing;
  ui::Buttons buttons;
  // Set once more than 50 answers have been counted by the time the closing screen comes.
  std::int16_t hasRating = 0;
};

}  // namespace quorvel::quiz
