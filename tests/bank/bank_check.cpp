/*
 * Checks the text of a question bank against the rules of its storage and of the 80-column screen,
 * gathering the problems as sentences instead of stopping at the first. checkBank goes over the
 * same text twice: LineInspector looks at the raw lines for their shape and for missing closing
 * quotes, then readRecords pulls the records through QuestionBank and hands each to a
 * RecordInspector. Both passes add to one BankCounts and one list of problems, and the totals are
 * compared with kBankCounts at the end. recordProblems applies the record rules alone to a single
 * record.
 */
#include "bank/bank_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace quorvel::bank {
namespace {

constexpr int kColumns = 80;
constexpr int kQuestionColumn = 6;  // behind "NN.  "
constexpr int kExplanationColumn = 1;
// Columns 6 to 80 hold characters 1 to 75; character 76 falls in column 1 of the next row.
constexpr std::size_t kQuestionRow = kColumns - kQuestionColumn + 1;  // 75 characters
constexpr std::size_t kExplanationRow = kColumns;

// Both ends belong to the range.
struct Range {
  std::size_t low;
  std::size_t high;
};
constexpr Range kQuestionLength{18, 137};
constexpr Range kAnswerLength{2, 65};
constexpr Range kExplanationLength{12, 158};
// Six is the least that works: five blanks fill columns 1 to 5 of the second row, and one more in
// column 80 keeps the first row from ending in a letter.
constexpr Range kQuestionLayoutRun{6, 34};
constexpr Range kExplanationLayoutRun{2, 13};
constexpr std::size_t kLongText = 100;

// The number with the question, four answers, the answer letter and the explanation, a line each.
// The record at kSharedLinePosition has one line less.
constexpr int kRecordLines = 7;
// In reading order: question, the four answers, answer letter, explanation.
constexpr std::array<std::string_view, 7> kSentinelTexts = {"a", "b", "c", "d", "e", "f", "g"};

bool within(std::size_t value, Range range) {
  return value >= range.low && value <= range.high;
}
std::string rangeText(Range range) {
  return std::to_string(range.low) + " to " + std::to_string(range.high);
}

// The record at kSharedLinePosition repeats the number of the one before it, and from there on
// each number is one behind its position.
int expectedNumber(int position) {
  return position < kSharedLinePosition ? position : position - 1;
}

std::string recordName(int position) {
  return "record " + std::to_string(position) + " (number " +
         std::to_string(expectedNumber(position)) + ")";
}

struct Run {
  std::size_t start;  // index of its first blank
  std::size_t length;
  // Meant for runs that are not empty: with start 0 and length 0 the subtraction would wrap round,
  // so callers test the length first.
  std::size_t last() const { return start + length - 1; }
};

std::vector<Run> blankRuns(std::string_view text, std::size_t minimum) {
  std::vector<Run> runs;
  // The loop header does not advance `i`: a character other than a blank moves it by one, and a
  // run of blanks moves it to the run's end, so a run is never listed twice.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] == ' ') {
      ++i;
    }
    if (i - start >= minimum) {
      runs.push_back({start, i - start});
    }
  }
  return runs;
}

// The run of blanks holding index `at`, or an empty run.
Run runAt(std::string_view text, std::size_t at) {
  // An index past the end counts as no blank, so callers may ask about a position that a short
  // text does not reach.
  if (at >= text.size() || text[at] != ' ') {
    return {at, 0};
  }
  std::size_t start = at;
  while (start > 0 && text[start - 1] == ' ') {
    --start;
  }
  std::size_t end = at;
  while (end < text.size() && text[end] == ' ') {
    ++end;
  }
  return {start, end - start};
}

// The 1-based character that ends a row with a word running on into the next row, or 0.
std::size_t cutWordAt(std::string_view text, int firstColumn) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // The zero-based cell counted from column 1 of the first row. With first column 6, index 74 is
    // cell 79, the last of the row, so a letter there followed by another gives 75.
    const std::size_t cell = static_cast<std::size_t>(firstColumn - 1) + i;
    const bool rowEnds = (cell + 1) % kColumns == 0;
    if (rowEnds && text[i] != ' ' && text[i + 1] != ' ') {
      return i + 1;
    }
  }
  return 0;
}

