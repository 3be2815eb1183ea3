/*
 * Plays note strings through a MusicPlayer into a recording speaker and compares what was heard,
 * counted in units of 2.5 ms, with tones worked out by hand. Each case of the table gets a rig and
 * a player of its own, so the order of the cases does not matter. The separate tests after it play
 * several strings on one player, because tempo, length, octave and articulation carry over from
 * string to string. Where only the last tune counts, the recording is cleared but the player is
 * kept.
 */
#include "sound/music_player.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "sound/tune_table.h"
#include "sound_rig.h"

namespace quorvel::sound {
namespace {

using testing::inUnits;
using testing::Sound;
using testing::SoundRig;

struct PlayerCase {
  const char* name;
  std::string_view text;
  // Pairs of frequency and units, where frequency 0 is a silence; an empty list means that the
  // text must play nothing.
  std::vector<Sound> expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failed case is reported by its name
// instead of a dump of its bytes.
void PrintTo(const PlayerCase& playerCase, std::ostream* out) {
  *out << playerCase.name;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<PlayerCase>& caseInfo) {
  return caseInfo.param.name;
}

class PlayerCases : public ::testing::TestWithParam<PlayerCase> {};

// Each case starts from the state of a fresh run: T120, L4, O4, normal.
TEST_P(PlayerCases, PlaysTonesAndRestsInUnits) {
  SoundRig rig;
  MusicPlayer player(rig.output);
  player.playTune(GetParam().text);
  EXPECT_EQ(inUnits(rig.tones()), GetParam().expected);
}

// A whole quarter at T120 is 200 units: normal articulation sounds 175 and rests 25.
const std::vector<Sound> kDefaultA = {{1760, 175}, {0, 25}};

// A whole note is 96000 / tempo units, divided by the length, and each division drops its
// fraction. For "T120L64MSO2E." that is 96000 / 120 / 64 = 12, the dot adds 6 to make 18, and
// staccato sounds 18 * 3 / 4 = 13 and rests 18 / 4 = 4. The unit lost in the two roundings is not
// made up.
INSTANTIATE_TEST_SUITE_P(
    Notation, PlayerCases,
    ::testing::Values(
        PlayerCase{"dotted_staccato_e_of_finish_two", "T120L64MSO2E.", {{330, 13}, {0, 4}}},
        PlayerCase{"dotted_rest_at_tempo_200", "T200L64P8.", {{0, 90}}},
        PlayerCase{"dotted_legato_at_t255_l64", "T255L64MLO4A.", {{1760, 7}}},
        PlayerCase{"each_dot_adds_half_the_last_addition", "T120L4MLO4A..", {{1760, 350}}},
        PlayerCase{"dots_stop_adding_at_zero", "T255L64MLO4A....", {{1760, 8}}},
        PlayerCase{"normal_is_the_start_articulation", "O4A", kDefaultA},
        PlayerCase{"silent_part_of_zero_units_left_out", "T255L64MNO4A", {{1760, 4}}},
        PlayerCase{"staccato_sounds_three_quarters", "T255L64MSO4A", {{1760, 3}, {0, 1}}},
        PlayerCase{"rests_never_shortened", "T120L64MSP64MNP64", {{0, 12}, {0, 12}}},
        PlayerCase{
            "length_and_tempo_set_the_units", "T32L1MLA T255L8A", {{1760, 3000}, {1760, 47}}},
        PlayerCase{"pitches_of_the_part", "T255L64MLO4A O3B O0F", {{1760, 5}, {988, 5}, {87, 5}}},
        PlayerCase{"sharp_and_flat", "T255L64MLO4B-A#O3F#", {{1865, 5}, {1865, 5}, {740, 5}}},
        PlayerCase{"flat_of_c_is_the_b_below", "T255L64MLO4C-", {{988, 5}}},
        PlayerCase{"octave_steps", "T255L64MLO2A>A<<A", {{440, 5}, {880, 5}, {220, 5}}},
        PlayerCase{"octave_stays_at_0_and_6", "T255L64MLO0<<C>>>>>>>>C", {{65, 5}, {4186, 5}}},
        PlayerCase{"lower_case_ms_and_ml", "t255l64mso4a ml a", {{1760, 3}, {0, 1}, {1760, 5}}},
        PlayerCase{"mixed_case_Ms_and_mL", "T255L64Ms O4 A mL A", {{1760, 3}, {0, 1}, {1760, 5}}},
        PlayerCase{"numbers_out_of_range_ignored", "T31L65O7P0P65T256L0A", kDefaultA},
        PlayerCase{"huge_numbers_ignored", "T99999999999999999999999999L99999999999999A",
                   kDefaultA},
        PlayerCase{"foreign_text_passed_over", "!?Z9X$Q#.MQA", kDefaultA},
        PlayerCase{"commands_without_numbers", "TLOPM", {}}, PlayerCase{"empty_text", "", {}}),
    caseName);

TEST(MusicPlayer, KeepsItsStateFromOneStringToTheNext) {
  SoundRig rig;
  MusicPlayer player(rig.output);
  player.playTune("T200L8O5MS");
  player.playTune("A");
  // T200 L8: 60 units, staccato 45 and 15; A of octave 5 is 3520 Hz.
  EXPECT_EQ(inUnits(rig.tones()), (std::vector<Sound>{{3520, 45}, {0, 15}}));
  // The second string holds just a note, so these are still the settings of the first.
  EXPECT_EQ(player.state().tempo, 200);
  EXPECT_EQ(player.state().length, 8);
  EXPECT_EQ(player.state().octave, 5);
  EXPECT_EQ(player.state().articulation, Articulation::staccato);
}

// rightTunes Z sets no articulation, and T not before its first note and silence.
TEST(MusicPlayer, TunesWithoutArticulationTakeTheOneLeftBefore) {
  TuneTable tunes;
  fillTuneTable(tunes);
  struct Carry {
    char before;  // 0: nothing played before
    Sound zFirstSound;
    // Staccato splits each note into 3 units of sound and 1 of silence, hence 42 entries. Legato
    // gives 21 entries of 5 units; the normal start gives 21 of 4, since its silent part, 5 / 8,
    // falls to zero and is left out.
    std::size_t zSoundCount;
  };
  // Z is 21 notes at T255 L64, 5 units each.
  for (const Carry carry :
       {Carry{'S', {1047, 3}, 42}, Carry{'X', {1047, 5}, 21}, Carry{0, {1047, 4}, 21}}) {
    SoundRig rig;
    MusicPlayer player(rig.output);
    if (carry.before != 0) {
      player.playTune(tunes.rightTune(carry.before));
    }
    // Forgets the tones of the tune before but not the articulation it left in the player, which
    // is what is tested.
    rig.speaker.clear();
    player.playTune(tunes.rightTune('Z'));
    const std::vector<Sound> z = inUnits(rig.tones());
    ASSERT_EQ(z.size(), carry.zSoundCount) << "after " << carry.before;
    EXPECT_EQ(z.front(), carry.zFirstSound) << "after " << carry.before;
  }

  SoundRig rig;
  MusicPlayer player(rig.output);
  player.playTune(tunes.rightTune('S'));
  rig.speaker.clear();
  player.playTune(tunes.rightTune('T'));
  // C#. at T120 L16 is 75 units, staccato 56 and 18, then P16 rests 50; "ml" follows.
  const std::vector<Sound> t = inUnits(rig.tones());
  // Stops here if fewer sounds came, since the range below reads four.
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(std::vector<Sound>(t.begin(), t.begin() + 4),
            (std::vector<Sound>{{1109, 56}, {0, 18}, {0, 50}, {1109, 5}}));
}

}  // namespace
}  // namespace quorvel::sound
