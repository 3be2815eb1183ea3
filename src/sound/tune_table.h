#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvel::sound {

// The music strings of the quiz, in 28 slots that stay empty until fillTuneTable stores them.
struct TuneTable {
  std::array<std::string, 13> wrongTunes;  // keys A to M
  std::array<std::string, 9> rightTunes;   // keys N, P, R, S, T, U, V, X, Z
  std::array<std::string, 6> finishTunes;  // numbers 1 to 6

  // The slot's text; empty for a key or number that names no slot.
  std::string_view wrongTune(char key) const;
  std::string_view rightTune(char key) const;
  std::string_view finishTune(int number) const;
};

void fillTuneTable(TuneTable& table);

}  // namespace quorvel::sound