// Applies the rules for one record as it was read. It keeps references to the caller's counts and
// problems, so it must not outlive them, and `position_` counts records from 1, which is not the
// number printed in the record.
class RecordInspector {
 public:
  RecordInspector(int position, BankCounts& counts, std::vector<std::string>& problems)
      : position_(position), counts_(counts), problems_(problems) {}

  void inspect(const QuestionRecord& record) {
    inspectQuestion(record.question);
    for (std::size_t i = 0; i < record.answerTexts.size(); ++i) {
      inspectAnswer(record.answerTexts[i], static_cast<char>('a' + i));
    }
    inspectLetter(record.answerLetter);
    inspectExplanation(record.explanation);
  }

 private:
  void problem(std::string_view field, const std::string& what) {
    problems_.push_back(recordName(position_) + ", " + std::string(field) + ": " + what);
  }

  void inspectCharacters(std::string_view field, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Through unsigned char, since a plain char may be negative and bytes above 127 would then
      // be reported with a minus sign.
      const auto code = static_cast<unsigned char>(text[i]);
      if (code < 32 || code > 126 || text[i] == '"' || text[i] == '@') {
        problem(field, "character " + std::to_string(i + 1) + " is code " + std::to_string(code) +
                           "; texts hold printable ASCII, no double quote and no @, which shows "
                           "as the mouse pointer");
      }
    }
  }

  void inspectLength(std::string_view field, std::string_view text, Range range) {
    if (!within(text.size(), range)) {
      problem(field, std::to_string(text.size()) + " characters; it must have " + rangeText(range));
    }
  }

  void inspectEnds(std::string_view field, std::string_view text, bool leadingBlank) {
    // The test works both ways: a blank where none belongs and a missing blank where one is
    // required are both problems. Empty texts are left out because front() and back() need a
    // character; inspectLength reports them.
    if (!text.empty() && (text.front() == ' ') != leadingBlank) {
      problem(field, leadingBlank ? "it must begin with a blank"
                                  : "it begins with a blank; only the explanation of the "
                                    "second record 20 does");
    }
    if (!text.empty() && text.back() == ' ') {
      problem(field, "it ends with a blank");
    }
  }

  // Runs of two or more blanks other than the row break: double blanks between words are
  // counted, any other run is a problem.
  void inspectInnerRuns(std::string_view field, std::string_view text, const Run* layoutRun,
                        int* doubleBlanks) {
    for (const Run& run : blankRuns(text, 2)) {
      // Comparing the starts is enough, as two runs in one text cannot begin at the same place.
      // The row break has been judged by the caller and must not be reported twice.
      if (layoutRun != nullptr && run.start == layoutRun->start) {
        continue;
      }
      const bool betweenWords = run.start > 0 && run.last() + 1 < text.size();
      // A null `doubleBlanks` means that the field allows no double blanks, so each remaining run
      // becomes a problem. Two blanks at either end of the text are not between words and are a
      // problem too.
      if (doubleBlanks != nullptr && run.length == 2 && betweenWords) {
        ++*doubleBlanks;
      } else {
        problem(field, "a run of " + std::to_string(run.length) + " blanks at character " +
                           std::to_string(run.start + 1) + " that no screen row needs");
      }
    }
  }

  void inspectCut(std::string_view field, std::string_view text, int firstColumn) {
    if (const std::size_t cut = cutWordAt(text, firstColumn); cut != 0) {
      problem(field, "the word at character " + std::to_string(cut) +
                         " is cut at the right edge of the screen");
    }
  }

  void inspectQuestion(const std::string& text) {
    // The order matters from here to inspectInnerRuns: the row break has to be found first so that
    // it can be left out of the search for stray runs.
    constexpr std::string_view kField = "question";
    inspectCharacters(kField, text);
    inspectLength(kField, text, kQuestionLength);
    inspectEnds(kField, text, false);
    Run layout{0, 0};
    if (text.size() > kQuestionRow) {
      ++counts_.longQuestions;
      counts_.questionsOf100 += text.size() >= kLongText ? 1 : 0;
      // Its blanks fill the first row and the five columns under "NN.  ", so the second row
      // starts under the question's first character.
      const std::size_t lastOfRun = kColumns - 1;  // character 80
      // For example, blanks in characters 70 to 80 give a run of 11 that ends at index 79.
      // Characters 76 to 80 then cover columns 1 to 5 of the second row, and character 81 lands in
      // column 6, under the first.
      layout = runAt(text, lastOfRun);
      const bool endsThere = layout.length > 0 && layout.last() == lastOfRun;
      if (layout.length == 0) {
        // Not at character 80: take the longest run for the misplaced one.
        for (const Run& run : blankRuns(text, 2)) {
          // Only a longer run replaces the one held, so the first of several equally long runs is
          // taken. It is reported once below as misplaced and then left out of the stray runs.
          layout = run.length > layout.length ? run : layout;
        }
      }
      // `endsThere` fails as well when blanks run on past character 80, which would push the
      // second row to the right.
      if (!endsThere || !within(layout.length, kQuestionLayoutRun)) {
        problem(kField, "longer than 75 characters, it needs a run of " +
                            rangeText(kQuestionLayoutRun) +
                            " blanks ending with character 80, so that its second row begins "
                            "under its first character");
      }
    }
    inspectInnerRuns(kField, text, layout.length > 0 ? &layout : nullptr,
                     &counts_.questionDoubleBlanks);
    inspectCut(kField, text, kQuestionColumn);
  }

  void inspectAnswer(const std::string& text, char letter) {
    const std::string field = std::string("answer ") + letter;
    inspectCharacters(field, text);
    inspectLength(field, text, kAnswerLength);
    // Answers have no row break to look for: even the longest allowed, 65 characters, is shorter
    // than a row.
    inspectEnds(field, text, false);
    inspectInnerRuns(field, text, nullptr, &counts_.answerDoubleBlanks);
  }

  void inspectLetter(const std::string& letter) {
    // The order must follow the letters, since the letter's distance from 'a' picks the counter:
    // 'c' gives index 2.
    int* counts[] = {&counts_.letterA, &counts_.letterB, &counts_.letterC, &counts_.letterD};
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'd') {
      ++*counts[letter[0] - 'a'];
    } else {
      problem("answer letter", "\"" + letter + "\" is none of a, b, c and d in lower case");
    }
  }

  void inspectExplanation(const std::string& text) {
    constexpr std::string_view kField = "explanation";
    inspectCharacters(kField, text);
    inspectLength(kField, text, kExplanationLength);
    // Only the explanation of the record at kSharedLinePosition must begin with a blank; for the
    // others a leading blank is the fault.
    inspectEnds(kField, text, position_ == kSharedLinePosition);
    Run layout{0, 0};
    if (text.size() > kExplanationRow) {
      ++counts_.longExplanations;
      counts_.explanationsOf100 += text.size() >= kLongText ? 1 : 0;
      layout = inspectRowBreak(text);
    }
    // A single blank is no layout run: blankRuns looks for two or more and would not find it
    // anyway.
    inspectInnerRuns(kField, text, layout.length > 1 ? &layout : nullptr, nullptr);
    inspectCut(kField, text, kExplanationColumn);
    inspectLastColumn(text);
  }

  // Leaving an answer blanks columns 1 to 79 of the explanation rows only, so a word that ends
  // in column 80 would stay there, beside every later explanation.
  void inspectLastColumn(std::string_view text) {
    // Visits the ends of full rows, characters 80, 160 and so on, including a text that stops
    // exactly there. A word that runs on into the next row is left to inspectCut, so the same spot
    // is not reported twice.
    for (std::size_t end = kExplanationRow; end <= text.size(); end += kExplanationRow) {
      if (text[end - 1] != ' ' && (end == text.size() || text[end] == ' ')) {
        problem("explanation", "character " + std::to_string(end) +
                                   " ends a word in column 80, which leaving the answer "
                                   "never blanks");
      }
    }
  }

  // The blanks where the first row ends: a run up to character 80 or 81 moves the next word
  // to column 1 or 2; a single blank is a plain break between two words.
  Run inspectRowBreak(std::string_view text) {
    const std::size_t edge = kExplanationRow - 1;  // character 80
    // Character 81 is tried first, because a run that reaches it contains character 80 as well
    // whenever that is blank. Character 80 alone is tried only if 81 holds a letter. The caller
    // passes texts of more than 80 characters only, so index 80 exists.
    Run run = runAt(text, edge + 1);
    if (run.length == 0) {
      run = runAt(text, edge);
    }
    if (run.length == 0) {
      return run;  // a cut word, reported by inspectCut
    }
    if (run.length == 1) {
      ++counts_.plainRowBreaks;
    } else if (within(run.length, kExplanationLayoutRun) && run.last() == edge) {
      ++counts_.rowBreaksToColumn1;
    } else if (within(run.length, kExplanationLayoutRun) && run.last() == edge + 1) {
      ++counts_.rowBreaksToColumn2;
    } else {
      problem("explanation", "the " + std::to_string(run.length) +
                                 " blanks at the end of the first row end with character " +
                                 std::to_string(run.last() + 1) + "; a run must be " +
                                 rangeText(kExplanationLayoutRun) +
                                 " long and end with character 80 or 81");
    }
    return run;
  }

  int position_;
  BankCounts& counts_;
  std::vector<std::string>& problems_;
};

