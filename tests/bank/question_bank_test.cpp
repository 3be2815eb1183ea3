/*
 * Pins down how QuestionBank turns comma and line separated text into numbers and records, first
 * on short made-up texts and then on the bank built into the program. A record is one number
 * followed by seven texts, all taken from the same stream of items, so line ends have no say in
 * where a record stops. Reads move a shared position forward, a failed read leaves it in place,
 * and rewindBank returns it to the first item. The stored bank opens with sixteen glyph numbers,
 * which a caller must read before the first question.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bank/question_bank.h"

namespace quorvel::bank {
namespace {

// Lists the texts in the order in which they are stored, so one comparison covers all seven and a
// text put in the wrong field shows up.
std::vector<std::string> textsOf(const QuestionRecord& record) {
  return {record.question,       record.answerTexts[0], record.answerTexts[1],
          record.answerTexts[2], record.answerTexts[3], record.answerLetter,
          record.explanation};
}

// ---- Text items, read as the seven texts of a record ----

struct TextCase {
  std::string name;
  std::string itemText;
  std::int16_t number;
  std::vector<std::string> texts;
};
// GoogleTest finds this by argument lookup and prints the name in a failure; it must stay in the
// namespace of the type.
void PrintTo(const TextCase& example, std::ostream* out) {
  *out << example.name;
}

class TextItems : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextItems, ReadAsWritten) {
  const TextCase& example = GetParam();
  QuestionBank bank(example.itemText);
  const QuestionRecord record = bank.readNextRecord();
  EXPECT_EQ(record.number, example.number);
  EXPECT_EQ(textsOf(record), example.texts);
}

// Each text supplies one number and seven items. In "3,a,,b,\nc,  ,d" the empty items come from
// two commas in a row, from the comma that ends the first line and from the blanks between two
// commas. In the second example the blank in "c \t" survives because a tab, not the blank, ends
// the item. The sixth text has no final line feed, so the end of the text must close an item too.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextItems,
    ::testing::Values(
        TextCase{"BlanksKeptInsideQuotesDroppedAroundUnquoted",
                 "1,\"  in \t side  \",  out side  , c ,d,e,f,\"g\"   \n",
                 1,
                 {"  in \t side  ", "out side", "c", "d", "e", "f", "g"}},
        // Tabs are skipped in front of an item only: at the end of an unquoted one they are text.
        TextCase{"TabsSkippedInFrontKeptInside",
                 "\t7,\ta\tb\t,\t\"q\"\n\t c \t,d,e,f,g\n",
                 7,
                 {"a\tb\t", "q", "c \t", "d", "e", "f", "g"}},
        TextCase{"UnclosedQuoteTakesTheRestOfItsLine",
                 "2,\"He asked, 'Who, me?'\n\"b\",c,d,e,f,\"g, and more\n",
                 2,
                 {"He asked, 'Who, me?'", "b", "c", "d", "e", "f", "g, and more"}},
        TextCase{"EmptyItemsFromCommas", "3,a,,b,\nc,  ,d\n", 3, {"a", "", "b", "", "c", "", "d"}},
        TextCase{"LineOfBlanksIsAnItemEmptyOrTabbedLineIsNot",
                 "4,a\n   \n\n\t\n \t \n  \nb\n\n\nc,d,e\n",
                 4,
                 {"a", "", "", "b", "c", "d", "e"}},
        TextCase{"LineFeedsAndBlanksBeforeAnItemSkipped",
                 "\n\n  \t5\n\n  \"a\"\n\t b,c\n d,e,f,g",
                 5,
                 {"a", "b", "c", "d", "e", "f", "g"}},
        TextCase{"QuotesInsideAnUnquotedItemAreText",
                 "6,it's \"so\",b,c,d,e,f,g\n",
                 6,
                 {"it's \"so\"", "b", "c", "d", "e", "f", "g"}}),
    [](const auto& example) { return example.param.name; });

// ---- Number items ----

struct NumberCase {
  std::string itemText;
  std::int16_t number;
};
void PrintTo(const NumberCase& example, std::ostream* out) {
  *out << example.itemText;
}

class NumberItems : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberItems, ReadWithinRange) {
  QuestionBank bank(GetParam().itemText);
  EXPECT_EQ(bank.readNextNumber(), GetParam().number);
}

// Covers both ends of the 16-bit range, either sign, and leading zeros, which leave the number
// decimal. No name function is given, so GoogleTest numbers these tests and the item text appears
// as the parameter.
INSTANTIATE_TEST_SUITE_P(Rules, NumberItems,
                         ::testing::Values(NumberCase{"12", 12}, NumberCase{"  12  ,x", 12},
                                           NumberCase{"\n\n\t+7\n", 7},
                                           NumberCase{"-32768", -32768},
                                           NumberCase{"32767\n", 32767}, NumberCase{"-0", 0},
                                           NumberCase{"0007,", 7}));

// ---- Failures ----

struct FailureCase {
  std::string name;
  std::string itemText;
  std::function<void(QuestionBank&)> read;
  std::string kind;  // format, range or end
  // The line the error must report, counted from 1.
  int line;
};
void PrintTo(const FailureCase& example, std::ostream* out) {
  *out << example.name;
}

void readNumber(QuestionBank& bank) {
  bank.readNextNumber();
}
void readRecord(QuestionBank& bank) {
  bank.readNextRecord();
}
// The first two reads have to succeed; an exception from either would be taken for the expected
// one, and the line number is what tells them apart.
void readThirdNumber(QuestionBank& bank) {
  bank.readNextNumber();
  bank.readNextNumber();
  bank.readNextNumber();
}

// Turns the exception into a word that a table can hold and hands its line back through the
// parameter. Any other exception passes through and fails the test.
std::string kindOf(const std::function<void(QuestionBank&)>& read, QuestionBank& bank, int& line) {
  try {
    read(bank);
  } catch (const BankFormatError& error) {
    line = error.line();
    return "format";
  } catch (const BankRangeError& error) {
    line = error.line();
    return "range";
  } catch (const BankEndOfData& error) {
    line = error.line();
    return "end";
  }
  // Nothing was thrown, and line keeps the value the caller gave it.
  return "none";
}

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, NameTheirKindAndLine) {
  const FailureCase& example = GetParam();
  QuestionBank bank(example.itemText);
  // No expected line is 0, so a read that throws nothing fails both comparisons.
  int line = 0;
  EXPECT_EQ(kindOf(example.read, bank, line), example.kind);
  EXPECT_EQ(line, example.line);
}

// A tab behind a number is part of the item, so "12\t" is a format error although "12  " is read
// as 12. The number of twenty digits is too large even for 64 bits and must still count as out of
// range. At the end of the data the line is the last one reached: "1\n2\n\n" gives 3, since its
// final line feed opens no fourth line, and the record cut short gives 2, where the text stops,
// not 1, where the record began.
INSTANTIATE_TEST_SUITE_P(
    Rules, Failures,
    ::testing::Values(
        FailureCase{"LetterAfterDigits", "12x\n", readNumber, "format", 1},
        FailureCase{"DigitsSplitByBlank", "1 2", readNumber, "format", 1},
        FailureCase{"SignWithoutDigits", "-,1", readNumber, "format", 1},
        FailureCase{"QuotedItemAsNumber", "\n\"12\"", readNumber, "format", 2},
        FailureCase{"EmptyItemAsNumber", ",1", readNumber, "format", 1},
        FailureCase{"LineOfBlanksAsNumber", "1\n2\n   \n", readThirdNumber, "format", 3},
        FailureCase{"TextAfterClosingQuote", "1,\"a\" b,c,d,e,f,g,h", readRecord, "format", 1},
        FailureCase{"TabAfterNumber", "12\t\n", readNumber, "format", 1},
        FailureCase{"TabBetweenBlanksAfterNumber", "\n12 \t ,3", readNumber, "format", 2},
        FailureCase{"TabAfterTheRecordNumber", "1\t,a,b,c,d,e,f,g", readRecord, "format", 1},
        FailureCase{"TabAfterClosingQuote", "1,\"a\"\t,b,c,d,e,f,g", readRecord, "format", 1},
        FailureCase{"OneAboveTheRange", "32768", readNumber, "range", 1},
        FailureCase{"OneBelowTheRange", "-32769", readNumber, "range", 1},
        FailureCase{"FarAboveTheRange", "99999999999999999999", readNumber, "range", 1},
        FailureCase{"NothingAtAll", "", readNumber, "end", 1},
        FailureCase{"PastTheLastNumber", "1\n2\n\n", readThirdNumber, "end", 3},
        FailureCase{"RecordCutShort", "1,a,b\nc", readRecord, "end", 2}),
    [](const auto& example) { return example.param.name; });

// Catches the base class, as a caller would who wants just the message; it has to carry both the
// line and the offending item.
TEST(Failures, MessageNamesTheLine) {
  QuestionBank bank("1\n2\n12x\n");
  bank.readNextNumber();
  bank.readNextNumber();
  try {
    bank.readNextNumber();
    FAIL() << "12x was read as a number";
  } catch (const BankError& error) {
    EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("12x"), std::string::npos) << error.what();
  }
}

// The record read takes the number and the four texts a, b, 2 and x before the data runs out, so
// it has to go back over five items for the next read to give 1.
TEST(Failures, LeaveTheReadPositionWhereItWas) {
  QuestionBank bank("1,a,b\n2,x");
  EXPECT_THROW(bank.readNextRecord(), BankEndOfData);
  EXPECT_EQ(bank.readNextNumber(), 1);
  EXPECT_THROW(bank.readNextNumber(), BankFormatError);  // "a"
  EXPECT_THROW(bank.readNextNumber(), BankFormatError);
}

// The rewind comes after a failed read, so it must work from there as well as after a good one.
TEST(Rewind, StartsAgainFromTheFirstItem) {
  QuestionBank bank("5,a\n6\n");
  EXPECT_EQ(bank.readNextNumber(), 5);
  EXPECT_THROW(bank.readNextNumber(), BankFormatError);
  bank.rewindBank();
  EXPECT_EQ(bank.readNextNumber(), 5);
}

// ---- The bank built into the program ----

// Golden data, here and in the counts below: the stored bank as it is, copied from it. A change
// here is a change of the bank.
constexpr std::array<std::int16_t, 16> kPointerGlyph = {128, 192, 192, 224, 240, 240, 248, 252,
                                                        252, 254, 255, 252, 216, 24,  12,  12};

TEST(StoredBank, StartsWithThePointerGlyphThenQuestionOne) {
  QuestionBank bank;
  // Moves the position off the start, so that the rewind has something to undo.
  bank.readNextRecord();
  bank.rewindBank();
  for (const std::int16_t expected : kPointerGlyph) {
    EXPECT_EQ(bank.readNextNumber(), expected);
  }
  const QuestionRecord first = bank.readNextRecord();
  EXPECT_EQ(first.number, 1);
  EXPECT_FALSE(first.question.empty());
}

// Shows that nothing marks the glyph numbers off from the questions: a record takes eight items,
// here 128 and seven texts, and the next one begins at the ninth, 252.
TEST(StoredBank, ReadAsRecordsTheGlyphNumbersAreTexts) {
  QuestionBank bank;
  const QuestionRecord first = bank.readNextRecord();
  EXPECT_EQ(first.number, 128);
  EXPECT_EQ(textsOf(first),
            (std::vector<std::string>{"192", "192", "224", "240", "240", "248", "252"}));
  EXPECT_EQ(bank.readNextRecord().number, 252);
}

TEST(StoredBank, EndsWithTheSentinelAfterTheSecondTwenty) {
  QuestionBank bank;
  for (std::size_t i = 0; i < kPointerGlyph.size(); ++i) {
    bank.readNextNumber();
  }
  std::vector<QuestionRecord> records;
  // The sentinel ends the loop and is not stored. Without one the reads would run on until an
  // exception fails the test.
  for (QuestionRecord record = bank.readNextRecord(); record.number != kSentinelNumber;
       record = bank.readNextRecord()) {
    records.push_back(record);
  }
  ASSERT_EQ(records.size(), 89u);
  // The index is one behind the number up to the first 20; the repeated 20 closes the gap, so from
  // there index and number agree, and 89 records end with number 88.
  EXPECT_EQ(records[19].number, 20);
  EXPECT_EQ(records[20].number, 20);
  EXPECT_EQ(records[21].number, 21);
  EXPECT_EQ(records.back().number, 88);

  bank.rewindBank();
  // Sixteen glyph numbers at eight items a record make two records, so after 2 + 89 reads the next
  // one is the sentinel.
  for (int i = 0; i < 2 + 89; ++i) {
    bank.readNextRecord();
  }
  const QuestionRecord sentinel = bank.readNextRecord();
  EXPECT_EQ(sentinel.number, kSentinelNumber);
  EXPECT_EQ(textsOf(sentinel), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
  // The sentinel line holds eight texts after its number and a record takes seven, so "h" is left
  // over and is met where the next record's number should stand.
  EXPECT_THROW(bank.readNextRecord(), BankFormatError);  // "h" is no number
}

}  // namespace
}  // namespace quorvel::bank
