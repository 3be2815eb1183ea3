/*
 * Tests how a run of the quiz ends: the rating worked out from the right and wrong counts, the
 * closing screen that shows it, and the blank screen left by exit. The rating is tested by direct
 * calls; the screen tests script a player's actions on a QuizRun, call run() and then look at the
 * state, text and colours it leaves. A run whose actions are used up comes back waiting for input,
 * and one that was told to exit comes back as ended.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "quiz/rating.h"
#include "support/quiz_run.h"

namespace quorvel::quiz {
namespace {

using testing::Outcome;
using testing::QuizRun;
using testing::storedRecords;

TEST(Rating, ShareOfRightAnswersGivesTheRating) {
  struct Case {
    std::int16_t right;
    std::int16_t wrong;
    std::int16_t percent;
    std::int16_t iq;
    std::string_view verdict;
  };
  // The rating rises by 10 at 40, 50, 60, 70 and 80 percent, with 100 as its floor and 150 as its
  // top. 20 of 51 is 39.2 percent, just short of the first step. The last case adds up to 65534,
  // more than 16 bits with a sign can hold, so the sum needs a wider type.
  const Case cases[] = {
      {20, 31, 39, 100, "You should read more and watch less TV."},
      {0, 60, 0, 100, "You should read more and watch less TV."},
      {24, 36, 40, 110, "You are about average"},
      {150, 150, 50, 120, "You are above average"},
      {36, 24, 60, 130, "You are a clever person."},
      {139, 61, 70, 140, "You are very intelligent."},  // 69.5 goes to the even 70
      {141, 59, 70, 140, "You are very intelligent."},  // 70.5 goes to the even 70
      {48, 12, 80, 150, "You are a GENIUS!"},
      {60, 0, 100, 150, "You are a GENIUS!"},
      {32767, 32767, 50, 120, "You are above average"},
  };
  for (const Case& example : cases) {
    const Rating rating = rateAnswers(example.right, example.wrong);
    EXPECT_EQ(rating.ratingPercent, example.percent) << example.right << " of " << example.wrong;
    EXPECT_EQ(rating.iqRating, example.iq) << example.right << " of " << example.wrong;
    EXPECT_EQ(rating.verdict, example.verdict);
  }
}

// Answers every question of the bank (right ones first, as many as asked), then "next" once more.
QuizRun& playAll(QuizRun& run, std::size_t rightAnswers) {
  const auto records = storedRecords();
  // This "next" leaves the introduction; without it the first answer would come before any
  // question is shown.
  run.next();
  for (std::size_t index = 0; index < records.size(); ++index) {
    const char right = records[index].answerLetter[0];
    // A wrong answer is 'a', unless 'a' is right, in which case it is 'b'.
    run.answer(index < rightAnswers ? right : (right == 'a' ? 'b' : 'a')).next();
  }
  return run;
}

TEST(ClosingScreen, AWholeRunEndsInTheRating) {
  QuizRun run;
  // Must come before run(), as the search at the end of this test needs the earlier frames.
  run.host.keepFrames();
  // Golden data: the stored bank's 89 questions, all answered right.
  playAll(run, 89);
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().rightCount, 89);
  // The last "next" read past the final question, so the sentinel is now the current record.
  EXPECT_EQ(run.state().currentRecord.number, bank::kSentinelNumber);
  EXPECT_EQ(run.textAt(1, 2, 35), "Q U O R V E L  -  Finished at last.");
  EXPECT_EQ(run.textAt(5, 5, 23), "Your IQ rating is  150 ");
  EXPECT_EQ(run.textAt(6, 5, 12), "This means:-");
  EXPECT_EQ(run.textAt(8, 5, 17), "You are a GENIUS!");
  EXPECT_EQ(run.cell(8, 5).foreground, 15);
  EXPECT_EQ(run.textAt(17, 2, 48), "If you know any more questions like these or you");
  EXPECT_EQ(run.textAt(18, 2, 55), "think any answers are wrong then please give me a call.");
  EXPECT_EQ(run.cell(18, 2).foreground, 0);
  EXPECT_NE(run.textAt(15, 2, 40).find("Quorvel team"), std::string::npos);
  EXPECT_EQ(run.textAt(22, 71, 10), "\xb3  exit  \xba");
  EXPECT_EQ(run.textAt(22, 51, 10), "\xb3  copy  \xba");
  // The release of the last "next" pops that button up, though this screen does not offer it.
  EXPECT_EQ(run.textAt(22, 3, 10), "\xb3  next  \xba");

  // The end of the questions was on the screen in bright white before the closing screen.
  const std::string end = "That's it, the end of the questions.";
  // The closing screen has replaced this message by the time run() returns, so it is looked for in
  // the kept frames: 36 characters in row 22, columns 14 to 49, in one and the same frame.
  const auto& frames = run.host.frames();
  const auto shown = std::find_if(frames.begin(), frames.end(), [&end](const host::Frame& frame) {
    for (std::size_t at = 0; at < end.size(); ++at) {
      const host::Cell& cell = frame.screen.at(22, 14 + static_cast<int>(at));
      // The cast matches the unsigned type of the cell's character, because plain char may be
      // signed.
      if (cell.character != static_cast<std::uint8_t>(end[at]) || cell.foreground != 15) {
        return false;
      }
    }
    return true;
  });
  EXPECT_NE(shown, frames.end());
}

TEST(ClosingScreen, FiftyAnswersEarnNoRatingButFiftyOneDo) {
  const auto records = storedRecords();
  for (const std::size_t answered : {std::size_t{50}, std::size_t{51}}) {
    QuizRun run;
    run.next();
    // Answer the first ones, then jump to 87 and answer 87 and 88.
    for (std::size_t index = 0; index + 2 < answered; ++index) {
      run.answer(records[index].answerLetter[0]).next();
    }
    // The jump goes by question number, the vector by index. They agree here because two records
    // are numbered 20, which makes up for the numbers starting at 1 and the indexes at 0.
    run.jump("87").answer(records[87].answerLetter[0]).next();
    run.answer(records[88].answerLetter[0]).next();
    EXPECT_EQ(run.run(), Outcome::waitingForInput);
    // Confirms that the script gave exactly the intended number of answers, so the texts below
    // really test the limit.
    EXPECT_EQ(run.state().rightCount + run.state().wrongCount, static_cast<int>(answered));
    if (answered == 50) {
      EXPECT_EQ(run.textAt(5, 2, 56), "You have not answered enough questions for an IQ rating!");
    } else {
      EXPECT_EQ(run.textAt(5, 5, 23), "Your IQ rating is  150 ");
    }
  }
}

TEST(ClosingScreen, ExitLeavesAnEmptyLightGreyScreen) {
  QuizRun run;
  playAll(run, 0).exit();
  EXPECT_EQ(run.run(), Outcome::ended);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_TRUE(run.rowIsBlank(row)) << row;
    // The colour is sampled in one column of each row, apart from the check for blanks.
    EXPECT_EQ(run.cell(row, 40).background, 7);
  }
}

}  // namespace
}  // namespace quorvel::quiz