// A line feed at the very end adds no empty line, while empty lines in between are kept. The lines
// are views into `text`, which has to stay alive as long as they are used.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The storage lines of the records: shapes, unclosed texts and their apostrophes.
class LineInspector {
 public:
  LineInspector(const std::vector<std::string_view>& lines, BankCounts& counts,
                std::vector<std::string>& problems)
      : lines_(lines), counts_(counts), problems_(problems) {}

  void inspect() {
    counts_.lines = static_cast<int>(lines_.size());
    // The blank rule covers the glyph line and the sentinel as well as the records, so it runs
    // over all lines before the walk by records.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::string_view line = lines_[i];
      if (line.size() < 2 || line[0] != ' ' || line[1] == ' ') {
        lineProblem(i + 1, "each line begins with exactly one blank");
      }
    }
    if (lines_.empty() || lines_.front() != kPointerGlyphLine) {
      lineProblem(1, "the first line must hold the 16 pointer glyph numbers");
    }
    if (lines_.empty() || lines_.back() != kSentinelLine) {
      lineProblem(lines_.size(), "the last line must be the sentinel");
    }
    std::size_t next = 1;  // index of the record's first line
    for (int position = 1; position <= kBankCounts.records; ++position) {
      const std::size_t size = position == kSharedLinePosition ? kRecordLines - 1 : kRecordLines;
      // Demands the record's lines and at least one line after them for the sentinel, so
      // inspectRecord can index without checks of its own. With `next` at 1 and a size of 7, nine
      // lines are the least.
      if (next + size >= lines_.size()) {
        problems_.push_back("storage: the lines end before " + recordName(position));
        return;
      }
      inspectRecord(position, next);
      next += size;
    }
    // `next` is now the line after the last record, which must also be the last line; lines in
    // between show up here.
    if (next != lines_.size() - 1) {
      lineProblem(next + 1, "the sentinel must follow the last record directly");
    }
  }

 private:
  void lineProblem(std::size_t line, const std::string& what) {
    problems_.push_back("storage line " + std::to_string(line) + ": " + what);
  }
  void recordProblem(int position, std::size_t index, const std::string& what) {
    problems_.push_back(recordName(position) + ", storage line " + std::to_string(index + 1) +
                        ": " + what);
  }

  // A quoted text from `from` to the line end: true when its closing quote is missing.
  bool unclosed(int position, std::size_t index, std::size_t from) {
    // The start is held to the line's length because substr throws when it lies beyond the end. A
    // line that is too short gives an empty rest and is reported below.
    const std::string_view rest = lines_[index].substr(std::min(from, lines_[index].size()));
    const auto quotes = std::count(rest.begin(), rest.end(), '"');
    // One quote at the start is an unclosed text, two with the second at the line end a closed
    // one. Whatever else is found is a problem and returns false, so it does not enter the
    // unclosed counts.
    if (rest.empty() || rest.front() != '"' || quotes > 2 || (quotes == 2 && rest.back() != '"')) {
      recordProblem(position, index, "a text stands in double quotes, the closing one optional");
      return false;
    }
    if (quotes == 2) {
      return false;
    }
    // Counts unclosed texts that end in an apostrophe right after a full stop or question mark.
    if (rest.ends_with(".'") || rest.ends_with("?'")) {
      ++counts_.unclosedWithApostrophe;
    }
    return true;
  }

  void inspectRecord(int position, std::size_t first) {
    const std::string number = " " + std::to_string(expectedNumber(position)) + ",";
    const std::string_view line = lines_[first];
    if (!line.starts_with(number)) {
      recordProblem(position, first, "the line must begin with \"" + number + "\"");
    } else {
      // One blank between the comma and the opening quote is accepted, and the text is then taken
      // from behind it.
      const std::size_t quote = line.size() > number.size() && line[number.size()] == ' '
                                    ? number.size() + 1
                                    : number.size();
      counts_.unclosedQuestions += unclosed(position, first, quote) ? 1 : 0;
    }
    int* answers[] = {&counts_.unclosedAnswersA, &counts_.unclosedAnswersB,
                      &counts_.unclosedAnswersC, &counts_.unclosedAnswersD};
    for (std::size_t i = 0; i < 4; ++i) {
      *answers[i] += unclosed(position, first + 1 + i, 1) ? 1 : 0;
    }
    // Counted from the line with the number: the question is on that line, the answers on the next
    // four, the letter on the sixth.
    const std::size_t letterLine = first + 5;
    const std::string_view letter = lines_[letterLine];
    // The length is tested first, so that index 3 exists. Which letter stands there is not looked
    // at here; RecordInspector judges it.
    const bool letterShape = letter.size() >= 4 && letter.substr(0, 2) == " \"" && letter[3] == '"';
    if (position == kSharedLinePosition) {
      if (!letterShape || letter.substr(4, 1) != ",") {
        recordProblem(position, letterLine,
                      "the answer letter and the explanation share this line: \" \"b\",\"...\"");
      } else {
        // Behind blank, quote, letter, quote and comma, the explanation's opening quote is at
        // index 5.
        counts_.unclosedExplanations += unclosed(position, letterLine, 5) ? 1 : 0;
      }
      return;
    }
    if (!letterShape || letter.size() != 4) {
      recordProblem(position, letterLine, "the answer letter stands alone in double quotes");
    }
    // Checked even when the letter line has the wrong shape, since the explanation has a line of
    // its own here.
    counts_.unclosedExplanations += unclosed(position, letterLine + 1, 1) ? 1 : 0;
  }

  const std::vector<std::string_view>& lines_;
  BankCounts& counts_;
  std::vector<std::string>& problems_;
};

