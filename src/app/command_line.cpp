/*
 * Turns the program's arguments into one CommandLine value and picks the front end. A single pass
 * fills an Options that starts at its defaults, so a repeated option overrides its earlier value.
 * The first wrong argument, or a request for help or the version, returns at once and leaves the
 * rest unread. The lookup helpers return nothing for text they don't know, which the pass turns
 * into a UsageError.
 */
#include "app/command_line.h"

#include <optional>

namespace quorvel::app {
namespace {

constexpr std::string_view kQueuePrefix = "lp:";
constexpr std::string_view kWavPrefix = "wav:";

std::string quoted(std::string_view text) {
  std::string quotedText = "'";
  quotedText.append(text).push_back('\'');
  return quotedText;
}

UsageError error(std::string_view message) {
  return UsageError{"quorvel: " + std::string(message)};
}

std::optional<SoundMode> soundModeOf(std::string_view mode) {
  if (mode == "auto") {
    return SoundDevice{};
  }
  if (mode == "none") {
    return NoSound{};
  }
  // The size test refuses a bare "wav:", which names no file; "wav:a.wav" gives the path a.wav.
  if (mode.starts_with(kWavPrefix) && mode.size() > kWavPrefix.size()) {
    return WavFile{std::filesystem::path(mode.substr(kWavPrefix.size()))};
  }
  return std::nullopt;
}

std::optional<DisplayMode> displayModeOf(std::string_view mode) {
  if (mode == "auto") {
    return DisplayMode::automatic;
  }
  if (mode == "terminal") {
    return DisplayMode::terminal;
  }
  if (mode == "window") {
    return DisplayMode::window;
  }
  return std::nullopt;
}

std::optional<PixelShape> pixelShapeOf(std::string_view shape) {
  if (shape == "1:1") {
    return PixelShape::square;
  }
  if (shape == "4:3") {
    return PixelShape::monitor;
  }
  return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  Options options;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (!argument.starts_with("-")) {
      return error("unexpected argument " + quoted(argument));
    }
    // Only the first '=' splits: "--sound=wav:a=b.wav" has the value "wav:a=b.wav". Without one,
    // equals is npos and the name is the whole argument.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    // Stays unset for "--sound", which then takes the next argument, but holds an empty text for
    // "--sound=", which does not.
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    }
    if (name == "-h" || name == "--help" || name == "--version") {
      if (value) {
        return error("option " + quoted(name) + " takes no value");
      }
      if (name == "--version") {
        return VersionRequest{};
      }
      return HelpRequest{};
    }
    // Checked before a value is fetched; the chain below relies on it, as its last branches treat
    // whatever name is left as --sound.
    if (name != "--drive-c" && name != "--printer" && name != "--sound" && name != "--display" &&
        name != "--aspect") {
      return error("unknown option " + quoted(name));
    }
    if (!value) {
      if (at + 1 == arguments.size()) {
        return error("option " + quoted(name) + " needs a value");
      }
      // The next argument is taken whatever it looks like: "--drive-c --help" makes "--help" the
      // folder.
      value = arguments[++at];
    }
    if (value->empty()) {
      return error("option " + quoted(name) + " needs a value");
    }
    if (name == "--drive-c") {
      options.driveC = std::filesystem::path(*value);
    } else if (name == "--printer") {
      // Only a bare "lp:" is refused here; other text is passed on unchecked.
      if (*value == kQueuePrefix) {
        return error("printer " + quoted(*value) + " needs a queue name after the colon");
      }
      options.printer = std::string(*value);
    } else if (name == "--display") {
      const std::optional<DisplayMode> mode = displayModeOf(*value);
      if (!mode) {
        return error("unknown display " + quoted(*value) + " (terminal, window or auto)");
      }
      options.display = *mode;
    } else if (name == "--aspect") {
      const std::optional<PixelShape> shape = pixelShapeOf(*value);
      if (!shape) {
        return error("unknown aspect " + quoted(*value) + " (1:1 or 4:3)");
      }
      options.aspect = *shape;
    } else if (const std::optional<SoundMode> mode = soundModeOf(*value)) {
      options.sound = *mode;
    } else {
      return error("unknown sound mode " + quoted(*value) + " (auto, none or wav:FILE)");
    }
  }
  return options;
}

FrontEnd chooseFrontEnd(DisplayMode mode, bool onTerminal, bool desktopAnswers) {
  switch (mode) {
    case DisplayMode::terminal:
      return FrontEnd::terminal;
    case DisplayMode::window:
      return FrontEnd::window;
    case DisplayMode::automatic:
      break;
  }
  // Reached only for automatic; an explicit mode ignores both flags.
  return !onTerminal && desktopAnswers ? FrontEnd::window : FrontEnd::terminal;
}

}  // namespace quorvel::app
