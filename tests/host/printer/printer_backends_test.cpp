/*
 * Tests the ways to print, from the code page 437 conversion to the choice made on the command
 * line. A job goes through beginJob, write and finish, and each of these steps can throw a
 * PrinterFailure whose kind tells what went wrong. For lp and lpstat, shell scripts in a temporary
 * folder are put first on PATH; they record their arguments, input and runs in files that the
 * tests read back. The parameterized suites repeat one such run with different scripts, signals,
 * links or job sizes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/drive/folder_drive.h"
#include "host/printer/auto_printer.h"
#include "host/printer/lp_printer.h"
#include "host/printer/path_printer.h"
#include "host/printer/printer_choice.h"
#include "host/run_end.h"
#include "host/text/cp437.h"
#include "print/fixture_bank.h"
#include "print/print_fixture.h"
#include "print/printing.h"
#include "support/file_links.h"
#include "support/file_size_limit.h"

namespace quorvel::host::printer {

using text::cp437ToUtf8;

namespace {

using quorvel::testing::crLfLines;
using quorvel::testing::fileText;
using quorvel::testing::hardLink;
using quorvel::testing::symbolicLink;
using quorvel::testing::TemporaryFolder;

// The C library's own table of code page 437, to hold ours against.
std::string viaIconv(unsigned char code) {
  iconv_t converter = ::iconv_open("UTF-8", "IBM437");
  // iconv_open reports failure as -1 cast to its handle type, so a test for null would miss it.
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("no IBM437 converter");
  }
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  // iconv moves these pointers and lowers the counts as it goes, so it needs variables of its own
  // beside the arrays. How far outAt has moved is the length of the result.
  char* inAt = in;
  char* outAt = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t result = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  ::iconv_close(converter);
  // The result is looked at only after the converter is closed, so that throwing does not leak it.
  if (result == static_cast<std::size_t>(-1)) {
    throw std::runtime_error("iconv failed");
  }
  return std::string(out, static_cast<std::size_t>(outAt - out));
}

TEST(Cp437, UpperHalfMatchesTheSystemTable) {
  // The counter is an int, since an unsigned char could never reach 256 and the loop would not
  // end.
  for (int code = 128; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    EXPECT_EQ(cp437ToUtf8(std::string_view(&byte, 1)), viaIconv(static_cast<unsigned char>(code)))
        << "code " << code;
  }
}

TEST(Cp437, AsciiAndLineEndsPassUnchanged) {
  EXPECT_EQ(cp437ToUtf8("Answer c\r\n"), "Answer c\r\n");
  // The three bytes are a box's upper left corner, a horizontal line and its upper right corner.
  EXPECT_EQ(cp437ToUtf8("\xDA\xC4\xBF"), "\u250C\u2500\u2510");
}

// Path printers.

TEST(PathPrinter, AppendsEachJobsBytesUnchanged) {
  TemporaryFolder folder;
  const std::filesystem::path file = folder.path() / "printout.txt";
  std::ofstream(file) << "before\r\n";
  PathPrinter printer(file);
  // Both jobs use one printer, and the file has text beforehand, so a job that emptied the file
  // would be noticed. The byte C4 must arrive as it is and not as UTF-8.
  for (const char* text : {"\xC4\xC4 one\r\n", "two\r\n"}) {
    const auto job = printer.beginJob();
    job->write(text);
    job->finish();
  }
  EXPECT_EQ(fileText(file), "before\r\n\xC4\xC4 one\r\ntwo\r\n");
}

TEST(PathPrinter, FolderThatIsMissingIsDeviceMissing) {
  TemporaryFolder folder;
  PathPrinter printer(folder.path() / "no-such-folder" / "lp0");
  try {
    // The failure has to come when the job begins, before there is any text to lose.
    printer.beginJob();
    FAIL() << "opened a path in a missing folder";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.kind(), PrinterFailureKind::deviceMissing);
  }
}

TEST(PathPrinter, DeviceThatTakesNothingIsDeviceError) {
  // On Linux this device opens normally and then refuses each write for lack of space, so beginJob
  // succeeds and the failure belongs to write.
  PathPrinter printer("/dev/full");
  const auto job = printer.beginJob();
  try {
    job->write("Answer c\r\n");
    FAIL() << "wrote to a full device";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.kind(), PrinterFailureKind::deviceError);
  }
}

TEST(PathPrinter, FileSizeLimitIsADeviceError) {
  TemporaryFolder folder;
  const std::filesystem::path file = folder.path() / "printout.txt";
  PathPrinter printer(file);
  // A write beyond the limit raises SIGXFSZ, which by default ends the process. The backend must
  // turn that into a PrinterFailure instead. The callback returns true when it did, which is
  // expected to come back as 0.
  const int ended = quorvel::testing::withFileSizeLimit(16, [&] {
    const auto job = printer.beginJob();
    try {
      job->write(std::string(100, 'x'));
    } catch (const PrinterFailure& failure) {
      return failure.kind() == PrinterFailureKind::deviceError;
    }
    return false;
  });
  EXPECT_EQ(ended, 0) << "the size limit ended the program, or the write did not fail";
  // The part that fitted stays in the file: 16 of the 100 bytes.
  EXPECT_EQ(fileText(file), std::string(16, 'x'));
}

// lp, played by stand-in scripts on PATH.

class StandInLp : public ::testing::Test {
 protected:
  // The folder goes in front of the old PATH and does not replace it, because the scripts
  // themselves need commands such as cat and sleep.
  StandInLp() {
    std::filesystem::create_directory(bin());
    // The value is copied before setenv runs, as the pointer may not survive the change.
    if (const char* path = std::getenv("PATH")) {
      savedPath_ = path;
    }
    ::setenv("PATH", (bin().string() + ":" + savedPath_.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  // PATH belongs to the whole process, so without this later tests would search a folder that has
  // been deleted.
  ~StandInLp() override {
    if (savedPath_) {
      ::setenv("PATH", savedPath_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }

  std::filesystem::path bin() const { return folder.path() / "bin"; }
  std::filesystem::path record(const char* name) const { return folder.path() / name; }

  // An lp that keeps its arguments and its input, counts its runs, and exits with `status`.
  void recordingLp(int status = 0) {
    // The arguments are written one to a line, without the command's own name. Arguments and input
    // are overwritten at each run, while runs grows by a line, so after two jobs input holds only
    // the second. cat reads until the job closes its end of the pipe.
    writeLp("printf '%s\\n' \"$@\" > '" + record("arguments").string() + "'\n" + "cat > '" +
            record("input").string() + "'\n" + "echo run >> '" + record("runs").string() + "'\n" +
            "exit " + std::to_string(status) + "\n");
  }
  void writeLp(const std::string& body) { writeCommand("lp", body); }
  void writeCommand(const char* name, const std::string& body) {
    const std::filesystem::path script = bin() / name;
    // The stream is a temporary and closes at the end of this statement. The script must be
    // complete and no longer open for writing when it is started.
    std::ofstream(script) << "#!/bin/sh\n" << body;
    // Without the execute permission the script could not be started as a command.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  TemporaryFolder folder;

 private:
  // Empty when PATH was not set at all; it is then removed again and not set to an empty text.
  std::optional<std::string> savedPath_;
};

TEST_F(StandInLp, GetsTheTitleTheQueueAndTheTextAsUtf8) {
  recordingLp();
  LpPrinter printer("office");
  const auto job = printer.beginJob();
  job->write("\xDA\xC4\xBF next\r\n");
  job->finish();
  EXPECT_EQ(fileText(record("arguments")), "-t\nQuorvel\n-d\noffice\n");
  // The box characters went in as single bytes of code page 437 and reach lp as UTF-8; the line
  // end is unchanged.
  EXPECT_EQ(fileText(record("input")), "\u250C\u2500\u2510 next\r\n");
}

TEST_F(StandInLp, WithoutAQueueUsesTheDefaultDestination) {
  recordingLp();
  // The printer is a temporary and is gone after this statement, so the job must not depend on it.
  const auto job = LpPrinter().beginJob();
  job->finish();
  EXPECT_EQ(fileText(record("arguments")), "-t\nQuorvel\n");
}

TEST_F(StandInLp, NonZeroExitIsNotReady) {
  recordingLp(1);
  const auto job = LpPrinter().beginJob();
  job->write("text\r\n");
  try {
    // lp's exit status is known only once its input is closed and it has ended, so a refusal shows
    // here and not in write.
    job->finish();
    FAIL() << "lp failed, the job did not";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.kind(), PrinterFailureKind::notReady);
  }
}

TEST_F(StandInLp, MissingCommandIsDeviceMissing) {
  ::setenv("PATH", bin().string().c_str(), 1);
  // PATH now holds nothing but the empty bin folder, so an lp installed on the machine is not
  // found either.
  try {
    LpPrinter().beginJob();
    FAIL() << "started an lp that is not there";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.kind(), PrinterFailureKind::deviceMissing);
  }
}

TEST_F(StandInLp, LpThatStopsReadingIsADeviceErrorNotTheEndOfTheProgram) {
  // This lp ends without reading. Writing to a pipe that nobody reads raises SIGPIPE, which by
  // default ends the process; it must become a deviceError.
  writeLp("exit 0\n");
  const auto job = LpPrinter().beginJob();
  try {
    // More than a pipe holds, so the writes go on after lp has gone.
    job->write(std::string(1 << 20, 'x'));
    FAIL() << "wrote a megabyte to an lp that read nothing";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.kind(), PrinterFailureKind::deviceError);
  }
}

TEST_F(StandInLp, LpThatNeverEndsRunsIntoTheTimeOut) {
  // With exec, sleep takes the place of the shell, so the process started as lp is itself the one
  // that hangs, and ending it leaves no sleeping child behind.
  writeLp("exec sleep 60\n");
  const auto job = LpPrinter(std::nullopt, std::chrono::milliseconds(50)).beginJob();
  // These few bytes fit into the pipe, so write returns though nobody reads them, and the time
  // runs out in finish.
  job->write("text\r\n");
  try {
    job->finish();
    FAIL() << "a hanging lp finished";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.kind(), PrinterFailureKind::timeOut);
  }
}

// Stands for the front end's signals: one has arrived, and asked, it ends the program or not.
class ArrivedSignal : public EndRequests {
 public:
  explicit ArrivedSignal(bool endsTheProgram) : endsTheProgram_(endsTheProgram) {
    // The byte is in the pipe before any job starts, so the descriptor is readable from the first
    // wait on. Non-blocking mode lets the reading loop in endIfRequested stop at an empty pipe
    // instead of hanging.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
      [[maybe_unused]] const ssize_t written = ::write(pipe_[1], "s", 1);
    }
  }
  ~ArrivedSignal() override {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  ArrivedSignal(const ArrivedSignal&) = delete;
  ArrivedSignal& operator=(const ArrivedSignal&) = delete;

  int wakeDescriptor() const override { return pipe_[0]; }
  void endIfRequested() override {
    char byte = 0;
    // The pipe is emptied, or its descriptor would stay readable and wake every later wait at
    // once.
    while (::read(pipe_[0], &byte, 1) > 0) {
    }
    // Counted before the throw, so that a request which ends the program is counted too.
    ++asked_;
    if (endsTheProgram_) {
      throw ProgramInterrupted(signalExitStatus(SIGTERM));
    }
  }
  int asked() const { return asked_; }

 private:
  bool endsTheProgram_;
  int pipe_[2] = {-1, -1};
  int asked_ = 0;
};

struct WakeCase {
  const char* name;
  // The size decides where the job gets stuck: 1 << 20 bytes overfill the pipe and block write,
  // while 6 bytes pass and leave the waiting to finish.
  std::size_t bytes;  // written before the job is finished
  bool endsTheProgram;

  // GoogleTest uses this to show a case by its name rather than as raw bytes.
  friend void PrintTo(const WakeCase& example, std::ostream* out) { *out << example.name; }
};

class LpWaitWoken : public StandInLp, public ::testing::WithParamInterface<WakeCase> {};

// An lp that neither reads nor ends: a signal cuts the wait short, in a write or in the wait for
// lp's end, only where it ends the program; any other is left for later, and the time-out holds.
TEST_P(LpWaitWoken, AbandonsTheJobOnlyWhereTheProgramEnds) {
  writeLp("exec sleep 60\n");
  ArrivedSignal arrived(GetParam().endsTheProgram);
  // The time-out is far shorter than the sleep of 60 seconds, so a case whose signal does not end
  // the program still ends soon, with timeOut.
  const auto job = LpPrinter(std::nullopt, std::chrono::milliseconds(200), &arrived).beginJob();
  try {
    job->write(std::string(GetParam().bytes, 'x'));
    job->finish();
    // FAIL records the failure and returns from the test, so neither handler below is involved.
    FAIL() << "a hanging lp finished";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_TRUE(GetParam().endsTheProgram);
    EXPECT_EQ(interrupted.exitStatus(), signalExitStatus(SIGTERM));
  } catch (const PrinterFailure& failure) {
    EXPECT_FALSE(GetParam().endsTheProgram);
    EXPECT_EQ(failure.kind(), PrinterFailureKind::timeOut);
  }
  // Once in each case: the signal was noticed, and after its byte was read it did not wake the
  // wait again.
  EXPECT_EQ(arrived.asked(), 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, LpWaitWoken,
                         // A megabyte is more than the pipe to lp holds.
                         ::testing::Values(WakeCase{"writingEnds", 1 << 20, true},
                                           WakeCase{"writingGoesOn", 1 << 20, false},
                                           WakeCase{"finishingEnds", 6, true},
                                           WakeCase{"finishingGoesOn", 6, false}),
                         quorvel::testing::CaseName());

// --printer auto: the default queue where lpstat names one, else the file that stands for LPT1.

struct AutoCase {
  std::string name;
  std::optional<std::string> lpstat;  // the stand-in's script; nothing: there is no lpstat
  bool toQueue;
  // Only a case that lets lpstat hang needs to shorten this.
  std::chrono::milliseconds timeOut = kQueueQueryTimeOut;

  friend void PrintTo(const AutoCase& example, std::ostream* out) { *out << example.name; }
};

class AutoChoice : public StandInLp, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoChoice, PrintsToTheDefaultQueueOrAppendsToTheStandInFile) {
  const AutoCase& example = GetParam();
  recordingLp();
  if (example.lpstat) {
    writeCommand("lpstat",
                 "echo asked >> '" + record("queries").string() + "'\n" + *example.lpstat);
  } else {
    ::setenv("PATH", bin().string().c_str(), 1);
  }
  // The folders data and quorvel do not exist yet, so the file can appear only if the printer
  // creates them.
  const std::filesystem::path file = folder.path() / "data" / "quorvel" / "lpt1.txt";
  AutoPrinter printer(file, example.timeOut);
  // Two jobs on one printer show both that the choice is kept and that the file is appended to.
  for (const char* text : {"\xDA\xC4 copy\r\n", "two\r\n"}) {
    const auto job = printer.beginJob();
    job->write(text);
    job->finish();
  }
  if (example.toQueue) {
    EXPECT_EQ(fileText(record("runs")), "run\nrun\n");
    // The second run of the recording lp has overwritten the first one's input; the two lines in
    // runs prove that both jobs arrived.
    EXPECT_EQ(fileText(record("input")), "two\r\n");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(printer.fileWritten(), std::nullopt);
  } else {
    // The recording lp was in place all the time, so a missing runs file means that it was never
    // started.
    EXPECT_FALSE(std::filesystem::exists(record("runs")));
    EXPECT_EQ(fileText(file), "\xDA\xC4 copy\r\ntwo\r\n") << "raw code page 437, appended";
    EXPECT_EQ(printer.fileWritten(), file);
  }
  if (example.lpstat) {
    EXPECT_EQ(fileText(record("queries")), "asked\n") << "asked once, at the first job";
  }
}

// Only an answer that names a destination leads to the queue. An answer without one, an error
// exit, silence beyond 100 ms and a missing command each lead to the file. The first script exits
// with 3 unless LC_ALL is C, so a query in another locale would fail that case.
INSTANTIATE_TEST_SUITE_P(
    Printers, AutoChoice,
    ::testing::Values(
        // Its answer is read untranslated.
        AutoCase{"DefaultQueue",
                 "[ \"$LC_ALL\" = C ] || exit 3\necho 'system default destination: office'\n",
                 true},
        AutoCase{"NoDefault", "echo 'no system default destination'\n", false},
        AutoCase{"NoDestinations", "echo 'lpstat: No destinations added.' >&2\nexit 1\n", false},
        AutoCase{"NoAnswerInTime", "exec sleep 60\n", false, std::chrono::milliseconds(100)},
        AutoCase{"NoLpstat", std::nullopt, false}),
    quorvel::testing::CaseName());

// A run that prints nothing asks nothing and has no file to tell of.
TEST_F(StandInLp, AutoPrinterWithoutAJobAsksNothing) {
  // The script would leave a file if it were run, even once, so the absence of that file shows
  // that constructing the printer and asking for fileWritten start nothing.
  writeCommand("lpstat", "echo asked > '" + record("queries").string() + "'\n");
  const AutoPrinter printer(folder.path() / "lpt1.txt");
  EXPECT_EQ(printer.fileWritten(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(record("queries")));
}

// The file that stands for LPT1 is the game's own; a path the player names may be a link on
// purpose.

struct LinkCase {
  std::string name;
  // The existing file comes first and the link to be made second; both helpers used below have
  // this form.
  void (*link)(const std::filesystem::path& target, const std::filesystem::path& link);
  bool named;  // --printer PATH at the link, else --printer auto with the link as its file

  friend void PrintTo(const LinkCase& example, std::ostream* out) { *out << example.name; }
};

class LinkedPrintFile : public StandInLp, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedPrintFile, IsWrittenThroughOnlyWhenThePlayerNamedIt) {
  const LinkCase& example = GetParam();
  // Without a default queue the automatic printer has to turn to its file, which is the link under
  // test.
  writeCommand("lpstat", "echo 'no system default destination'\n");
  const std::filesystem::path victim = folder.path() / "victim";
  const std::filesystem::path file = folder.path() / "lpt1.txt";
  std::ofstream(victim) << "someone's file\r\n";
  example.link(victim, file);
  const std::unique_ptr<Printer> printer =
      makePrinter(example.named ? file.string() : std::string(kAutoPrinterChoice), file);
  try {
    const auto job = printer->beginJob();
    job->write("copy\r\n");
    job->finish();
    EXPECT_TRUE(example.named) << "wrote through a link at the stand-in file";
  } catch (const PrinterFailure& failure) {
    EXPECT_FALSE(example.named) << failure.what();
    EXPECT_EQ(failure.kind(), PrinterFailureKind::deviceMissing);
  }
  // Reading the target shows the outcome directly: a named path appends to it, and a refusal
  // leaves it untouched.
  EXPECT_EQ(fileText(victim), example.named ? "someone's file\r\ncopy\r\n" : "someone's file\r\n");
  EXPECT_EQ(printer->fileWritten(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Printers, LinkedPrintFile,
                         ::testing::Values(LinkCase{"SymbolicAtTheStandIn", symbolicLink, false},
                                           LinkCase{"HardAtTheStandIn", hardLink, false},
                                           LinkCase{"SymbolicAtANamedPath", symbolicLink, true},
                                           LinkCase{"HardAtANamedPath", hardLink, true}),
                         quorvel::testing::CaseName());

// The stand-in file is told of at the end only when a job went into it whole.

struct FileJobsCase {
  std::string name;
  std::vector<std::size_t> jobBytes;  // each job's size; 0: a job begun and abandoned
  bool told;

  friend void PrintTo(const FileJobsCase& example, std::ostream* out) { *out << example.name; }
};

class StandInFileJobs : public StandInLp, public ::testing::WithParamInterface<FileJobsCase> {};

TEST_P(StandInFileJobs, AreToldOfOnlyWhenOneWasWrittenWhole) {
  writeCommand("lpstat", "echo 'no system default destination'\n");
  const std::filesystem::path file = folder.path() / "data" / "quorvel" / "lpt1.txt";
  AutoPrinter printer(file);
  // Room for one short job: a longer one fails part way, as on a full disk.
  constexpr rlim_t kLimit = 16;
  const int ended = quorvel::testing::withFileSizeLimit(kLimit, [&] {
    // The jobs share one printer and one file, so earlier bytes count against the limit. In the
    // last case 8 bytes fit, and the job of 100 can then add only 8 more before it fails.
    for (const std::size_t bytes : GetParam().jobBytes) {
      try {
        const auto job = printer.beginJob();
        // With a size of 0 the job is destroyed without write or finish, which must not count as
        // printed.
        if (bytes > 0) {
          job->write(std::string(bytes, 'x'));
          job->finish();
        }
      } catch (const PrinterFailure&) {
        // What the game does then is the printing's business; only the telling is tested here.
      }
    }
    // The comparison is made inside the callback, where the printer has seen the jobs, and its
    // outcome is returned as the result. A whole job stays told of even if a later one fails.
    return printer.fileWritten() == (GetParam().told ? std::optional(file) : std::nullopt);
  });
  EXPECT_EQ(ended, 0) << "the file was told of wrongly, or the size limit ended the program";
}

INSTANTIATE_TEST_SUITE_P(Printers, StandInFileJobs,
                         ::testing::Values(FileJobsCase{"Whole", {8}, true},
                                           FileJobsCase{"FailedPartWay", {100}, false},
                                           FileJobsCase{"Abandoned", {0}, false},
                                           FileJobsCase{"WholeThenFailed", {8, 100}, true}),
                         quorvel::testing::CaseName());

// The printer choice of the command line.

TEST(PrinterChoice, NamesAutoLpAQueueOrAPath) {
  const std::filesystem::path standIn = "lpt1.txt";
  // The printer is a temporary that lives to the end of the statement, long enough for its type to
  // be examined.
  EXPECT_NE(dynamic_cast<AutoPrinter*>(makePrinter("auto", standIn).get()), nullptr);
  // A cast to a reference throws std::bad_cast for another type of printer, so these lines check
  // the type along with the arguments.
  EXPECT_EQ(dynamic_cast<LpPrinter&>(*makePrinter("lp", standIn)).arguments(),
            (std::vector<std::string>{"lp", "-t", "Quorvel"}));
  EXPECT_EQ(dynamic_cast<LpPrinter&>(*makePrinter("lp:office", standIn)).arguments(),
            (std::vector<std::string>{"lp", "-t", "Quorvel", "-d", "office"}));
  EXPECT_NE(dynamic_cast<PathPrinter*>(makePrinter("/dev/usb/lp0", standIn).get()), nullptr);
  EXPECT_NE(dynamic_cast<PathPrinter*>(makePrinter("printout.txt", standIn).get()), nullptr);
  // A leading ./ lets a file be named like one of the keywords.
  EXPECT_NE(dynamic_cast<PathPrinter*>(makePrinter("./auto", standIn).get()), nullptr);
  // A queue prefix with no name after it is refused, and does not fall back to the default queue
  // or to a file called lp:.
  EXPECT_THROW(makePrinter("lp:", standIn), std::invalid_argument);
  EXPECT_THROW(makePrinter("", standIn), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel::host::printer