// Reads the bank in the order of its items: the glyph numbers first, then records up to the
// sentinel. An error while reading ends the pass, because the reader's place in the text is then
// no longer known to be the start of a record.
void readRecords(std::string_view itemText, BankCounts& counts,
                 std::vector<std::string>& problems) {
  QuestionBank bank(itemText);
  int position = 0;
  try {
    for (int i = 0; i < kPointerGlyphNumbers; ++i) {
      bank.readNextNumber();
    }
    for (;;) {
      // Raised before the read, so that an error names the record being read and not the last good
      // one.
      ++position;
      const QuestionRecord record = bank.readNextRecord();
      if (record.number == kSentinelNumber) {
        // Views into `record`, compared while it is still alive in this round of the loop.
        const std::array<std::string_view, 7> texts = {record.question,       record.answerTexts[0],
                                                       record.answerTexts[1], record.answerTexts[2],
                                                       record.answerTexts[3], record.answerLetter,
                                                       record.explanation};
        if (texts != kSentinelTexts) {
          problems.push_back("sentinel: it must read as -99 with the texts a to g");
        }
        break;
      }
      ++counts.records;
      // A wrong number is reported, but the record is inspected all the same, under its position.
      if (record.number != expectedNumber(position)) {
        problems.push_back(recordName(position) + ": it is numbered " +
                           std::to_string(record.number) +
                           "; the numbers run from 1 to 88 in order, 20 used twice");
      }
      RecordInspector(position, counts, problems).inspect(record);
    }
  } catch (const BankError& error) {
    problems.push_back("reading " + recordName(position) + ": " + error.what());
    return;
  }
  try {
    // Reached only after the sentinel. This read is expected to fail on the number; if it
    // succeeds, the end of the bank is wrong.
    bank.readNextRecord();
    problems.push_back("sentinel: its last item, \"h\", must stay unread as no number");
  } catch (const BankFormatError&) {
    // "h" is no number: the end of the bank as it should be.
  } catch (const BankError& error) {
    problems.push_back(std::string("sentinel: ") + error.what());
  }
}

