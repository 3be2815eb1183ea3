#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"

namespace quorvel::bank {

// What a bank holds, as far as the screen layout and the storage format care.
struct BankCounts {
  int lines = 0;
  int records = 0;  // question records, the sentinel not counted
  int letterA = 0;
  int letterB = 0;
  int letterC = 0;
  int letterD = 0;
  int longQuestions = 0;  // on two rows: longer than 75 characters
  int questionsOf100 = 0;
  int longExplanations = 0;  // on two rows: longer than 80 characters
  int explanationsOf100 = 0;
  int rowBreaksToColumn1 = 0;  // blanks up to character 80, the next word in column 1
  int rowBreaksToColumn2 = 0;  // blanks up to character 81, the next word in column 2
  int plainRowBreaks = 0;      // the row ends between two words, no run of blanks
  int questionDoubleBlanks = 0;
  int answerDoubleBlanks = 0;
  int unclosedQuestions = 0;
  int unclosedAnswersA = 0;
  int unclosedAnswersB = 0;
  int unclosedAnswersC = 0;
  int unclosedAnswersD = 0;
  int unclosedExplanations = 0;
  int unclosedWithApostrophe = 0;  // ending in .' or ?'

  bool operator==(const BankCounts&) const = default;
};

// What our bank is meant to hold.
inline constexpr BankCounts kBankCounts{.lines = 624,
                                        .records = 89,
                                        .letterA = 26,
                                        .letterB = 22,
                                        .letterC = 18,
                                        .letterD = 23,
                                        .longQuestions = 24,
                                        .questionsOf100 = 14,
                                        .longExplanations = 22,
                                        .explanationsOf100 = 19,
                                        .rowBreaksToColumn1 = 17,
                                        .rowBreaksToColumn2 = 2,
                                        .plainRowBreaks = 3,
                                        .questionDoubleBlanks = 1,
                                        .answerDoubleBlanks = 1,
                                        .unclosedQuestions = 6,
                                        .unclosedAnswersA = 1,
                                        .unclosedAnswersB = 1,
                                        .unclosedAnswersC = 1,
                                        .unclosedAnswersD = 1,
                                        .unclosedExplanations = 5,
                                        .unclosedWithApostrophe = 6};

inline constexpr std::string_view kPointerGlyphLine =
    " 128,192,192,224,240,240,248,252,252,254,255,252,216,24,12,12";
inline constexpr std::string_view kSentinelLine =
    " -99,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\"";
// The second record numbered 20; its answer letter and explanation share a line.
inline constexpr int kSharedLinePosition = 21;

struct BankCheck {
  std::vector<std::string> problems;
  BankCounts counts;
};

// Reads the whole item text through QuestionBank and checks every record, the storage lines and
// the counts against kBankCounts. No problems means the bank is fit for the screen.
BankCheck checkBank(std::string_view itemText);

// The rules a record meets on its own, position counting the question records from 1.
std::vector<std::string> recordProblems(const QuestionRecord& record, int position);

std::ostream& operator<<(std::ostream& out, const BankCounts& counts);

}  // namespace quorvel::bank
