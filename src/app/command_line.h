#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quorvel::app {

// Every line within 80 columns, the width of the terminal the game needs anyway.
inline constexpr std::string_view kUsage =
    "usage: quorvel [--display MODE] [--aspect SHAPE] [--drive-c DIR]\n"
    "               [--printer TARGET] [--sound MODE] [--help] [--version]\n"
    "--display MODE    \"terminal\", \"window\" (a window of its own, showing the PC's\n"
    "                  text mode in pixels) or \"auto\" (default: the terminal when\n"
    "                  started on one, otherwise the window on a desktop)\n"
    "--aspect SHAPE    the window's pixels: \"1:1\" (default: square) or \"4:3\" (the\n"
    "                  screen stretched to 4:3, as a PC monitor showed it)\n"
    "--drive-c DIR     the folder that stands for drive c: (default:\n"
    "                  $XDG_DATA_HOME/quorvel/c, or ~/.local/share/quorvel/c);\n"
    "                  the export file c:\\temp\\quorvel.txt is DIR/temp/quorvel.txt\n"
    "--printer TARGET  where printer output goes: \"auto\" (default: the default print\n"
    "                  queue where one is set up, else the file lpt1.txt in\n"
    "                  $XDG_DATA_HOME/quorvel or ~/.local/share/quorvel), \"lp\"\n"
    "                  (the default queue, through the lp command), \"lp:QUEUE\" (that\n"
    "                  queue), or a path: a device, or a file the raw bytes are\n"
    "                  appended to\n"
    "--sound MODE      \"auto\" (default: the sound device, silent where there is\n"
    "                  none), \"none\" (silent, the pauses kept), or \"wav:FILE\" (all\n"
    "                  sound written to FILE, a 16-bit PCM mono WAV at 48000 Hz,\n"
    "                  without pauses)\n";

inline constexpr std::string_view kHelpIntroduction =
    "Quorvel: a quiz of trick questions, played with the mouse on an 80x25 colour\n"
    "text screen, in the terminal or in a window of its own.\n"
    "\n";

inline constexpr std::string_view kHelpClosing =
    "-h, --help        show this help and end\n"
    "--version         show the version and end\n"
    "\n"
    "The terminal must be at least 80 columns by 24 rows and report the mouse.\n"
    "While the game runs, messages of the libraries go to\n"
    "$XDG_STATE_HOME/quorvel/quorvel.log (or ~/.local/state/quorvel/quorvel.log).\n"
    "Exit status: 0 when the game ends, 1 when it cannot run, 2 for a wrong\n"
    "command line, 128 plus the number of a signal that ended it.\n"
    "In the window, Alt+Enter or F11 switches full screen on and off, and closing\n"
    "the window ends the game.\n";

inline constexpr std::string_view kDefaultPrinter = "auto";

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

enum class DisplayMode : std::uint8_t { automatic, terminal, window };
enum class FrontEnd : std::uint8_t { terminal, window };
// The window's pixels: square, or stretched to 4:3.
enum class PixelShape : std::uint8_t { square, monitor };

struct Options {
  // Nothing: the default folder.
  std::optional<std::filesystem::path> driveC;
  // "auto", "lp", "lp:QUEUE", or a path, as the printer backend takes it.
  std::string printer{kDefaultPrinter};
  SoundMode sound = SoundDevice{};
  DisplayMode display = DisplayMode::automatic;
  PixelShape aspect = PixelShape::square;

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

// Where the game is shown. "auto" takes the terminal when standard input and output are
// terminals, otherwise the window when a desktop answers (where DISPLAY or WAYLAND_DISPLAY
// points), otherwise the terminal, which then finds no mouse.
FrontEnd chooseFrontEnd(DisplayMode mode, bool onTerminal, bool desktopAnswers);

}  // namespace quorvel::app
