#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quorvel::app {

inline constexpr std::string_view kUsage =
    "usage: quorvel [--drive-c DIR] [--printer TARGET] [--sound MODE] [--help] [--version]\n"
    "--drive-c DIR     the folder that stands for drive c:; the export file c:\\temp\\quorvel.txt "
    "is DIR/temp/quorvel.txt\n"
    "                  (default: $XDG_DATA_HOME/quorvel/c, or ~/.local/share/quorvel/c)\n"
    "--printer TARGET  where printer output goes: \"lp\" (default: the default print queue, "
    "through the lp command),\n"
    "                  \"lp:QUEUE\" (that queue), or a path: a printer device or a file that "
    "receives the raw bytes, appended\n"
    "--sound MODE      \"auto\" (default: the sound device, silent where there is none), \"none\" "
    "(silent, the pauses kept),\n"
    "                  or \"wav:FILE\" (all sound written to FILE, a 16-bit PCM mono WAV at 48000 "
    "Hz, without pauses)\n";

inline constexpr std::string_view kHelpIntroduction =
    "Quorvel: a quiz of trick questions, played with the mouse on an 80x25 colour text screen.\n"
    "\n";

inline constexpr std::string_view kHelpClosing =
    "-h, --help        show this help and end\n"
    "--version         show the version and end\n"
    "\n"
    "The terminal must be at least 80 columns by 24 rows and report the mouse. While the game\n"
    "runs, messages of the libraries go to $XDG_STATE_HOME/quorvel/quorvel.log (or\n"
    "~/.local/state/quorvel/quorvel.log).\n";

inline constexpr std::string_view kDefaultPrinter = "lp";

// Where the sound goes.
struct SoundDevice {
  friend bool operator==(const SoundDevice&, const SoundDevice&) = default;
};
struct NoSound {
  friend bool operator==(const NoSound&, const NoSound&) = default;
};
struct WavFile {
  std::filesystem::path path;
  friend bool operator==(const WavFile&, const WavFile&) = default;
};
using SoundMode = std::variant<SoundDevice, NoSound, WavFile>;

struct Options {
  // Nothing: the default folder.
  std::optional<std::filesystem::path> driveC;
  // "lp", "lp:QUEUE", or a path, as the printer backend takes it.
  std::string printer{kDefaultPrinter};
  SoundMode sound = SoundDevice{};

  friend bool operator==(const Options&, const Options&) = default;
};

struct HelpRequest {
  friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};
struct VersionRequest {
  friend bool operator==(const VersionRequest&, const VersionRequest&) = default;
};
// A one-line message for a command line that cannot be run.
struct UsageError {
  std::string message;
  friend bool operator==(const UsageError&, const UsageError&) = default;
};

using CommandLine = std::variant<Options, HelpRequest, VersionRequest, UsageError>;

// The arguments after the program's name. Options may also be written --option=value.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace quorvel::app
