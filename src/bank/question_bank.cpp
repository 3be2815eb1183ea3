#include "bank/question_bank.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace quorvel::bank {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kLineFeed = '\n';

constexpr char kBlank = ' ';
constexpr char kTab = '\t';

// Tabs may stand only in front of an item, where they are skipped like line feeds; anywhere else
// a tab is text (inside an item) or a format failure (after a number or a closing quote).
bool isSpaceInFront(char c) {
  return c == kBlank || c == kTab;
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string describe(std::string_view found) {
  return found.empty() ? std::string("an empty item") : "\"" + std::string(found) + "\"";
}

int countLines(std::string_view text) {
  const auto feeds = static_cast<int>(std::count(text.begin(), text.end(), kLineFeed));
  const bool openLastLine = !text.empty() && text.back() != kLineFeed;
  return std::max(1, feeds + (openLastLine ? 1 : 0));
}

}  // namespace

BankError::BankError(int line, std::string_view detail)
    : std::runtime_error("question bank, line " + std::to_string(line) + ": " +
                         std::string(detail)),
      line_(line) {}

QuestionBank::QuestionBank(std::string_view itemText)
    : text_(itemText), lastLine_(countLines(itemText)) {}

void QuestionBank::rewindBank() {
  cursor_ = Cursor{};
}

std::int16_t QuestionBank::readNextNumber() {
  Cursor at = cursor_;
  const std::int16_t number = readNumber(at);
  cursor_ = at;
  return number;
}

QuestionRecord QuestionBank::readNextRecord() {
  Cursor at = cursor_;
  QuestionRecord record;
  record.number = readNumber(at);
  record.question = readItem(at).text;
  for (std::string& answer : record.answerTexts) {
    answer = readItem(at).text;
  }
  record.answerLetter = readItem(at).text;
  record.explanation = readItem(at).text;
  cursor_ = at;
  return record;
}

std::size_t QuestionBank::skipBlanks(std::size_t from) const {
  while (from < text_.size() && text_[from] == kBlank) {
    ++from;
  }
  return from;
}

std::size_t QuestionBank::skipSpaceInFront(std::size_t from) const {
  while (from < text_.size() && isSpaceInFront(text_[from])) {
    ++from;
  }
  return from;
}

// Moves to the first character of the next item; false when no item is left.
bool QuestionBank::startItem(Cursor& at) const {
  if (at.afterComma) {
    // Whatever follows a comma on its line is an item, if only the empty one.
    at.position = skipSpaceInFront(at.position);
    return true;
  }
  for (;;) {
    const std::size_t lineStart = at.position;
    at.position = skipSpaceInFront(at.position);
    const std::string_view skipped = text_.substr(lineStart, at.position - lineStart);
    const bool blanksOnly = !skipped.empty() && skipped.find(kTab) == std::string_view::npos;
    if (at.position == text_.size()) {
      return blanksOnly;
    }
    if (text_[at.position] != kLineFeed || blanksOnly) {
      return true;
    }
    ++at.position;  // an empty line
    ++at.line;
  }
}

QuestionBank::Item QuestionBank::readItem(Cursor& at) const {
  if (!startItem(at)) {
    throw BankEndOfData(lastLine_, "no item is left to read");
  }
  Item item;
  item.line = at.line;
  if (at.position < text_.size() && text_[at.position] == kQuote) {
    const std::size_t start = at.position + 1;
    const std::size_t stop = text_.find_first_of("\"\n", start);
    const std::size_t end = stop == std::string_view::npos ? text_.size() : stop;
    item.text = text_.substr(start, end - start);
    at.position = end;
    if (end < text_.size() && text_[end] == kQuote) {
      at.position = skipBlanks(end + 1);
    }
    // Without its closing quote the item takes in the rest of its line.
  } else {
    item.text = restOfItem(at.position);
    at.position = text_.find_first_of(",\n", at.position);
    if (at.position == std::string_view::npos) {
      at.position = text_.size();
    }
  }
  endItem(at, item.line);
  return item;
}

std::int16_t QuestionBank::readNumber(Cursor& at) const {
  if (!startItem(at)) {
    throw BankEndOfData(lastLine_, "no number is left to read");
  }
  const int line = at.line;
  const std::size_t start = at.position;
  if (start < text_.size() && text_[start] == kQuote) {
    throw BankFormatError(line, "a number was expected, found a quoted item");
  }
  std::size_t next = start;
  const bool negative = next < text_.size() && text_[next] == '-';
  if (next < text_.size() && (text_[next] == '-' || text_[next] == '+')) {
    ++next;
  }
  // Digits past any 16-bit value only need to be told apart from valid ones.
  constexpr std::int32_t kBeyondRange = 100000;
  std::int32_t magnitude = 0;
  const std::size_t firstDigit = next;
  while (next < text_.size() && isDigit(text_[next])) {
    magnitude = std::min(kBeyondRange, magnitude * 10 + (text_[next] - '0'));
    ++next;
  }
  const std::size_t afterDigits = next;
  next = skipBlanks(next);
  const bool endsItem = next == text_.size() || text_[next] == kComma || text_[next] == kLineFeed;
  if (afterDigits == firstDigit || !endsItem) {
    throw BankFormatError(line, "a number was expected, found " + describe(restOfItem(start)));
  }
  const std::int32_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw BankRangeError(
        line, "the number " + std::string(restOfItem(start)) + " is outside -32768..32767");
  }
  at.position = next;
  endItem(at, line);
  return static_cast<std::int16_t>(value);
}

// After an item only a comma or the end of the line may follow.
void QuestionBank::endItem(Cursor& at, int itemLine) const {
  if (at.position == text_.size()) {
    at.afterComma = false;
    return;
  }
  const char next = text_[at.position];
  if (next == kComma) {
    ++at.position;
    at.afterComma = true;
  } else if (next == kLineFeed) {
    ++at.position;
    ++at.line;
    at.afterComma = false;
  } else {
    throw BankFormatError(itemLine,
                          "a comma or the end of the line was expected after an item, "
                          "found \"" +
                              std::string(1, next) + "\"");
  }
}

// The unquoted item from here: up to the next comma or the end of the line, end blanks dropped.
std::string_view QuestionBank::restOfItem(std::size_t from) const {
  std::size_t end = text_.find_first_of(",\n", from);
  if (end == std::string_view::npos) {
    end = text_.size();
  }
  while (end > from && text_[end - 1] == kBlank) {
    --end;
  }
  return text_.substr(from, end - from);
}

}  // namespace quorvel::bank
