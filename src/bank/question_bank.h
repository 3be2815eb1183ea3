#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bank/stored_bank.h"

namespace quorvel::bank {

struct QuestionRecord {
  std::int16_t number = 0;  // kSentinelNumber in the record that closes the bank
  std::string question;
  std::array<std::string, 4> answerTexts;  // "a" to "d"
  std::string answerLetter;
  std::string explanation;
};

inline constexpr std::int16_t kSentinelNumber = -99;

// A failed read. The message names the line of the item text (counted from 1).
class BankError : public std::runtime_error {
 public:
  BankError(int line, std::string_view detail);
  int line() const noexcept { return line_; }

 private:
  int line_;
};

// An item that breaks the item syntax, or a text where a number belongs.
class BankFormatError : public BankError {
 public:
  using BankError::BankError;
};

// A number outside -32768..32767.
class BankRangeError : public BankError {
 public:
  using BankError::BankError;
};

// No item is left to read; line() is the last line of the text.
class BankEndOfData : public BankError {
 public:
  using BankError::BankError;
};

// Reads the bank's items one after another, from its first item on. It knows nothing of what
// the items mean: it reads any item text, and the text must outlive the reader.
//
// An item is quoted (it starts with a double quote and runs to the next one, or to the end of
// its line) or unquoted (it runs to the next comma or the end of its line, blanks at its end
// dropped). A comma puts the next item on the same line; the end of a line puts it on the next.
//
// Blanks, tabs and line feeds in front of an item are skipped. Tabs are allowed nowhere else: in
// an unquoted item they are text, and after a number or a closing quote a format failure.
//
// Blank lines: an empty line is skipped like any other line feed in front of an item, and so is
// a line with a tab in it and nothing else but blanks; a line that holds blanks and nothing else
// is an item of its own, the empty text, just as a comma at the end of a line is. The end of the
// text counts as the end of a line, so a final line feed is optional.
//
// A read that fails leaves the read position where it was.
class QuestionBank {
 public:
  explicit QuestionBank(std::string_view itemText = storedBankText());

  // Back to the very first item.
  void rewindBank();
  std::int16_t readNextNumber();
  // A number and seven texts: question, four answers, answer letter, explanation.
  QuestionRecord readNextRecord();

 private:
  struct Cursor {
    std::size_t position = 0;
    int line = 1;
    bool afterComma = false;  // the next item starts on the line of the one before
  };
  struct Item {
    std::string_view text;
    int line = 1;
  };

  bool startItem(Cursor& at) const;
  Item readItem(Cursor& at) const;
  std::int16_t readNumber(Cursor& at) const;
  void endItem(Cursor& at, int itemLine) const;
  std::string_view restOfItem(std::size_t from) const;
  std::size_t skipBlanks(std::size_t from) const;
  std::size_t skipSpaceInFront(std::size_t from) const;

  std::string_view text_;
  int lastLine_;
  Cursor cursor_;
};

}  // namespace quorvel::bank
