/*
 * Holds the quiz's music strings and hands them out by key or number. fillTuneTable copies the
 * constant texts into a table's slots; the lookups return views into those slots, so a view must
 * not outlive the table or be kept across a refill.
 */
#include "sound/tune_table.h"

#include <cstddef>

namespace quorvel::sound {
namespace {

// Position is the key: the first text is A, the last M. Each sets tempo, length, octave and
// articulation before its first note, so a repeat sounds like the first play.
constexpr std::array<std::string_view, 13> kWrongTuneTexts = {
    "T120L16MLO3BF#",
    "T255L64MLO4BAGFEDC<BAGFEDEC<BAGFEDC<BAGFEDC<BAGFEDC",
    "T255L64MLO1BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32",
    "T255L64MLO2BCADGEFEGDACBCADGEFEGDACB",
    "T255L64MLO3BCADGEFEGDACBCADGEFEGDACB",
    "T255L64MLO4BCADGEFEGDACBCADGEFEGDACB",
    "T255L64MLO5BCADGEFEGDACBCADGEFEGDACB",
    "T150L64MSO4BGEC<AFL16D",
    "T150L64MSO4BFC<GD<AL16E",
    "T150L64MSO4BE<AD<GC<L32F",
    "T255L64MLO1CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32",
    "T255L64MLO2CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32",
    "T255L64MLO3CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32",
};

// The right-answer keys that are tunes; O, Q, W and Y are tone effects.
constexpr std::string_view kRightTuneKeys = "NPRSTUVXZ";
// In the order of kRightTuneKeys, so a text and its letter must move together. The texts for T and
// Z reach their first note without an M command and keep the articulation of the tune before.
constexpr std::array<std::string_view, 9> kRightTuneTexts = {
    "T200L64MLO4C#DD#EFF#GG#AA#B>CC#DD#EFP8.<C#DD#EFF#GG#AA#B>CC#DD#EFFED#DC#C<BA#AG#GGF#FED#DC#",
    "O4T255L64MLB-BB-BAGAG.>EGG>EGG",
    "T150L64MSO3DFA>CEGL16B",
    "T255L64MsO4C#DD#EFF#GG#AA#B>CC#DD#EF",
    "T120L16O4C#.P16T255L64mlC#DD#EFF#GG#AA#BO5CC#DD#EF",
    "T255L32mlO3CD<CD>>CD<<CD>>CD<<CD>CD",
    "T240L64MLO4EGEGEGEGEGEGEGEGEGEGEGEGEGEGEG",
    "T240L64MLO4EGEGEGCFCFCFGEGEGE",
    "T255L64O4CDEFGABO3CDEFGABO2CDEFGAB",
};

constexpr std::array<std::string_view, 6> kFinishTuneTexts = {
    "T255L32O4mlDGD<G>DGDDGDGBAGF#EE",
    "T120L64MSO2E.A.>D.G.>C.F.B.",
    "T150L64MSO0F>CG>DA>EB.",
    "T255L64MLO2BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32",
    "T255L64MLO3BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32",
    "T255L64MLO4BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32",
};

// One N for both arrays: a text added without a slot does not compile.
template <std::size_t N>
void store(std::array<std::string, N>& slots, const std::array<std::string_view, N>& texts) {
  for (std::size_t slot = 0; slot < N; ++slot) {
    slots[slot] = texts[slot];
  }
}

}  // namespace

std::string_view TuneTable::wrongTune(char key) const {
  if (key < 'A' || key > 'M') {
    return {};
  }
  return wrongTunes[static_cast<std::size_t>(key - 'A')];
}

std::string_view TuneTable::rightTune(char key) const {
  const std::size_t slot = kRightTuneKeys.find(key);
  if (slot == std::string_view::npos) {
    return {};
  }
  return rightTunes[slot];
}

std::string_view TuneTable::finishTune(int number) const {
  // Numbers start at 1: 6 reads slot 5, while 0 and 7 give an empty text.
  if (number < 1 || number > static_cast<int>(finishTunes.size())) {
    return {};
  }
  return finishTunes[static_cast<std::size_t>(number - 1)];
}

void fillTuneTable(TuneTable& table) {
  store(table.wrongTunes, kWrongTuneTexts);
  store(table.rightTunes, kRightTuneTexts);
  store(table.finishTunes, kFinishTuneTexts);
}

}  // namespace quorvel::sound