struct CountField {
  std::string_view name;
  int BankCounts::*field;
};

// Both checkBank and the printing operator walk this table, so a counter missing here is neither
// compared nor printed. The array size has to match the entries: a slot left over would hold a
// null member pointer, which both would follow.
constexpr std::array<CountField, 22> kCountFields = {{
    {"storage lines", &BankCounts::lines},
    {"question records", &BankCounts::records},
    {"answer letter a", &BankCounts::letterA},
    {"answer letter b", &BankCounts::letterB},
    {"answer letter c", &BankCounts::letterC},
    {"answer letter d", &BankCounts::letterD},
    {"questions on two rows", &BankCounts::longQuestions},
    {"questions of 100 characters or more", &BankCounts::questionsOf100},
    {"explanations on two rows", &BankCounts::longExplanations},
    {"explanations of 100 characters or more", &BankCounts::explanationsOf100},
    {"explanation rows ending in blanks up to character 80", &BankCounts::rowBreaksToColumn1},
    {"explanation rows ending in blanks up to character 81", &BankCounts::rowBreaksToColumn2},
    {"explanation rows ending plainly between two words", &BankCounts::plainRowBreaks},
    {"double blanks in questions", &BankCounts::questionDoubleBlanks},
    {"double blanks in answers", &BankCounts::answerDoubleBlanks},
    {"unclosed questions", &BankCounts::unclosedQuestions},
    {"unclosed answers a", &BankCounts::unclosedAnswersA},
    {"unclosed answers b", &BankCounts::unclosedAnswersB},
    {"unclosed answers c", &BankCounts::unclosedAnswersC},
    {"unclosed answers d", &BankCounts::unclosedAnswersD},
    {"unclosed explanations", &BankCounts::unclosedExplanations},
    {"unclosed texts ending with an apostrophe", &BankCounts::unclosedWithApostrophe},
}};

}  // namespace

