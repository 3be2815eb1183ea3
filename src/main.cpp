// quorvel: parses the command line, picks the backends, runs the quiz on the terminal and gives
// the terminal back with the quiz's last screen on it.
#include <pwd.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "host/audio/auto_speaker.h"
#include "host/audio/silent_speaker.h"
#include "host/audio/wav_speaker.h"
#include "host/drive/folder_drive.h"
#include "host/printer/printer_choice.h"
#include "host/run_end.h"
#include "host/sdl_module/module_loader.h"
#include "host/system_clock.h"
#include "host/terminal/terminal_host.h"
#include "quiz/machine.h"

namespace {

using namespace quorvel;

constexpr int kUsageExitStatus = 2;
constexpr int kFailureExitStatus = 1;
constexpr std::string_view kExportedTo = "The questions were written to ";
constexpr std::string_view kPrintedTo = "What was printed was appended to ";
constexpr std::string_view kLpt1File = "lpt1.txt";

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
  return host::audio::openAutoSpeaker(clock, host::sdl_module::installedFactories());
}

int play(const app::Options& options) {
  const host::SystemClock clock;
  // The WAV file is opened before the terminal is taken, so that a failure is told plainly.
  std::unique_ptr<host::Speaker> speaker;
  if (const auto* wav = std::get_if<app::WavFile>(&options.sound)) {
    speaker = host::audio::WavSpeaker::open(wav->path);
    if (!speaker) {
      say(stderr, {"quorvel: cannot write the sound file '", wav->path.string(), "'\n"});
      return kFailureExitStatus;
    }
  }
  host::terminal::TerminalHost terminal(clock, environmentValue);
  if (!speaker) {
    // A run without a mouse ends at once: it opens no sound device, whose library would print
    // its complaints on the terminal.
    speaker = terminal.mousePresent() ? openSpeaker(options.sound, clock)
                                      : std::make_unique<host::audio::SilentSpeaker>(clock);
  }
  // Without a print queue, LPT1 is a file beside the default drive c: folder.
  const std::unique_ptr<host::Printer> printer = host::printer::makePrinter(
      options.printer, host::drive::defaultDriveFolder().parent_path() / kLpt1File);
  host::drive::FolderDrive drive(options.driveC.value_or(host::drive::defaultDriveFolder()));
  quiz::Machine machine(quiz::HostParts{terminal, terminal, clock, *speaker, *printer, drive,
                                        terminal.mousePresent()});
  int status = 0;
  try {
    machine.run();
  } catch (const host::ProgramInterrupted& interrupted) {
    status = interrupted.exitStatus();
  } catch (const std::exception& failure) {
    terminal.abandon();
    say(stderr, {"quorvel: ", failure.what(), "\n"});
    return kFailureExitStatus;
  }
  terminal.finish(machine.currentFrame());
  // "Mousedriver not installed." on standard output says what the PC said; this says why.
  if (const std::optional<std::string>& reason = terminal.noMouseReason()) {
    say(stderr, {"quorvel: ", *reason, "\n"});
  }
  if (const std::optional<std::filesystem::path> exported = machine.exportedFile()) {
    say(stdout, {kExportedTo, exported->string(), "\n"});
  }
  if (const std::optional<std::filesystem::path> printed = printer->fileWritten()) {
    say(stdout, {kPrintedTo, printed->string(), "\n"});
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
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
