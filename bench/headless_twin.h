#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/screen.h"

namespace quorvel::bench {

enum class ClickKind { next, rightAnswer, wrongAnswer, exit };

// One half of a click as a person makes it (the press, or the release that follows it 100 ms
// later), the cell it lands on, and what it changed on the screen: the cells that differ from
// one shown frame to the next until the quiz waits again, and the bytes that those cells'
// characters take in UTF-8, the least a terminal can be sent to show them.
struct TwinEvent {
  ClickKind kind;
  bool press = true;
  int row = 0;
  int column = 0;
  std::size_t changedCells = 0;
  std::size_t ownBytes = 0;
  // Runs of changed cells side by side in a row, each of which a terminal must be sent to.
  std::size_t stretches = 0;
  // Changed cells, in reading order, whose colours differ from the changed cell before them.
  std::size_t colourChanges = 0;
};

struct TwinRun {
  std::vector<TwinEvent> events;
  // The frame on screen when the quiz first waits, then after each event but the last: what the
  // floor program is given to show.
  std::vector<host::Frame> settledFrames;
};

// Plays the clicks on the headless host with a speaker that never waits, as --sound wav does,
// each press and release reaching the quiz in a wait of its own, as a person's click does.
TwinRun playOnHeadlessTwin(const std::vector<ClickKind>& kinds);

// The mouse reports of an xterm in SGR form.
std::string pressReport(int row, int column);
std::string releaseReport(int row, int column);

}  // namespace quorvel::bench
