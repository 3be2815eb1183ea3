// quorvel: parses the command line, picks the front end and the backends, runs the quiz, and
// gives the terminal back with the quiz's last screen on it.
#include <pwd.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/run_quiz.h"
#include "app/system_clock.h"
#include "host/audio/silent_speaker.h"
#include "host/audio/wav_speaker.h"
#include "host/drive/folder_drive.h"
#include "host/posix/desktop_probe.h"
#include "host/printer/printer_choice.h"
#include "host/sdl/window.h"
#include "host/sdl_loader/auto_speaker.h"
#include "host/sdl_loader/module_loader.h"
#include "host/terminal/stderr_log.h"
#include "host/terminal/terminal_host.h"

namespace {

using namespace quorvel;

constexpr int kUsageExitStatus = 2;
constexpr int kFailureExitStatus = 1;
constexpr std::string_view kExportedTo = "The questions were written to ";
constexpr std::string_view kPrintedTo = "What was printed was appended to ";
constexpr std::string_view kLpt1File = "lpt1.txt";
constexpr std::string_view kCannotWriteSound = "cannot write the sound file '";
constexpr std::string_view kNoSoundReader = "it is a pipe that no program reads";
// For the window's tests: the file that each frame shown is written to.
constexpr const char* kFrameFileVariable = "QUORVEL_WINDOW_FRAME_FILE";

// Through stdio rather than iostreams: the streams' start-up alone would add a sixth to the
// program's memory.
void say(std::FILE* stream, std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) {
    std::fwrite(part.data(), 1, part.size(), stream);
  }
}

std::optional<std::string> environmentValue(const char* name) {
  if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
    return std::string(value);
  }
  // Without HOME, the account's home directory stands in for it.
  if (std::string_view(name) == "HOME") {
    if (const passwd* account = getpwuid(getuid()); account != nullptr) {
      return std::string(account->pw_dir);
    }
  }
  return std::nullopt;
}

std::unique_ptr<host::Speaker> openSpeaker(const app::SoundMode& mode, const host::Clock& clock) {
  if (std::holds_alternative<app::NoSound>(mode)) {
    return std::make_unique<host::audio::SilentSpeaker>(clock);
  }
  return host::sdl_loader::openAutoSpeaker(clock, host::sdl_loader::installedFactories());
}

// The window lives in the SDL module with the sound card, so that a terminal game never maps SDL.
std::unique_ptr<host::sdl::WindowFrontEnd> openModuleWindow(
    const host::sdl::Factories* factories, const host::Clock& clock,
    const host::sdl::WindowSettings& settings) {
  if (!host::sdl_loader::moduleBuilt()) {
    throw std::runtime_error("this build of the program has no window");
  }
  if (factories == nullptr) {
    throw std::runtime_error("the window needs the program's SDL module, which cannot be loaded");
  }
  return std::unique_ptr<host::sdl::WindowFrontEnd>(factories->openWindow(clock, settings));
}

// Runs the quiz on a front end's input and display; `finish` leaves the last screen, `abandon`
// gives the front end back after a failure, before its message is written. `endRequests` (unless
// null) cuts the printer's waits short.
int playOn(const app::Options& options, const host::Clock& clock, host::Speaker& speaker,
           host::EventSource& input, host::Display& display, bool mousePresent,
           host::EndRequests* endRequests, const std::function<void(const host::Frame&)>& finish,
           const std::function<void()>& abandon) {
  // Without a print queue, LPT1 is a file beside the default drive c: folder.
  const std::unique_ptr<host::Printer> printer = host::printer::makePrinter(
      options.printer, host::drive::defaultDriveFolder().parent_path() / kLpt1File, endRequests);
  host::drive::FolderDrive drive(options.driveC.value_or(host::drive::defaultDriveFolder()));
  const app::RunEnd end =
      app::runQuiz(quiz::HostParts{input, display, clock, speaker, *printer, drive, mousePresent});
  if (end.failure) {
    abandon();
    say(stderr, {"quorvel: ", *end.failure, "\n"});
    return kFailureExitStatus;
  }
  finish(end.lastFrame);
  if (end.exportedFile) {
    say(stdout, {kExportedTo, end.exportedFile->string(), "\n"});
  }
  if (const std::optional<std::filesystem::path> printed = printer->fileWritten()) {
    say(stdout, {kPrintedTo, printed->string(), "\n"});
  }
  return end.exitStatus;
}

