// The bank reader on any item text: only its own errors may come out, a failed read leaves the
// read position where it was, and reading again from the start gives the same items.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "bank/question_bank.h"
#include "fuzz_check.h"

namespace {

using quorvel::bank::BankError;
using quorvel::bank::QuestionBank;
using quorvel::bank::QuestionRecord;
using quorvel::fuzz::require;

constexpr int kMostReads = 64;

struct Failure {
  const std::type_info* type;
  int line;
};
using ReadResult = std::variant<std::int16_t, QuestionRecord, Failure>;

bool sameRecord(const QuestionRecord& one, const QuestionRecord& other) {
  return one.number == other.number && one.question == other.question &&
         one.answerTexts == other.answerTexts && one.answerLetter == other.answerLetter &&
         one.explanation == other.explanation;
}

bool sameResult(const ReadResult& one, const ReadResult& other) {
  if (one.index() != other.index()) {
    return false;
  }
  if (const auto* number = std::get_if<std::int16_t>(&one)) {
    return *number == std::get<std::int16_t>(other);
  }
  if (const auto* record = std::get_if<QuestionRecord>(&one)) {
    return sameRecord(*record, std::get<QuestionRecord>(other));
  }
  const Failure& failure = std::get<Failure>(one);
  return *failure.type == *std::get<Failure>(other).type &&
         failure.line == std::get<Failure>(other).line;
}

// An item never reaches past the end of its line.
bool itemOnOneLine(std::string_view item) {
  return item.find('\n') == std::string_view::npos;
}

ReadResult read(QuestionBank& bank, bool record, int lines) {
  try {
    if (!record) {
      return bank.readNextNumber();
    }
    QuestionRecord read = bank.readNextRecord();
    require(itemOnOneLine(read.question) && itemOnOneLine(read.answerLetter) &&
                itemOnOneLine(read.explanation) &&
                std::all_of(read.answerTexts.begin(), read.answerTexts.end(), itemOnOneLine),
            "every item of a record lies on one line");
    return read;
  } catch (const BankError& error) {
    require(error.line() >= 1 && error.line() <= lines, "an error names a line of the text");
    return Failure{&typeid(error), error.line()};
  }
  // Anything else escapes and counts as a crash.
}

// What the reads come to, in the order the first byte's bits give: a number or a record.
std::vector<ReadResult> readAll(QuestionBank& bank, std::uint8_t order, int lines) {
  std::vector<ReadResult> results;
  for (int at = 0; at < kMostReads; ++at) {
    const bool record = ((order >> (at % 8)) & 1) != 0;
    results.push_back(read(bank, record, lines));
    if (std::holds_alternative<Failure>(results.back())) {
      // Nothing moved: the same read fails the same way again.
      require(sameResult(read(bank, record, lines), results.back()),
              "a failed read leaves the read position where it was");
      break;
    }
  }
  return results;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t order = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const int lines = std::max<int>(1, static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
                                         (!text.empty() && text.back() != '\n' ? 1 : 0));

  QuestionBank bank(text);
  const std::vector<ReadResult> first = readAll(bank, order, lines);
  bank.rewindBank();
  const std::vector<ReadResult> again = readAll(bank, order, lines);
  require(first.size() == again.size() &&
              std::equal(first.begin(), first.end(), again.begin(), sameResult),
          "reading again from the start gives the same items");
  return 0;
}
