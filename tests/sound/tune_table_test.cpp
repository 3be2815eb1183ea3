/*
 * Pins the text of the stored tunes, one test case per tune. The rows at the end of the file feed
 * a parameterised test, which fills a fresh table, picks the lookup by the row's group and
 * compares the answer with the row's literal. The cases share no table, so a failing one points at
 * its own tune alone.
 */
#include "sound/tune_table.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::sound {
namespace {

// Decides which of the table's three lookups a row goes through, and so how its key is read.
enum class Group { wrong, right, finish };

struct StoredTune {
  const char* name;
  Group group;
  // Kept as a character in both cases so that one field serves letters and numbers; the test
  // converts digits itself.
  char key;  // the letter, or the digit of the number
  const char* text;
};

class StoredTunes : public ::testing::TestWithParam<StoredTune> {};

// Golden data: every string exactly as the table has it, copied from it, not derived. A typo in
// any one of them changes a tune, so a change here changes the game's sound.
TEST_P(StoredTunes, AreTheTableTexts) {
  // The table is declared before the view taken from it below, so it is still alive when the texts
  // are compared.
  TuneTable table;
  fillTuneTable(table);
  const StoredTune& tune = GetParam();
  // Letters go to the lookup as they are, but finishing tunes are looked up by number: '6' - '0'
  // gives 6. Passing the character itself would ask for tune 54 in ASCII.
  const std::string_view stored = tune.group == Group::wrong   ? table.wrongTune(tune.key)
                                  : tune.group == Group::right ? table.rightTune(tune.key)
                                                               : table.finishTune(tune.key - '0');
  // Compares contents, not pointers, and case counts: the lower-case letters in "MsO4" or
  // "O4mlDGD" must match too.
  EXPECT_EQ(stored, tune.text);
}

// The lambda at the end turns a row's name into the test's name, so names must be unique and hold
// only letters and digits, as GoogleTest requires. A text split over two literals is joined by the
// compiler with nothing between, so a split must not add or drop a character.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredTunes,
    ::testing::Values(
        StoredTune{"wrongA", Group::wrong, 'A', "T120L16MLO3BF#"},
        StoredTune{"wrongB", Group::wrong, 'B',
                   "T255L64MLO4BAGFEDC<BAGFEDEC<BAGFEDC<BAGFEDC<BAGFEDC"},
        StoredTune{"wrongC", Group::wrong, 'C', "T255L64MLO1BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32"},
        StoredTune{"wrongD", Group::wrong, 'D', "T255L64MLO2BCADGEFEGDACBCADGEFEGDACB"},
        StoredTune{"wrongE", Group::wrong, 'E', "T255L64MLO3BCADGEFEGDACBCADGEFEGDACB"},
        StoredTune{"wrongF", Group::wrong, 'F', "T255L64MLO4BCADGEFEGDACBCADGEFEGDACB"},
        StoredTune{"wrongG", Group::wrong, 'G', "T255L64MLO5BCADGEFEGDACBCADGEFEGDACB"},
        StoredTune{"wrongH", Group::wrong, 'H', "T150L64MSO4BGEC<AFL16D"},
        StoredTune{"wrongI", Group::wrong, 'I', "T150L64MSO4BFC<GD<AL16E"},
        StoredTune{"wrongJ", Group::wrong, 'J', "T150L64MSO4BE<AD<GC<L32F"},
        StoredTune{"wrongK", Group::wrong, 'K', "T255L64MLO1CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32"},
        StoredTune{"wrongL", Group::wrong, 'L', "T255L64MLO2CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32"},
        StoredTune{"wrongM", Group::wrong, 'M', "T255L64MLO3CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32"},
        StoredTune{"rightN", Group::right, 'N',
                   "T200L64MLO4C#DD#EFF#GG#AA#B>CC#DD#EFP8.<C#DD#EFF#GG#AA#B>CC#DD#EFFED#DC#C<BA#"
                   "AG#GGF#FED#DC#"},
        StoredTune{"rightP", Group::right, 'P', "O4T255L64MLB-BB-BAGAG.>EGG>EGG"},
        StoredTune{"rightR", Group::right, 'R', "T150L64MSO3DFA>CEGL16B"},
        StoredTune{"rightS", Group::right, 'S', "T255L64MsO4C#DD#EFF#GG#AA#B>CC#DD#EF"},
        StoredTune{"rightT", Group::right, 'T',
                   "T120L16O4C#.P16T255L64mlC#DD#EFF#GG#AA#BO5CC#DD#EF"},
        StoredTune{"rightU", Group::right, 'U', "T255L32mlO3CD<CD>>CD<<CD>>CD<<CD>CD"},
        StoredTune{"rightV", Group::right, 'V', "T240L64MLO4EGEGEGEGEGEGEGEGEGEGEGEGEGEGEG"},
        StoredTune{"rightX", Group::right, 'X', "T240L64MLO4EGEGEGCFCFCFGEGEGE"},
        StoredTune{"rightZ", Group::right, 'Z', "T255L64O4CDEFGABO3CDEFGABO2CDEFGAB"},
        StoredTune{"finish1", Group::finish, '1', "T255L32O4mlDGD<G>DGDDGDGBAGF#EE"},
        StoredTune{"finish2", Group::finish, '2', "T120L64MSO2E.A.>D.G.>C.F.B."},
        StoredTune{"finish3", Group::finish, '3', "T150L64MSO0F>CG>DA>EB."},
        StoredTune{"finish4", Group::finish, '4',
                   "T255L64MLO2BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32"},
        StoredTune{"finish5", Group::finish, '5',
                   "T255L64MLO3BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32"},
        StoredTune{"finish6", Group::finish, '6',
                   "T255L64MLO4BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32"}),
    [](const ::testing::TestParamInfo<StoredTune>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quorvel::sound
