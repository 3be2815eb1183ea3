#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel::bench {

enum class ClickKind { next, rightAnswer, wrongAnswer, exit };

// A click of the run, the cell it lands on, and what it changed on the screen: the cells that
// differ from one shown frame to the next until the quiz waits again, and the bytes that those
// cells' characters take in UTF-8, the least a terminal can be sent to show them.
struct TwinClick {
  ClickKind kind;
  int row = 0;
  int column = 0;
  std::size_t changedCells = 0;
  std::size_t ownBytes = 0;
  // Runs of changed cells side by side in a row, each of which a terminal must be sent to.
  std::size_t stretches = 0;
  // Changed cells, in reading order, whose colours differ from the changed cell before them.
  std::size_t colourChanges = 0;
};

// Plays the clicks on the headless host with a speaker that never waits, as --sound wav does,
// and each click's press and release arriving together, as a terminal sends them.
std::vector<TwinClick> playOnHeadlessTwin(const std::vector<ClickKind>& kinds);

// The bytes of a click on a cell as an xterm reports it in SGR form: press, then release.
std::string clickReport(int row, int column);

}  // namespace quorvel::bench
