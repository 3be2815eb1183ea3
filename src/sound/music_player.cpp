#include "sound/music_player.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace quorvel::sound {
namespace {

constexpr int kSlowestTempo = 32;
constexpr int kFastestTempo = 255;
constexpr int kLongestLength = 1;
constexpr int kShortestLength = 64;
constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;

// A whole note at tempo 1 lasts 240 s, which is 96000 units of 2.5 ms.
constexpr std::int64_t kWholeNoteUnitsAtTempoOne = 96000;

constexpr int kSemitonesPerOctave = 12;
constexpr int kReferenceOctave = 2;
constexpr int kReferenceSemitone = 9;  // A
constexpr double kReferencePitch = 440.0;

// Numbers are read up to here and no further, so a long run of digits cannot overflow; anything
// this large is out of every range anyway.
constexpr int kNumberCeiling = 10000;

// Semitones of the notes A to G above C.
constexpr std::array<int, 7> kNoteSemitones = {9, 11, 0, 2, 4, 5, 7};

// The text as the player reads it: upper case, blanks left out.
class Reader {
 public:
  explicit Reader(std::string_view text) {
    for (const char character : text) {
      if (character != ' ') {
        text_ += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
      }
    }
  }

  bool atEnd() const { return at_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[at_]; }
  char take() { return atEnd() ? '\0' : text_[at_++]; }

  bool takeIf(char wanted) {
    if (peek() != wanted) {
      return false;
    }
    ++at_;
    return true;
  }

  std::optional<int> number() {
    if (!isDigit(peek())) {
      return std::nullopt;
    }
    int value = 0;
    while (isDigit(peek())) {
      value = std::min(kNumberCeiling, value * 10 + (take() - '0'));
    }
    return value;
  }

  // The dots after a note or silence, each adding half of the addition before it.
  std::int64_t dotted(std::int64_t units) {
    std::int64_t addition = units / 2;
    while (takeIf('.')) {
      units += addition;
      addition /= 2;
    }
    return units;
  }

 private:
  static bool isDigit(char character) { return character >= '0' && character <= '9'; }

  std::string text_;
  std::size_t at_ = 0;
};

std::optional<int> inRange(std::optional<int> value, int lowest, int highest) {
  if (value && *value >= lowest && *value <= highest) {
    return value;
  }
  return std::nullopt;
}

}  // namespace

int notePitch(int octave, int semitone) {
  const int fromReference =
      (octave - kReferenceOctave) * kSemitonesPerOctave + semitone - kReferenceSemitone;
  return static_cast<int>(
      std::lround(kReferencePitch * std::exp2(fromReference / double{kSemitonesPerOctave})));
}

void MusicPlayer::playTune(std::string_view text) {
  Reader reader(text);
  while (!reader.atEnd()) {
    const char command = reader.take();
    switch (command) {
      case 'T':
        if (const auto tempo = inRange(reader.number(), kSlowestTempo, kFastestTempo)) {
          state_.tempo = *tempo;
        }
        break;
      case 'L':
        if (const auto length = inRange(reader.number(), kLongestLength, kShortestLength)) {
          state_.length = *length;
        }
        break;
      case 'O':
        if (const auto octave = inRange(reader.number(), kLowestOctave, kHighestOctave)) {
          state_.octave = *octave;
        }
        break;
      case '<':
        state_.octave = std::max(kLowestOctave, state_.octave - 1);
        break;
      case '>':
        state_.octave = std::min(kHighestOctave, state_.octave + 1);
        break;
      case 'M':
        // The letter after M belongs to it, also when it names no articulation.
        switch (reader.take()) {
          case 'L':
            state_.articulation = Articulation::legato;
            break;
          case 'N':
            state_.articulation = Articulation::normal;
            break;
          case 'S':
            state_.articulation = Articulation::staccato;
            break;
          default:
            break;
        }
        break;
      case 'P':
        if (const auto length = inRange(reader.number(), kLongestLength, kShortestLength)) {
          output_.playUnits(0, reader.dotted(lengthUnits(*length)));
        }
        break;
      default:
        if (command >= 'A' && command <= 'G') {
          int semitone = kNoteSemitones[static_cast<std::size_t>(command - 'A')];
          if (reader.takeIf('#')) {
            ++semitone;
          } else if (reader.takeIf('-')) {
            --semitone;
          }
          playNote(notePitch(state_.octave, semitone), reader.dotted(lengthUnits(state_.length)));
        }
        // Anything else is no part of the notation and is passed over.
        break;
    }
  }
}

std::int64_t MusicPlayer::lengthUnits(int length) const {
  return kWholeNoteUnitsAtTempoOne / (state_.tempo * length);
}

void MusicPlayer::playNote(int frequency, std::int64_t units) {
  std::int64_t sounding = units;
  std::int64_t silent = 0;
  switch (state_.articulation) {
    case Articulation::legato:
      break;
    case Articulation::normal:
      sounding = units * 7 / 8;
      silent = units / 8;
      break;
    case Articulation::staccato:
      sounding = units * 3 / 4;
      silent = units / 4;
      break;
  }
  output_.playUnits(frequency, std::max<std::int64_t>(1, sounding));
  output_.playUnits(0, silent);
}

}  // namespace quorvel::sound