// The counts are needed by the inspector but dropped here. `position` still matters, as it names
// the record and decides whether the explanation must begin with a blank.
std::vector<std::string> recordProblems(const QuestionRecord& record, int position) {
  BankCounts counts;
  std::vector<std::string> problems;
  RecordInspector(position, counts, problems).inspect(record);
  return problems;
}

BankCheck checkBank(std::string_view itemText) {
  BankCheck check;
  const std::vector<std::string_view> lines = splitLines(itemText);
  LineInspector(lines, check.counts, check.problems).inspect();
  readRecords(itemText, check.counts, check.problems);
  // Comes after both passes, as each fills a part of the counters. When a pass broke off early,
  // shortfalls in the totals can follow from the problem already listed.
  for (const CountField& count : kCountFields) {
    // The member pointer picks the same counter from the counts found and, on the next line, from
    // the counts wanted.
    const int found = check.counts.*count.field;
    const int wanted = kBankCounts.*count.field;
    if (found != wanted) {
      check.problems.push_back("bank: " + std::to_string(found) + " " + std::string(count.name) +
                               ", " + std::to_string(wanted) + " wanted");
    }
  }
  return check;
}

std::ostream& operator<<(std::ostream& out, const BankCounts& counts) {
  for (const CountField& count : kCountFields) {
    out << count.name << ": " << counts.*count.field << "\n";
  }
  return out;
}

}  // namespace quorvel::bank
