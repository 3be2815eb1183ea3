/*
 * Draws the opening screen and hands over to introductionLoop, which waits for exit or next. The
 * texts lie in tables with their own row and column, and printAt places each one in the colour set
 * just before, so the colour changes between the calls belong to the lines that follow them.
 */
#include "console/colours.h"
#include "quiz/quiz.h"
#include "quiz/steps.h"

namespace quorvel::quiz {
namespace {

using namespace console::colour;

// A text and the screen position of its first character, both counted from 1. Texts on rows 1 to 5
// must end before column 58, where the box begins; the longest, kFedUp, ends in column 48.
struct IntroLine {
  int row;
  int column;
  std::string_view text;
};

constexpr IntroLine kTitle{2, 6, "Q U O R V E L"};
constexpr IntroLine kFedUp{5, 6, "Fed up of those quizzes where the questions"};
constexpr IntroLine kWere{6, 6, "were "};
constexpr std::string_view kTooHard = "JUST TOO HARD!";
constexpr IntroLine kHelp[] = {
    {8, 6, "Well here's your chance to get some right answers!"},
    {9, 6, "and get a top IQ rating at the same time."},
    {14, 6, "Use the mouse for all commands."},
    {16, 6, "Sound on/off button     = 'beep'"},
    {17, 6, "Jump ahead or backwards = 'jump'"},
    {18, 6, "Next question please    = 'next'"},
    {19, 6, "Print the question(s)   = 'copy'"},
    {20, 6, "Exit                    = 'exit'"},
};
constexpr IntroLine kClickNext{22, 14, "(click 'next' to continue)"};
// A small box in the top right corner; its second row ends exactly in column 80.
constexpr IntroLine kMaximiseBox[] = {
    {1, 58, "______________________"}, {2, 58, "| Click the Windows  | "},
    {3, 58, "| maximize button for|"}, {4, 58, "| better effect      |"},
    {5, 58, "---------------------"},
};

void printAt(console::TextConsole& console, const IntroLine& line) {
  console.locate(line.row, line.column);
  console.printLine(line.text);
}

}  // namespace

Step introductionScreen(Quiz& quiz) {
  console::TextConsole& console = quiz.console;
  quiz.buttons.drawButtonRaised(button::kExit);
  quiz.buttons.drawButtonRaised(button::kNext);
  quiz.mouse.mouseShow();

  console.setColour(kYellow);
  printAt(console, kTitle);
  console.setColour(kBlack);
  printAt(console, kFedUp);
  // Not done with printAt, which would end the line: printText leaves the cursor behind the five
  // characters of "were ", so the next words follow in column 11 of the same row in another
  // colour.
  console.locate(kWere.row, kWere.column);
  console.printText(kWere.text);
  console.setColour(kBrightWhite);
  console.printLine(kTooHard);
  console.setColour(kBlack);
  for (const IntroLine& line : kHelp) {
    printAt(console, line);
  }
  console.setColour(kYellow);
  printAt(console, kClickNext);
  for (const IntroLine& line : kMaximiseBox) {
    printAt(console, line);
  }
  return {introductionLoop};
}

}  // namespace quorvel::quiz