int play(const app::Options& options) {
  const app::SystemClock clock;
  // The WAV file is opened before the screen is taken, so that a failure is told plainly.
  std::unique_ptr<host::Speaker> speaker;
  if (const auto* wav = std::get_if<app::WavFile>(&options.sound)) {
    std::error_code error;
    speaker = host::audio::WavSpeaker::open(wav->path, error);
    if (!speaker) {
      // ENXIO is how a pipe that nothing reads refuses a writer; the system's text for it speaks
      // of a device.
      std::error_code ignored;
      const std::string reason = error == std::errc::no_such_device_or_address &&
                                         std::filesystem::is_fifo(wav->path, ignored)
                                     ? std::string(kNoSoundReader)
                                     : error.message();
      say(stderr, {"quorvel: ", kCannotWriteSound, wav->path.string(), "': ", reason, "\n"});
      return kFailureExitStatus;
    }
  }
  const bool onTerminal = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
  // Asked only off a terminal, only where the window is not chosen already, and only where there
  // is a window to offer.
  const bool desktop = !onTerminal && options.display != app::DisplayMode::window &&
                       host::sdl_loader::moduleBuilt() &&
                       host::posix::desktopAnswers(environmentValue);
  if (app::chooseFrontEnd(options.display, onTerminal, desktop) == app::FrontEnd::window) {
    host::sdl::WindowSettings settings;
    settings.aspect = options.aspect == app::PixelShape::monitor ? host::sdl::Aspect::monitor
                                                                 : host::sdl::Aspect::square;
    if (const std::optional<std::string> frameFile = environmentValue(kFrameFileVariable)) {
      settings.frameFile = std::filesystem::path(*frameFile);
    }
    // Loaded first, so that why a module cannot be loaded is told on standard error.
    const host::sdl::Factories* module = host::sdl_loader::installedFactories();
    // What the libraries print as the window and the sound card open (Wayland's client without
    // a runtime folder, ALSA without a sound card) goes to the log, as in the terminal. The
    // program's own message after a failure goes to standard error, once the log lets it go.
    std::optional<host::terminal::StderrLog> log(std::in_place,
                                                 host::terminal::logFilePath(environmentValue));
    const std::unique_ptr<host::sdl::WindowFrontEnd> window =
        openModuleWindow(module, clock, settings);
    if (!speaker) {
      speaker = openSpeaker(options.sound, clock);
    }
    // The window needs no giving back, as it closes when the program ends; standard error does.
    return playOn(
        options, clock, *speaker, *window, *window, true, nullptr, [](const host::Frame&) {},
        [&log] { log.reset(); });
  }
  host::terminal::TerminalHost terminal(clock, environmentValue, desktop);
  if (!speaker) {
    // A run without a mouse ends at once: it opens no sound device, whose library would print
    // its complaints on the terminal.
    speaker = terminal.mousePresent() ? openSpeaker(options.sound, clock)
                                      : std::make_unique<host::audio::SilentSpeaker>(clock);
  }
  return playOn(
      options, clock, *speaker, terminal, terminal, terminal.mousePresent(), &terminal,
      [&terminal](const host::Frame& frame) {
        terminal.finish(frame);
        // "Mousedriver not installed." on standard output says what the PC said; this says why.
        if (const std::optional<std::string>& reason = terminal.noMouseReason()) {
          say(stderr, {"quorvel: ", *reason, "\n"});
        }
      },
      [&terminal] { terminal.abandon(); });
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit, or into a pipe whose reader has gone, fails with EFBIG or
  // EPIPE, which every write here handles (the printer and the sound file fail, the game goes
  // on); left at their defaults, these signals would end the game with the terminal raw.
  // Libraries write too: the sound server's client sizes a 64 MiB memory file at start.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  // Only the character set is taken from the locale: numbers keep their C form everywhere.
  std::setlocale(LC_CTYPE, "");
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const app::CommandLine commandLine = app::parseCommandLine(arguments);
  if (const auto* error = std::get_if<app::UsageError>(&commandLine)) {
    say(stderr, {error->message, "\n", app::kUsage});
    return kUsageExitStatus;
  }
  if (std::holds_alternative<app::HelpRequest>(commandLine)) {
    say(stdout, {app::kHelpIntroduction, app::kUsage, app::kHelpClosing});
    return 0;
  }
  if (std::holds_alternative<app::VersionRequest>(commandLine)) {
    say(stdout, {"quorvel ", QUORVEL_VERSION, "\n"});
    return 0;
  }
  try {
    return play(std::get<app::Options>(commandLine));
  } catch (const std::exception& failure) {
    say(stderr, {"quorvel: ", failure.what(), "\n"});
    return kFailureExitStatus;
  }
}
