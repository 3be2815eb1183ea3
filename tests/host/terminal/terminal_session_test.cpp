// The real program and the probe in a tmux pane, as a player's terminal runs them. Each test has
// a tmux server of its own, so they cannot disturb each other or the user's tmux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kProgram = QUORVEL_PROGRAM;
// A build without the window has no SDL module, and plays silently.
constexpr bool kWindowBuilt = QUORVEL_WINDOW_BUILT;
constexpr const char* kProbe = QUORVEL_PROBE;
constexpr auto kPatience = 15s;
// For env: no desktop named, or one named where no X server is (a number far above those that
// Xvfb -displayfd takes).
constexpr const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY";
constexpr const char* kDeadDisplay = "-u WAYLAND_DISPLAY DISPLAY=:5987";

struct Output {
  std::string text;
  int status = -1;
};

Output runCommand(const std::string& command) {
  Output output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  char buffer[4096];
  std::size_t count = 0;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.text.append(buffer, count);
  }
  const int status = pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

bool tmuxMissing() {
  return runCommand("command -v tmux >/dev/null 2>&1").status != 0;
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Waits for a condition by looking again and again; true when it held before time ran out.
bool eventually(const std::function<bool()>& condition) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

// A tmux pane running a shell script that records the terminal's settings before and after the
// program, and the program's exit status, in files of the test's own folder.
class Pane {
 public:
  Pane(const std::string& name, int width, int height, const std::string& command,
       const std::string& term = "xterm-256color", const std::string& shellLines = "")
      : folder_(fs::temp_directory_path() /
                ("quorvel-terminal-" + name + "-" + std::to_string(getpid()))),
        tmux_("tmux -L quorvel-test-" + name + "-" + std::to_string(getpid()) + " -f /dev/null") {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream script(folder_ / "run.sh");
    script << "cd '" << folder_.string() << "'\n"
           << "export LC_ALL=C.UTF-8 TERM=" << term << " XDG_STATE_HOME='" << folder_.string()
           << "/state' XDG_DATA_HOME='" << folder_.string() << "/data'\n"
           << shellLines << "stty -a > before.txt\n"
           << "grep ^flags /proc/$$/fdinfo/0 > flags-before.txt\n"
           << command
           << " 2> stderr.txt\n"
           // The settings after first: the status file tells the test that they are there.
           << "status=$?\n"
           << "stty -a > after.txt\n"
           << "grep ^flags /proc/$$/fdinfo/0 > flags-after.txt\n"
           << "echo $status > status.tmp && mv status.tmp status.txt\n"
           << "exec sleep 600\n";
    script.close();
    runCommand(tmux_ + " new-session -d -s test -x " + std::to_string(width) + " -y " +
               std::to_string(height) + " \"sh '" + (folder_ / "run.sh").string() + "'\"");
  }
  ~Pane() {
    runCommand(tmux_ + " kill-server 2>/dev/null");
    fs::remove_all(folder_);
  }

  std::string screen() const { return runCommand(tmux_ + " capture-pane -p -t test").text; }
  std::string colouredScreen() const {
    return runCommand(tmux_ + " capture-pane -p -e -t test").text;
  }
  std::string line(int row) const {
    std::istringstream lines(screen());
    std::string text;
    for (int at = 1; at <= row && std::getline(lines, text); ++at) {
    }
    return text;
  }
  bool shows(const std::string& text) const {
    return eventually([&] { return screen().find(text) != std::string::npos; });
  }
  // A tmux format such as #{alternate_on}, as the pane is now.
  std::string paneState(const std::string& format) const {
    std::string value = runCommand(tmux_ + " display-message -p -t test '" + format + "'").text;
    return value.substr(0, value.find('\n'));
  }
  void type(const std::string& bytes) const {
    std::string quoted;
    for (const char byte : bytes) {
      quoted += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
    }
    runCommand(tmux_ + " send-keys -t test -l '" + quoted + "'");
  }
  void key(const std::string& name) const { runCommand(tmux_ + " send-keys -t test " + name); }
  void paste(const std::string& text) const {
    runCommand(tmux_ + " set-buffer '" + text + "' && " + tmux_ + " paste-buffer -p -t test");
  }
  // The pane's terminal, opened beside the program for a look at it or to hold its output.
  int openTerminal() const {
    return open(paneState("#{pane_tty}").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  // The program has read everything typed so far.
  bool inputConsumed() const {
    const int terminal = openTerminal();
    const bool consumed = eventually([&] {
      int waiting = -1;
      return ioctl(terminal, FIONREAD, &waiting) == 0 && waiting == 0;
    });
    close(terminal);
    return consumed;
  }
  // Stops the terminal's output, as a Ctrl+S does under output flow control.
  void holdOutput() const {
    const int terminal = openTerminal();
    tcflow(terminal, TCOOFF);
    close(terminal);
  }
  void pasteFile(const fs::path& file) const {
    runCommand(tmux_ + " load-buffer '" + file.string() + "' && " + tmux_ +
               " paste-buffer -t test");
  }
  // Whether the program is stopped (by SIGSTOP, say).
  bool stopped(pid_t program) const {
    const std::string stat = readFile(fs::path("/proc") / std::to_string(program) / "stat");
    const std::size_t state = stat.rfind(") ");
    return state != std::string::npos && stat.compare(state + 2, 1, "T") == 0;
  }
  void resize(int width, int height) const {
    runCommand(tmux_ + " resize-window -t test -x " + std::to_string(width) + " -y " +
               std::to_string(height));
  }
  // The program, a child of the pane's shell.
  pid_t programPid() const {
    const std::string shell = paneState("#{pane_pid}");
    const std::string children = readFile(fs::path("/proc") / shell / "task" / shell / "children");
    return children.empty() ? -1 : static_cast<pid_t>(std::stoi(children));
  }
  std::optional<int> exitStatus() const {
    std::optional<int> status;
    eventually([&] {
      const std::string text = readFile(folder_ / "status.txt");
      if (!text.empty()) {
        status = std::stoi(text);
      }
      return status.has_value();
    });
    return status;
  }
  std::string settingsBefore() const { return readFile(folder_ / "before.txt"); }
  std::string settingsAfter() const { return readFile(folder_ / "after.txt"); }
  // The flags of the terminal's open file, which the shell and the next program share: in a
  // pane, standard input, output and error are one open file.
  std::string descriptorFlagsBefore() const { return readFile(folder_ / "flags-before.txt"); }
  std::string descriptorFlagsAfter() const { return readFile(folder_ / "flags-after.txt"); }
  std::string errors() const { return readFile(folder_ / "stderr.txt"); }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  std::string tmux_;
};

std::string quiz() {
  return std::string("'") + kProgram + "' --sound none";
}
std::string probe() {
  return std::string("'") + kProbe + "'";
}

// The terminal's settings, but not the window size, which the tests change themselves.
std::string withoutSize(const std::string& settings) {
  return std::regex_replace(settings, std::regex("rows [0-9]+; columns [0-9]+;"), "");
}

// Everything the program switched on is off again.
void expectTerminalGivenBack(const Pane& pane) {
  EXPECT_EQ(withoutSize(pane.settingsAfter()), withoutSize(pane.settingsBefore()));
  EXPECT_FALSE(pane.settingsAfter().empty());
  EXPECT_EQ(pane.descriptorFlagsAfter(), pane.descriptorFlagsBefore());
  EXPECT_FALSE(pane.descriptorFlagsAfter().empty());
  EXPECT_EQ(pane.paneState("#{alternate_on}"), "0");
  EXPECT_EQ(pane.paneState("#{mouse_any_flag}"), "0");
  EXPECT_EQ(pane.paneState("#{mouse_sgr_flag}"), "0");
  EXPECT_EQ(pane.paneState("#{cursor_flag}"), "1");
}

// The introduction's exit button spans columns 71 to 80 of rows 21 to 23.
constexpr const char* kClickOnExit = "\x1B[<35;74;22M\x1B[<0;74;22M\x1B[<0;74;22m";

class TerminalSession : public testing::Test {
 protected:
  void SetUp() override {
    if (tmuxMissing()) {
      GTEST_SKIP() << "tmux is not installed";
    }
    // tmux and the program speak UTF-8 whatever locale the tests were started in.
    setenv("LC_ALL", "C.UTF-8", 1);
  }
};

TEST_F(TerminalSession, DrawsTheIntroductionAndEndsOnExitLeavingItOnTheScreen) {
  Pane pane("introduction", 80, 25, quiz());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  EXPECT_EQ(pane.paneState("#{alternate_on}"), "1");
  EXPECT_EQ(pane.paneState("#{mouse_any_flag}"), "1");
  EXPECT_EQ(pane.paneState("#{mouse_sgr_flag}"), "1");
  EXPECT_NE(pane.line(22).find("\u2502  next  \u2551"), std::string::npos) << pane.screen();
  EXPECT_NE(pane.line(21).find("\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2556"),
            std::string::npos)
      << pane.screen();
  // Black on the light grey of the 256-colour palette, whatever the terminal's theme.
  EXPECT_NE(pane.colouredScreen().find("48;5;248"), std::string::npos);

  pane.type(kClickOnExit);
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
  // The last screen stays where it was, on the normal screen now, and nothing went over it.
  EXPECT_NE(pane.line(2).find("Q U O R V E L"), std::string::npos) << pane.screen();
  // The exit button as the last step drew it: pressed.
  EXPECT_NE(pane.line(22).find("\u2551  exit  \u2502"), std::string::npos) << pane.screen();
  EXPECT_NE(pane.colouredScreen().find("48;5;248"), std::string::npos);
  EXPECT_EQ(pane.errors(), "");
}

TEST_F(TerminalSession, ReportsTheClickedCellThroughTheMouseDriver) {
  Pane pane("click", 80, 25, probe());
  ASSERT_TRUE(pane.shows("\u2502probe\u2502")) << pane.screen();
  EXPECT_NE(pane.line(1).find("\u250C\u2500\u2500\u2500\u2500\u2500\u2510"), std::string::npos);
  // The pointer follows the motion, drawn as the arrow once its glyph is loaded.
  pane.type("\x1B[<35;40;10M");
  ASSERT_TRUE(eventually([&] { return pane.line(10).find("\u2196") == 39; })) << pane.screen();
  pane.type("\x1B[<0;30;12M");
  EXPECT_TRUE(pane.shows("press row 12 column 30")) << pane.screen();
  pane.type("\x1B[<0;31;12m");
  EXPECT_TRUE(pane.shows("release")) << pane.screen();
  // Other buttons and the wheel do nothing.
  pane.type("\x1B[<2;5;5M\x1B[<2;5;5m\x1B[<64;5;5M");
  pane.type("q");
  EXPECT_EQ(pane.exitStatus(), 0);
  EXPECT_EQ(pane.screen().find("press row 5"), std::string::npos) << pane.screen();
  expectTerminalGivenBack(pane);
}

TEST_F(TerminalSession, DeliversKeysAsAPcKeyboardDoes) {
  Pane pane("keys", 80, 25, probe());
  ASSERT_TRUE(pane.shows("probe")) << pane.screen();
  pane.type("a");
  EXPECT_TRUE(pane.shows("key 97")) << pane.screen();
  pane.key("Escape");
  EXPECT_TRUE(pane.shows("key 27")) << pane.screen();
  pane.key("Up");
  EXPECT_TRUE(pane.shows("key 0 72")) << pane.screen();
  pane.key("F12");
  EXPECT_TRUE(pane.shows("key 0 134")) << pane.screen();
  pane.key("Enter");
  EXPECT_TRUE(pane.shows("key 13")) << pane.screen();
  pane.paste("xy");
  EXPECT_TRUE(pane.shows("key 120")) << pane.screen();
  // Once trapped, Ctrl+C is swallowed and the program goes on.
  pane.type("t");
  ASSERT_TRUE(pane.shows("trapped")) << pane.screen();
  pane.key("C-c");
  pane.type("z");
  EXPECT_TRUE(pane.shows("key 122")) << pane.screen();
  pane.type("q");
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

TEST_F(TerminalSession, CtrlCBeforeTheTrapsEndsWithStatus130) {
  Pane pane("interrupt", 80, 25, quiz());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.key("C-c");
  EXPECT_EQ(pane.exitStatus(), 130);
  expectTerminalGivenBack(pane);
}

struct SignalEnd {
  int signalNumber;
  int exitStatus;

  friend void PrintTo(const SignalEnd& ended, std::ostream* out) { *out << ended.signalNumber; }
};

class EndedBySignal : public TerminalSession, public testing::WithParamInterface<SignalEnd> {};

TEST_P(EndedBySignal, WithTheTerminalGivenBack) {
  Pane pane("signal" + std::to_string(GetParam().signalNumber), 80, 25, quiz());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, GetParam().signalNumber), 0);
  EXPECT_EQ(pane.exitStatus(), GetParam().exitStatus);
  expectTerminalGivenBack(pane);
}

// SIGINT and SIGQUIT from outside count as Ctrl+Break, which ends the introduction; every other
// signal whose default ends a process ends the game with the shell's status for it.
INSTANTIATE_TEST_SUITE_P(
    Signals, EndedBySignal,
    testing::Values(SignalEnd{SIGTERM, 128 + SIGTERM}, SignalEnd{SIGHUP, 128 + SIGHUP},
                    SignalEnd{SIGINT, 130}, SignalEnd{SIGQUIT, 130},
                    SignalEnd{SIGUSR1, 128 + SIGUSR1}, SignalEnd{SIGUSR2, 128 + SIGUSR2},
                    SignalEnd{SIGALRM, 128 + SIGALRM}, SignalEnd{SIGXCPU, 128 + SIGXCPU},
                    SignalEnd{SIGVTALRM, 128 + SIGVTALRM}, SignalEnd{SIGPROF, 128 + SIGPROF},
                    SignalEnd{SIGTRAP, 128 + SIGTRAP}, SignalEnd{SIGSYS, 128 + SIGSYS},
                    SignalEnd{SIGIO, 128 + SIGIO}, SignalEnd{SIGPWR, 128 + SIGPWR},
                    SignalEnd{SIGSTKFLT, 128 + SIGSTKFLT}, SignalEnd{SIGRTMIN, 128 + SIGRTMIN},
                    SignalEnd{SIGRTMAX, 128 + SIGRTMAX}),
    [](const testing::TestParamInfo<SignalEnd>& ended) {
      const char* name = sigabbrev_np(ended.param.signalNumber);
      return name != nullptr ? std::string(name)
                             : "RT" + std::to_string(ended.param.signalNumber - SIGRTMIN);
    });

TEST_F(TerminalSession, AFileSizeLimitLeavesTheGameRunning) {
  // With the default sound: the sound server's client sizes a memory file far past the limit.
  Pane pane("sizelimit", 80, 25, std::string("(ulimit -f 1; exec '") + kProgram + "')");
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.type(kClickOnExit);
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

// Whether the program has the file open now. By the files' numbers: std::filesystem does not
// compare FIFOs.
bool holdsOpen(pid_t program, const fs::path& file) {
  struct stat wanted {};
  if (stat(file.c_str(), &wanted) != 0) {
    return false;
  }
  // The program may end while its files are looked at.
  std::error_code error;
  for (fs::directory_iterator entry(fs::path("/proc") / std::to_string(program) / "fd", error);
       !error && entry != fs::directory_iterator(); entry.increment(error)) {
    struct stat open {};
    if (stat(entry->path().c_str(), &open) == 0 && open.st_dev == wanted.st_dev &&
        open.st_ino == wanted.st_ino) {
      return true;
    }
  }
  return false;
}

// Whether the program's standard output is non-blocking now.
bool writesWithoutBlocking(pid_t program) {
  std::istringstream info(readFile(fs::path("/proc") / std::to_string(program) / "fdinfo" / "1"));
  std::string field;
  std::string value;
  while (info >> field >> value) {
    if (field == "flags:") {
      return (std::stoi(value, nullptr, 8) & O_NONBLOCK) != 0;
    }
  }
  return false;
}

TEST_F(TerminalSession, GivesTheTerminalBackWhenTheProgramBreaksDown) {
  Pane pane("terminate", 80, 25, probe());
  ASSERT_TRUE(pane.shows("probe")) << pane.screen();
  pane.type("!");
  EXPECT_EQ(pane.exitStatus(), 128 + SIGABRT);
  expectTerminalGivenBack(pane);
}

TEST_F(TerminalSession, KeepsWhatLibrariesPrintOffTheScreen) {
  // With the sound device, where ALSA complains on standard error when there is no sound card.
  Pane pane("log", 80, 25, std::string("'") + kProgram + "'");
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.type(kClickOnExit);
  EXPECT_EQ(pane.exitStatus(), 0);
  EXPECT_EQ(pane.screen().find("ALSA"), std::string::npos) << pane.screen();
  EXPECT_EQ(pane.errors(), "");
  EXPECT_TRUE(fs::exists(pane.folder() / "state" / "quorvel" / "quorvel.log"));
}

struct NoMouseCase {
  std::string name;
  std::string term;
  std::string redirection;  // of the program's standard output
  std::string reason;       // the line on standard error

  friend void PrintTo(const NoMouseCase& example, std::ostream* out) { *out << example.name; }
};

class WithoutMouseReporting : public TerminalSession,
                              public testing::WithParamInterface<NoMouseCase> {};

TEST_P(WithoutMouseReporting, SaysSoSaysWhyAndLeavesTheTerminalAlone) {
  const NoMouseCase& example = GetParam();
  // With the default sound: no sound library gets to complain either.
  Pane pane("nomouse-" + example.name, 80, 25,
            std::string("'") + kProgram + "'" + example.redirection, example.term);
  EXPECT_EQ(pane.exitStatus(), 0);
  const std::string shown =
      example.redirection.empty() ? pane.line(1) + "\n" : readFile(pane.folder() / "out.txt");
  EXPECT_EQ(shown, "Mousedriver not installed.\n");
  EXPECT_EQ(pane.errors(), "quorvel: " + example.reason + "\n");
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
  EXPECT_FALSE(fs::exists(pane.folder() / "state" / "quorvel"));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, WithoutMouseReporting,
    testing::Values(
        NoMouseCase{"dumb", "dumb", "",
                    "TERM=dumb does not report the mouse; use a terminal that does, such as "
                    "xterm, with TERM=xterm-256color"},
        NoMouseCase{"unknown", "quorvel-unknown", "",
                    "TERM=quorvel-unknown has no terminfo entry here; install ncurses-term, or use "
                    "TERM=xterm-256color"},
        NoMouseCase{"unset", "", "",
                    "TERM is not set; set it to the terminal's type, for example "
                    "TERM=xterm-256color"},
        NoMouseCase{"redirected", "xterm-256color", " > out.txt",
                    "standard output is not a terminal; run it in a terminal without redirecting "
                    "its output"}),
    [](const testing::TestParamInfo<NoMouseCase>& example) { return example.param.name; });

// A left click on a cell, as the terminal reports it: the pointer moves there, presses, releases.
std::string clickAt(int row, int column) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1B[<35;" + at + "M\x1B[<0;" + at + "M\x1B[<0;" + at + "m";
}

// Stand-ins for the print system's commands, in the pane's bin folder.
void standInCommands(const Pane& pane, const std::string& lpstat, const std::string& lp) {
  const fs::path bin = pane.folder() / "bin";
  fs::create_directories(bin);
  for (const auto& [name, body] : {std::pair{"lpstat", lpstat}, std::pair{"lp", lp}}) {
    std::ofstream(bin / name) << "#!/bin/sh\n" << body;
    fs::permissions(bin / name, fs::perms::owner_all);
  }
}

// The quiz with the print system's stand-ins first on its PATH, once standInCommands has put
// them in place: the pane's script waits for them.
std::string quizWithStandIns() {
  return "while [ ! -x bin/lp ]; do sleep 0.05; done; PATH=\"$PWD/bin:$PATH\" " + quiz();
}

// A key ends the printer's error message, and "exit" at its place ends the game, though it is
// not drawn.
void dismissErrorAndExit(const Pane& pane) {
  pane.type("x");
  pane.type(clickAt(22, 74));
  EXPECT_EQ(pane.exitStatus(), 0);
}

// From the introduction to an answered first question, then "copy".
void answerAndCopy(const Pane& pane) {
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.type(clickAt(22, 5));
  ASSERT_TRUE(pane.shows("jump")) << pane.screen();
  pane.type(clickAt(4, 5));
  ASSERT_TRUE(pane.shows("Answer:")) << pane.screen();
  pane.type(clickAt(22, 53));
}

TEST_F(TerminalSession, WithoutAPrintQueuePrintsToTheLpt1FileAndSaysWhereAtTheEnd) {
  // The stand-ins go in before the program starts: the pane's script waits for them. The window
  // is wide enough for the whole path on one line.
  Pane pane("lpt1file", 160, 25, quizWithStandIns());
  standInCommands(pane, "echo 'no system default destination'\n", "exit 9\n");
  answerAndCopy(pane);
  const fs::path lpt1 = pane.folder() / "data" / "quorvel" / "lpt1.txt";
  ASSERT_TRUE(eventually([&] { return readFile(lpt1).size() >= 66 * 2; })) << pane.screen();
  pane.type(clickAt(22, 74));
  EXPECT_EQ(pane.exitStatus(), 0);
  const std::string printed = readFile(lpt1);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 66);
  EXPECT_NE(printed.find("\xDA\xC4"), std::string::npos) << "raw code page 437";
  EXPECT_TRUE(pane.shows("What was printed was appended to " + lpt1.string())) << pane.screen();
  EXPECT_EQ(pane.errors(), "");
}

TEST_F(TerminalSession, KeepsWhatLpSaysWhenItFailsInTheLog) {
  Pane pane("lpfails", 80, 25, quizWithStandIns());
  standInCommands(pane, "echo 'system default destination: office'\n",
                  "cat > /dev/null\necho 'lp: the office printer is out of toner' >&2\nexit 1\n");
  answerAndCopy(pane);
  ASSERT_TRUE(pane.shows("PRINTER ERROR - ONLY PRINTS ON LPT1")) << pane.screen();
  EXPECT_EQ(pane.screen().find("toner"), std::string::npos) << pane.screen();
  dismissErrorAndExit(pane);
  EXPECT_NE(readFile(pane.folder() / "state" / "quorvel" / "quorvel.log")
                .find("lp: the office printer is out of toner"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(pane.folder() / "data" / "quorvel" / "lpt1.txt"));
  EXPECT_EQ(pane.screen().find("appended"), std::string::npos) << pane.screen();
}

// A FIFO whose reader takes nothing: it is full before the program opens it, so each of the
// program's writes waits.
class StuckFifo {
 public:
  explicit StuckFifo(const fs::path& path) : path_(path) {
    if (mkfifo(path.c_str(), 0600) != 0) {
      return;
    }
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int filler = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
  }
  ~StuckFifo() { quit(); }
  StuckFifo(const StuckFifo&) = delete;
  StuckFifo& operator=(const StuckFifo&) = delete;

  bool ready() const { return reader_ >= 0; }
  const fs::path& path() const { return path_; }
  // The reader goes away, as a printer that is switched off.
  void quit() {
    if (reader_ >= 0) {
      close(reader_);
      reader_ = -1;
    }
  }

 private:
  fs::path path_;
  int reader_ = -1;
};

TEST_F(TerminalSession, APrinterWhoseReaderQuitsIsAPrinterFailure) {
  Pane pane("brokenprinter", 80, 25, quiz() + " --printer printer.fifo");
  StuckFifo printer(pane.folder() / "printer.fifo");
  ASSERT_TRUE(printer.ready());
  answerAndCopy(pane);
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  ASSERT_TRUE(eventually([&] { return holdsOpen(program, printer.path()); }));
  printer.quit();
  EXPECT_TRUE(pane.shows("PRINTER ERROR - ONLY PRINTS ON LPT1")) << pane.screen();
  dismissErrorAndExit(pane);
  expectTerminalGivenBack(pane);
}

TEST_F(TerminalSession, ASoundFileWhoseReaderQuitsFallsSilent) {
  // The reader is there before the program opens the FIFO.
  Pane pane("brokensound", 80, 25,
            std::string("while [ ! -e reader.ready ]; do sleep 0.05; done; '") + kProgram +
                "' --sound wav:sound.fifo");
  const fs::path fifo = pane.folder() / "sound.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::ofstream(pane.folder() / "reader.ready").close();
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  close(reader);
  // The answer's effect is the next sound.
  pane.type(clickAt(22, 5));
  ASSERT_TRUE(pane.shows("jump")) << pane.screen();
  pane.type(clickAt(4, 5));
  EXPECT_TRUE(pane.shows("Answer:")) << pane.screen();
  pane.type(clickAt(22, 74));
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

struct StuckPrinterCase {
  const char* name;
  const char* printer;  // the --printer choice
  int signalNumber;

  friend void PrintTo(const StuckPrinterCase& example, std::ostream* out) { *out << example.name; }
};

class EndedWhilePrinting : public TerminalSession,
                           public testing::WithParamInterface<StuckPrinterCase> {};

// A printer that takes no data, or an lp that never ends, holds the copy for the printer's
// time-out of 30 s; a signal that ends the game does so long before, and abandons the job.
TEST_P(EndedWhilePrinting, AtOnceAbandoningTheJob) {
  Pane pane(std::string("stuckprinter-") + GetParam().name, 80, 25,
            quizWithStandIns() + " --printer " + GetParam().printer);
  StuckFifo fifo(pane.folder() / "printer.fifo");
  ASSERT_TRUE(fifo.ready());
  // The copy fits into the pipe to lp, which reads none of it: the game waits for lp to end.
  standInCommands(pane, "exit 1\n", "exec sleep 600\n");
  answerAndCopy(pane);
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  const fs::path children =
      fs::path("/proc") / std::to_string(program) / "task" / std::to_string(program) / "children";
  ASSERT_TRUE(
      eventually([&] { return holdsOpen(program, fifo.path()) || !readFile(children).empty(); }));
  ASSERT_EQ(kill(program, GetParam().signalNumber), 0);
  EXPECT_EQ(pane.exitStatus(), 128 + GetParam().signalNumber);
  expectTerminalGivenBack(pane);
  EXPECT_EQ(pane.screen().find("PRINTER ERROR"), std::string::npos) << pane.screen();
  const std::string log = readFile(pane.folder() / "state" / "quorvel" / "quorvel.log");
  EXPECT_NE(log.find("print job abandoned"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Printers, EndedWhilePrinting,
                         testing::Values(StuckPrinterCase{"fifo", "printer.fifo", SIGTERM},
                                         StuckPrinterCase{"lp", "lp", SIGHUP}),
                         [](const testing::TestParamInfo<StuckPrinterCase>& example) {
                           return std::string(example.param.name);
                         });

struct Lpt1Case {
  const char* name;
  const char* shellLines;  // run in the pane's folder before the game
  bool linked;             // lpt1.txt is a second name of the file "victim"

  friend void PrintTo(const Lpt1Case& example, std::ostream* out) { *out << example.name; }
};

class Lpt1FileTakingNoWholeCopy : public TerminalSession,
                                  public testing::WithParamInterface<Lpt1Case> {};

// A link at the game's own file is refused, and a file that stops taking the copy part way (as
// on a full disk) is not told of at the end: either way the copy is a printer failure.
TEST_P(Lpt1FileTakingNoWholeCopy, IsAPrinterErrorAndNotToldOf) {
  Pane pane(std::string("lpt1-") + GetParam().name, 160, 25, quizWithStandIns(), "xterm-256color",
            std::string("mkdir -p data/quorvel\necho \"someone's file\" > victim\n") +
                GetParam().shellLines);
  standInCommands(pane, "echo 'no system default destination'\n", "exit 9\n");
  answerAndCopy(pane);
  ASSERT_TRUE(pane.shows("PRINTER ERROR - ONLY PRINTS ON LPT1")) << pane.screen();
  dismissErrorAndExit(pane);
  EXPECT_EQ(pane.screen().find("appended"), std::string::npos) << pane.screen();
  EXPECT_EQ(readFile(pane.folder() / "victim"), "someone's file\n");
  const std::string written = readFile(pane.folder() / "data" / "quorvel" / "lpt1.txt");
  EXPECT_EQ(written.find("\xDA\xC4") != std::string::npos, !GetParam().linked)
      << "part of the copy, unless the file was refused";
  EXPECT_EQ(pane.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Lpt1FileTakingNoWholeCopy,
    testing::Values(Lpt1Case{"symbolicLink", "ln -s \"$PWD/victim\" data/quorvel/lpt1.txt\n", true},
                    Lpt1Case{"hardLink", "ln victim data/quorvel/lpt1.txt\n", true},
                    // 1024 bytes: less than the copy's 66 lines.
                    Lpt1Case{"fullPartWay", "ulimit -f 2\n", false}),
    [](const testing::TestParamInfo<Lpt1Case>& example) {
      return std::string(example.param.name);
    });

TEST_F(TerminalSession, HoldsTheGameInASmallWindowUntilItIsLargeEnough) {
  Pane pane("small", 60, 20, quiz());
  ASSERT_TRUE(pane.shows("at least 80x24")) << pane.screen();
  // Broken between words, not inside one.
  EXPECT_EQ(pane.line(2), "60x20). Please make it larger.") << pane.screen();
  EXPECT_EQ(pane.screen().find("Q U O R V E L"), std::string::npos);
  // A click where the exit button will be is ignored while the game is held, even when the
  // resize reaches the program in the same wake-up: the program is stopped meanwhile.
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGSTOP), 0);
  ASSERT_TRUE(eventually([&] { return pane.stopped(program); }));
  pane.type(kClickOnExit);
  pane.resize(80, 24);
  ASSERT_EQ(kill(program, SIGCONT), 0);
  ASSERT_TRUE(pane.inputConsumed());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  EXPECT_TRUE(pane.shows("exit")) << pane.screen();
  EXPECT_EQ(pane.screen().find("at least 80x24"), std::string::npos) << pane.screen();
  EXPECT_FALSE(fs::exists(pane.folder() / "status.txt"));
  pane.resize(100, 30);
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.type(kClickOnExit);
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

struct SuspendCase {
  const char* name;
  std::string command;  // that runs the game in the job

  friend void PrintTo(const SuspendCase& example, std::ostream* out) { *out << example.name; }
};

class SuspendedByCtrlZ : public TerminalSession, public testing::WithParamInterface<SuspendCase> {};

TEST_P(SuspendedByCtrlZ, GivesTheShellTheTerminalAndRedrawsWhenContinued) {
  // A shell with job control, as the player's is: it continues the job at once.
  Pane pane(std::string("suspend-") + GetParam().name, 80, 25,
            GetParam().command + " ; echo $? > stopped.txt; fg", "xterm-256color", "set -m\n");
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.key("C-z");
  ASSERT_TRUE(eventually([&] { return !readFile(pane.folder() / "stopped.txt").empty(); }));
  EXPECT_EQ(readFile(pane.folder() / "stopped.txt"), std::to_string(128 + SIGTSTP) + "\n");
  ASSERT_TRUE(eventually([&] { return pane.paneState("#{alternate_on}") == "1"; }));
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.type(kClickOnExit);
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

// A wrapper that does not exec the game is stopped with it, so that the shell gets the terminal
// back, and continued with it.
INSTANTIATE_TEST_SUITE_P(Jobs, SuspendedByCtrlZ,
                         testing::Values(SuspendCase{"game", quiz()},
                                         SuspendCase{"wrapped",
                                                     "sh -c \"" + quiz() + "; echo done\""}),
                         [](const testing::TestParamInfo<SuspendCase>& example) {
                           return std::string(example.param.name);
                         });

class EndedWhileSuspended : public TerminalSession, public testing::WithParamInterface<int> {};

TEST_P(EndedWhileSuspended, WithoutTouchingTheTerminalGivenBackAtTheSuspend) {
  // As bash's kill %1 does to a stopped job: the signal, then SIGCONT. The game goes on in the
  // background, where touching the terminal would stop it again.
  const std::string signalName = sigabbrev_np(GetParam());
  Pane pane("suspendend" + std::to_string(GetParam()), 80, 25,
            quiz() + " ; echo $? > stopped.txt; kill -s " + signalName +
                " %1; kill -s CONT %1; until wait %1; s=$?; [ $s != " +
                std::to_string(128 + SIGTSTP) + " ]; do sleep 0.05; done; (exit $s)",
            "xterm-256color", "set -m\n");
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.key("C-z");
  EXPECT_EQ(pane.exitStatus(), 128 + GetParam());
  EXPECT_EQ(readFile(pane.folder() / "stopped.txt"), std::to_string(128 + SIGTSTP) + "\n");
  expectTerminalGivenBack(pane);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedWhileSuspended, testing::Values(SIGTERM, SIGHUP, SIGUSR1),
                         [](const testing::TestParamInfo<int>& signalNumber) {
                           return std::string(sigabbrev_np(signalNumber.param));
                         });

// Stops the tmux server while it lives: the pane's terminal then takes no more output.
class FrozenTerminal {
 public:
  explicit FrozenTerminal(pid_t server) : server_(server) { kill(server_, SIGSTOP); }
  ~FrozenTerminal() { kill(server_, SIGCONT); }
  FrozenTerminal(const FrozenTerminal&) = delete;
  FrozenTerminal& operator=(const FrozenTerminal&) = delete;

 private:
  pid_t server_;
};

TEST_F(TerminalSession, SigtermInAWaitingFrameWriteLeavesTheDescriptorAsItWas) {
  Pane pane("nonblocking", 80, 25, quiz());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  const pid_t server = static_cast<pid_t>(std::stoi(pane.paneState("#{pid}")));
  std::optional<int> status;
  {
    const FrozenTerminal frozen(server);
    // Every resize redraws the whole screen, until the terminal's buffer is full and a redraw
    // waits in its write, on a descriptor made non-blocking for it.
    ASSERT_TRUE(eventually([&] {
      kill(program, SIGWINCH);
      return writesWithoutBlocking(program);
    }));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    status = pane.exitStatus();
  }
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(withoutSize(pane.settingsAfter()), withoutSize(pane.settingsBefore()));
  EXPECT_EQ(pane.descriptorFlagsAfter(), pane.descriptorFlagsBefore());
  EXPECT_FALSE(pane.descriptorFlagsAfter().empty());
}

// The introduction's next button, and the first answer and exit of the question screen.
constexpr const char* kClickOnNext = "\x1B[<0;6;22M\x1B[<0;6;22m";
constexpr const char* kClickOnAnswerA = "\x1B[<0;6;4M\x1B[<0;6;4m";

TEST_F(TerminalSession, PastedControlBytesNeverHangTheGame) {
  // The pane's shell has no job control, so Ctrl+Z has nothing to stop the game for; the
  // pastes are thick with Ctrl+Z and Ctrl+S, which once stopped output for good.
  Pane pane("paste", 80, 25, quiz());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.type(kClickOnNext);
  ASSERT_TRUE(pane.shows("jump")) << pane.screen();
  std::mt19937 random(13);
  std::uniform_int_distribution<int> printable(' ', '~');
  constexpr std::array<char, 3> kFlowBytes{'\x1A', '\x13', '\x11'};
  for (int paste = 0; paste < 10; ++paste) {
    std::string bytes(100'000, ' ');
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      bytes[at] = at % 2 == 0 ? kFlowBytes[random() % kFlowBytes.size()]
                              : static_cast<char>(printable(random));
    }
    std::ofstream(pane.folder() / "paste.bin", std::ios::binary) << bytes;
    pane.pasteFile(pane.folder() / "paste.bin");
    ASSERT_TRUE(pane.inputConsumed()) << "paste " << paste;
  }
  pane.type(kClickOnAnswerA);
  EXPECT_TRUE(pane.shows("Answer: ")) << pane.screen();
  pane.type(kClickOnExit);
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

TEST_F(TerminalSession, OutputHeldFromOutsideIsLetGoAndSigtermStillEndsTheGame) {
  Pane pane("held", 80, 25, quiz());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.holdOutput();
  pane.type(kClickOnNext);
  EXPECT_TRUE(pane.shows("jump")) << pane.screen();
  pane.holdOutput();
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGTERM), 0);
  EXPECT_EQ(pane.exitStatus(), 128 + SIGTERM);
  expectTerminalGivenBack(pane);
}

TEST_F(TerminalSession, EscapeTypedOnAQuestionEndsTheGameAtTheNextQuestion) {
  Pane pane("escape", 80, 25, quiz());
  ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
  pane.type(kClickOnNext);
  ASSERT_TRUE(pane.shows("jump")) << pane.screen();
  pane.key("Escape");
  ASSERT_TRUE(pane.inputConsumed());
  pane.type(kClickOnAnswerA);
  ASSERT_TRUE(pane.shows("Answer: ")) << pane.screen();
  pane.type(kClickOnNext);
  EXPECT_EQ(pane.exitStatus(), 0);
}

TEST_F(TerminalSession, ReadKeyTakesWhatTheTerminalHasWithoutAWait) {
  Pane pane("pending", 80, 25, probe());
  ASSERT_TRUE(pane.shows("probe")) << pane.screen();
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  pane.type("s");
  ASSERT_TRUE(eventually([&] { return pane.stopped(program); }));
  pane.key("Enter");
  ASSERT_EQ(kill(program, SIGCONT), 0);
  EXPECT_TRUE(pane.shows("waiting key 13")) << pane.screen();
  pane.type("q");
  EXPECT_EQ(pane.exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

TEST_F(TerminalSession, RefusesAnUnknownOptionWithTheUsage) {
  Pane pane("usage", 80, 25, quiz() + " --bogus");
  EXPECT_EQ(pane.exitStatus(), 2);
  EXPECT_NE(pane.errors().find("quorvel: unknown option '--bogus'\nusage: quorvel"),
            std::string::npos)
      << pane.errors();
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

struct SoundFileCase {
  const char* name;
  const char* shellLines;  // run in the pane's folder before the game
  const char* file;
  const char* reason;

  friend void PrintTo(const SoundFileCase& example, std::ostream* out) { *out << example.name; }
};

class UnwritableSoundFile : public TerminalSession,
                            public testing::WithParamInterface<SoundFileCase> {};

// Told before the screen is taken, at once, in one line.
TEST_P(UnwritableSoundFile, EndsWithStatus1AndItsReason) {
  const SoundFileCase& example = GetParam();
  Pane pane(std::string("sound-") + example.name, 80, 25, quiz() + " --sound wav:" + example.file,
            "xterm-256color", example.shellLines);
  EXPECT_EQ(pane.exitStatus(), 1);
  EXPECT_EQ(pane.errors(), std::string("quorvel: cannot write the sound file '") + example.file +
                               "': " + example.reason + "\n");
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
  EXPECT_EQ(pane.paneState("#{alternate_on}"), "0");
}

INSTANTIATE_TEST_SUITE_P(Runs, UnwritableSoundFile,
                         testing::Values(SoundFileCase{"unreadPipe", "mkfifo sound.wav\n",
                                                       "sound.wav",
                                                       "it is a pipe that no program reads"},
                                         SoundFileCase{"missingFolder", "", "nowhere/sound.wav",
                                                       "No such file or directory"}),
                         [](const testing::TestParamInfo<SoundFileCase>& example) {
                           return std::string(example.param.name);
                         });

// What the dynamic loader brought into a run, as LD_DEBUG=libs tells it in the files it writes.
std::string loadedLibraries(const fs::path& folder) {
  std::string log;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("ld.")) {
      log += readFile(entry.path());
    }
  }
  return log;
}

struct LoadCase {
  const char* name;
  const char* arguments;
  bool onTerminal;  // in tmux with a mouse, ended with a click on exit; else with no terminal
  bool loadsSdl;
  // Options and variables for env, before the program's own.
  const char* environment = "";

  friend void PrintTo(const LoadCase& run, std::ostream* out) { *out << run.name; }
};

class LoadedLibraries : public TerminalSession, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadedLibraries, TakeSdlOnlyForTheSoundCard) {
  const std::string traced = std::string("env ") + GetParam().environment +
                             " LD_DEBUG=libs LD_DEBUG_OUTPUT=ld SDL_AUDIODRIVER=dummy '" +
                             kProgram + "' " + GetParam().arguments;
  std::string log;
  if (GetParam().onTerminal) {
    Pane pane(std::string("libraries-") + GetParam().name, 80, 25, traced);
    ASSERT_TRUE(pane.shows("Q U O R V E L")) << pane.screen();
    pane.type(kClickOnExit);
    EXPECT_EQ(pane.exitStatus(), 0);
    log = loadedLibraries(pane.folder());
  } else {
    const fs::path folder =
        fs::temp_directory_path() /
        (std::string("quorvel-libraries-") + GetParam().name + "-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Bounded: a run that opened a window where no one sees it would wait for ever.
    EXPECT_EQ(runCommand("cd '" + folder.string() + "' && timeout 20 " + traced +
                         " </dev/null >/dev/null 2>&1")
                  .status,
              0);
    log = loadedLibraries(folder);
    fs::remove_all(folder);
  }
  // The trace is there: the terminal library is always loaded.
  ASSERT_NE(log.find("libtinfo"), std::string::npos) << log;
  EXPECT_EQ(log.find("libSDL2") != std::string::npos, GetParam().loadsSdl && kWindowBuilt) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LoadedLibraries,
    testing::Values(LoadCase{"help", "--help", false, false},
                    LoadCase{"version", "--version", false, false},
                    LoadCase{"noMouse", "", false, false},
                    // With no desktop to answer, "auto" does not try the window to find out.
                    LoadCase{"noDisplay", "--sound none", false, false, kNoDisplay},
                    LoadCase{"deadDisplay", "--sound none", false, false, kDeadDisplay},
                    LoadCase{"deadDisplaySoundCard", "", false, false, kDeadDisplay},
                    LoadCase{"soundNone", "--sound none", true, false},
                    LoadCase{"soundWav", "--sound wav:effects.wav", true, false},
                    LoadCase{"soundAuto", "", true, true}),
    [](const testing::TestParamInfo<LoadCase>& run) { return std::string(run.param.name); });

// The program on a bare pseudo-terminal, for terminals that tmux would stand in front of: every
// byte it writes is kept.
class BarePty {
 public:
  // Runs the shell command in the pty's own folder.
  BarePty(const std::string& term, const std::string& command)
      : folder_(fs::temp_directory_path() / ("quorvel-pty-" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", term.c_str(), 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
      unsetenv("COLORTERM");
      if (chdir(folder_.c_str()) == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }
  ~BarePty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    fs::remove_all(folder_);
  }

  // Reads until the output holds `text` or the program has closed the terminal.
  bool readUntil(const std::string& text) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (output_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          giveUp - std::chrono::steady_clock::now());
      pollfd watched{master_, POLLIN, 0};
      if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
        return false;
      }
      char buffer[4096];
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) {
        return false;
      }
      output_.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
  }
  void send(const std::string& bytes) const {
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int exitStatus() {
    readUntil(std::string(1, '\0'));  // everything up to the end
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return output_; }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

TEST(LinuxConsole, GetsTheVgaPaletteForTheRunAndItsOwnBackAtEveryEnd) {
  BarePty console("linux", quiz());
  ASSERT_TRUE(console.readUntil("Q U O R V E L")) << console.output();
  console.send(kClickOnExit);
  EXPECT_EQ(console.exitStatus(), 0);
  const std::string& bytes = console.output();
  const std::string palette =
      "\x1B]P0000000\x1B]P1aa0000\x1B]P200aa00\x1B]P3aa5500\x1B]P40000aa\x1B]P5aa00aa"
      "\x1B]P600aaaa\x1B]P7aaaaaa\x1B]P8555555\x1B]P9ff5555\x1B]Pa55ff55\x1B]Pbffff55"
      "\x1B]Pc5555ff\x1B]Pdff55ff\x1B]Pe55ffff\x1B]Pfffffff";
  const std::size_t set = bytes.find(palette);
  ASSERT_NE(set, std::string::npos) << testing::PrintToString(bytes);
  EXPECT_LT(set, bytes.find("Q U O R V E L"));
  // Its 8 colours, brightness as bold: black on light grey, then the yellow title.
  EXPECT_NE(bytes.find("\x1B[22;30;47m"), std::string::npos) << testing::PrintToString(bytes);
  const std::size_t yellow = bytes.find("\x1B[1;33m");
  ASSERT_NE(yellow, std::string::npos) << testing::PrintToString(bytes);
  EXPECT_LT(yellow, bytes.find("Q U O R V E L"));
  EXPECT_EQ(bytes.find("38;5;"), std::string::npos);
  // Put back once the mouse is off, and nothing set again after that.
  const std::size_t mouseOff = bytes.rfind("\x1B[?1000l");
  ASSERT_NE(mouseOff, std::string::npos);
  EXPECT_NE(bytes.find("\x1B]R", mouseOff), std::string::npos) << testing::PrintToString(bytes);
  EXPECT_EQ(bytes.find("\x1B]P", mouseOff), std::string::npos);
}

TEST(ProgramEnd, DropsTheMouseReportsStillOnTheirWayToIt) {
  // After the program, whatever it left unread reaches the next reader of the terminal.
  BarePty terminal("xterm-256color", quiz() +
                                         "; echo $? > status.txt; stty raw -echo; "
                                         "timeout --foreground 1 cat > left.txt; true");
  ASSERT_TRUE(terminal.readUntil("Q U O R V E L")) << terminal.output();
  terminal.send("\x1B[<0;74;22M");  // the press on exit ends the game
  ASSERT_TRUE(terminal.readUntil("\x1B[6n")) << testing::PrintToString(terminal.output());
  // The release, sent before the terminal read the mouse modes off, then the cursor's position.
  terminal.send("\x1B[<0;74;22m\x1B[25;1R");
  terminal.exitStatus();
  EXPECT_EQ(readFile(terminal.folder() / "status.txt"), "0\n");
  EXPECT_TRUE(fs::exists(terminal.folder() / "left.txt"));
  EXPECT_EQ(readFile(terminal.folder() / "left.txt"), "");
}

TEST(ProgramInAPipe, SaysThereIsNoMouseDriverAndWhyAndEndsWithZero) {
  // With no desktop there, the window is not offered (the window's tests offer it with one).
  for (const char* environment : {kNoDisplay, kDeadDisplay}) {
    const Output output = runCommand(std::string("timeout 20 env ") + environment + " '" +
                                     kProgram + "' --sound none < /dev/null 2>&1");
    EXPECT_EQ(output.status, 0) << environment;
    EXPECT_EQ(output.text,
              "Mousedriver not installed.\n"
              "quorvel: standard input is not a terminal; run it in a terminal\n")
        << environment;
  }
}

}  // namespace
