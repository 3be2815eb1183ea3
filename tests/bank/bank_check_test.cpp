/*
 * Checks the bank checker from both sides: the stored bank must pass without a problem, and a bank
 * or record with one rule broken must draw the matching message. The record tests start from one
 * valid sample, change it through a small function and hand it to recordProblems with a position.
 * The bank tests replace one piece of the stored text and run the whole of checkBank on the
 * result. Messages are compared by parts, so the expected strings here are tied to the checker's
 * wording and to its line and record numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "bank/bank_check.h"
#include "bank/question_bank.h"

namespace quorvel::bank {
namespace {

// Begins each problem with a line feed, so the list stands below the assertion's own text; an
// empty list gives an empty string.
std::string listed(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) {
    text += "\n  " + problem;
  }
  return text;
}

// Finds the part anywhere within a single message, never across two, so an expected text may leave
// out the record label or the end of the message.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
  for (const std::string& problem : problems) {
    if (problem.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(BankCheck, StoredBankIsFitForTheScreen) {
  const BankCheck check = checkBank(storedBankText());
  std::cout << check.counts;
  RecordProperty("records", check.counts.records);
  RecordProperty("longQuestions", check.counts.longQuestions);
  RecordProperty("longExplanations", check.counts.longExplanations);
  EXPECT_TRUE(check.problems.empty()) << listed(check.problems);
  // The counts are compared here as well, apart from the problem list, so a count that differs
  // without being reported still fails the test.
  EXPECT_EQ(check.counts, kBankCounts);
}

// ---- One record at a time ----

// A record with both texts on two rows, laid out as the screen needs them.
QuestionRecord sampleRecord() {
  QuestionRecord record;
  record.number = 5;
  // This text has 59 characters, so 21 blanks follow it and "this one?" starts at character 81.
  // The run lies within the 6 to 34 blanks a long question needs. A new text must stay shorter
  // than 80 characters, as the subtraction is unsigned and would wrap round to a huge length.
  const std::string firstRow = "How many words fit on the first row of a question, counting";
  record.question = firstRow + std::string(80 - firstRow.size(), ' ') + "this one?";
  record.answerTexts = {"All of them", "Seventy-five", "Just  enough", "Twelve"};
  record.answerLetter = "d";
  // These 76 characters leave 4 blanks up to character 80, within the 2 to 13 allowed for an
  // explanation.
  const std::string explanation =
      "Twelve words stand on the first row; the blanks after them fill it up to the";
  record.explanation = explanation + std::string(80 - explanation.size(), ' ') + "last column.";
  return record;
}

// The broken examples below rest on this: each expects exactly one problem, which holds only while
// the untouched sample has none at position 5.
TEST(RecordRules, SampleRecordMeetsThem) {
  EXPECT_TRUE(recordProblems(sampleRecord(), 5).empty())
      << listed(recordProblems(sampleRecord(), 5));
}

struct BrokenRecord {
  std::string name;
  int position;
  std::function<void(QuestionRecord&)> breakIt;
  std::string problem;  // a part of the message it must give
};
void PrintTo(const BrokenRecord& example, std::ostream* out) {
  *out << example.name;
}

class RecordRules : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(RecordRules, NameTheRecordAndTheRule) {
  const BrokenRecord& example = GetParam();
  QuestionRecord record = sampleRecord();
  example.breakIt(record);
  const std::vector<std::string> problems = recordProblems(record, example.position);
  // Exactly one problem is wanted, so an example must break its rule without touching a second
  // one, and the checker must not report the same fault twice.
  EXPECT_EQ(problems.size(), 1u) << listed(problems);
  EXPECT_TRUE(mentions(problems, example.problem)) << listed(problems);
}

// Characters count from 1. After 75 x's and a blank, "overruns" covers characters 77 to 84 and is
// cut by the row end, while "end." covers 77 to 80 and fills the last column. The last example
// leaves the sample unchanged and moves it to position 21: the record still carries number 5, yet
// the message must say number 20, so the label follows the position. The function at the end
// supplies the test names, which GoogleTest needs to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Broken, RecordRules,
    ::testing::Values(
        BrokenRecord{
            "WordCutAtColumn80", 5,
            [](QuestionRecord& r) { r.explanation = std::string(75, 'x') + " overruns the edge."; },
            "record 5 (number 5), explanation: the word at character 80 is cut"},
        BrokenRecord{"WordEndingInColumn80", 5,
                     [](QuestionRecord& r) { r.explanation = std::string(75, 'x') + " end."; },
                     "record 5 (number 5), explanation: character 80 ends a word in column 80"},
        BrokenRecord{"LongQuestionWithoutItsRun", 5,
                     [](QuestionRecord& r) {
                       // Character 75 is the single blank and the r's start at 76, so character 80
                       // falls inside a word and no run of blanks ends there.
                       r.question = std::string(74, 'q') + " " + std::string(15, 'r') + "?";
                     },
                     "record 5 (number 5), question: longer than 75 characters, it needs a run "
                     "of 6 to 34 blanks ending with character 80"},
        BrokenRecord{"QuestionRunEndingOneEarly", 5,
                     [](QuestionRecord& r) { r.question.erase(60, 1); },
                     "question: longer than 75 characters, it needs a run"},
        BrokenRecord{"ExplanationRunTooLong", 5,
                     [](QuestionRecord& r) {
                       // The run ends at character 80 as it should; its length of 20 alone breaks
                       // the limit of 13.
                       r.explanation = std::string(60, 'e') + std::string(20, ' ') + "then more.";
                     },
                     "explanation: the 20 blanks at the end of the first row end with character "
                     "80; a run must be 2 to 13 long"},
        BrokenRecord{"TripleBlankBetweenWords", 5,
                     [](QuestionRecord& r) { r.answerTexts[1] = "Seventy   five"; },
                     "answer b: a run of 3 blanks at character 8"},
        BrokenRecord{"PointerCharacter", 5,
                     [](QuestionRecord& r) { r.answerTexts[0] = "Mail @ home"; },
                     "answer a: character 6 is code 64"},
        BrokenRecord{"AnswerTooLong", 5,
                     [](QuestionRecord& r) { r.answerTexts[2] = std::string(66, 'c'); },
                     "answer c: 66 characters; it must have 2 to 65"},
        BrokenRecord{"QuestionTooShort", 5,
                     [](QuestionRecord& r) { r.question = "Is it a trick?"; },
                     "question: 14 characters; it must have 18 to 137"},
        BrokenRecord{"UpperCaseLetter", 5, [](QuestionRecord& r) { r.answerLetter = "D"; },
                     "answer letter: \"D\" is none of a, b, c and d"},
        BrokenRecord{"LeadingBlankOutsideTheSharedRecord", 5,
                     [](QuestionRecord& r) { r.answerTexts[3] = " Twelve"; },
                     "answer d: it begins with a blank"},
        BrokenRecord{"SharedRecordWithoutItsLeadingBlank", kSharedLinePosition,
                     [](QuestionRecord&) {},
                     "record 21 (number 20), explanation: it must begin with a blank"}),
    [](const auto& example) { return example.param.name; });

// ---- The whole bank: the stored one with one rule broken ----

std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
  // Changes the first match and leaves later ones alone; without a match the text comes back as it
  // was, which the caller has to notice.
  const std::size_t at = text.find(from);
  if (at != std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct BrokenBank {
  std::string name;
  std::string from;
  std::string to;
  std::vector<std::string> problems;  // parts of the messages it must give
};
void PrintTo(const BrokenBank& example, std::ostream* out) {
  *out << example.name;
}

class BankRules : public ::testing::TestWithParam<BrokenBank> {};

TEST_P(BankRules, NameTheBrokenRule) {
  const BrokenBank& example = GetParam();
  const std::string stored(storedBankText());
  const std::string broken = replacedOnce(stored, example.from, example.to);
  // Stops the test when the replacement found nothing, since the checks below would otherwise run
  // on the intact bank and blame the checker.
  ASSERT_NE(broken, stored) << "the bank holds no " << example.from;
  const BankCheck check = checkBank(broken);
  // Further problems are allowed here, unlike in the record tests, because one change to the text
  // can upset a record, a storage line and a count together.
  for (const std::string& problem : example.problems) {
    EXPECT_TRUE(mentions(check.problems, problem)) << problem << " in" << listed(check.problems);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Broken, BankRules,
    ::testing::Values(
        BrokenBank{"OneLetterMoved",
                   "\n \"a\"\n",
                   "\n \"b\"\n",
                   {"bank: 25 answer letter a, 26 wanted", "bank: 23 answer letter b, 22 wanted"}},
        BrokenBank{"NumberOutOfOrder",
                   "\n 5,",
                   "\n 6,",
                   {"record 5 (number 5): it is numbered 6",
                    "record 5 (number 5), storage line 30: the line must begin with \" 5,\""}},
        BrokenBank{"LineWithTwoBlanks", "\n \"", "\n  \"", {"storage line 3: each line begins"}},
        BrokenBank{"QuestionLosesItsClosingQuote",
                   "month comes first?\"\n",
                   "month comes first?\n",
                   {"bank: 7 unclosed questions, 6 wanted"}},
        BrokenBank{"SharedLineSplit",
                   "\"b\",\" ",
                   "\"b\"\n \" ",
                   {"record 21 (number 20), storage line 147: the answer letter and the "
                    "explanation share this line",
                    "bank: 625 storage lines, 624 wanted"}},
        BrokenBank{"SentinelWithoutItsLastItem",
                   ",\"g\",\"h\"",
                   ",\"g\"",
                   {"storage line 624: the last line must be the sentinel", "sentinel: "}}),
    [](const auto& example) { return example.param.name; });

}  // namespace
}  // namespace quorvel::bank
