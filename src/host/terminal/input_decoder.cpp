#include "host/terminal/input_decoder.h"

#include <array>
#include <charconv>
#include <optional>

#include "host/keyboard/pc_keys.h"
#include "host/keyboard/usb_keys.h"
#include "host/text/code_page_437.h"
#include "host/text/utf8.h"

namespace quorvel::host::terminal {

using keyboard::kBackspaceKey;
using keyboard::kBreakKey;
using keyboard::kEnterKey;
using keyboard::kEscapeKey;
using keyboard::kTabKey;
using text::codeForCharacter;
namespace usage = keyboard::usage;

namespace {

constexpr char kEscape = '\x1B';
constexpr std::string_view kPasteStart = "200";
constexpr std::string_view kPasteEnd = "\x1B[201~";
// Longer than any report a terminal sends for keys or the mouse: whatever grows past this
// without ending is noise, and is dropped up to its final byte, however the reads split it.
constexpr std::size_t kLongestSequence = 32;

std::uint8_t byteAt(std::string_view in, std::size_t at) {
  return static_cast<std::uint8_t>(in[at]);
}

// The numbers of a CSI sequence's parameters, "1;5" for instance; none when it holds anything
// else (the private markers of replies that are not keys).
std::optional<std::array<int, 3>> numbersOf(std::string_view parameters, std::size_t& count) {
  std::array<int, 3> numbers{};
  count = 0;
  while (!parameters.empty()) {
    if (count == numbers.size()) {
      return std::nullopt;
    }
    const std::size_t end = parameters.find(';');
    const std::string_view field = parameters.substr(0, end);
    int value = 0;
    if (!field.empty()) {
      const auto [ptr, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc{} || ptr != field.data() + field.size()) {
        return std::nullopt;
      }
    }
    numbers[count++] = value;
    parameters = end == std::string_view::npos ? std::string_view{} : parameters.substr(end + 1);
  }
  return numbers;
}

// The keys that xterm and its relatives send as CSI number "~".
std::optional<int> tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return usage::kHome;
    case 2:
      return usage::kInsert;
    case 3:
      return usage::kDelete;
    case 4:
    case 8:
      return usage::kEnd;
    case 5:
      return usage::kPageUp;
    case 6:
      return usage::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return usage::functionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return usage::functionKey(number - 11);
    case 23:
      return usage::functionKey(11);
    case 24:
      return usage::functionKey(12);
    default:
      return std::nullopt;
  }
}

// The keys sent as a letter after CSI or SS3: cursor keys, Home and End, F1 to F4.
std::optional<int> letterKey(char final) {
  switch (final) {
    case 'A':
      return usage::kUp;
    case 'B':
      return usage::kDown;
    case 'C':
      return usage::kRight;
    case 'D':
      return usage::kLeft;
    case 'H':
      return usage::kHome;
    case 'F':
      return usage::kEnd;
    case 'P':
      return usage::functionKey(1);
    case 'Q':
      return usage::functionKey(2);
    case 'R':
      return usage::functionKey(3);
    case 'S':
      return usage::functionKey(4);
    default:
      return std::nullopt;
  }
}

// A mouse report's button byte: the low two bits name the button (3: none, or X10's release),
// 32 marks motion, 64 the wheel, 128 the extra buttons; 4, 8 and 16 are modifiers.
constexpr int kButtonBits = 3;
constexpr int kMotionBit = 32;
constexpr int kWheelOrExtraBits = 64 | 128;
constexpr int kLeftButton = 0;
constexpr int kNoButton = 3;

std::optional<MouseEvent> mouseEventOf(int code, int column, int row, bool sgrRelease, bool x10) {
  if ((code & kWheelOrExtraBits) != 0 || column < 1 || row < 1) {
    return std::nullopt;
  }
  if ((code & kMotionBit) != 0) {
    return MouseEvent{MouseAction::motion, row, column};
  }
  const int button = code & kButtonBits;
  if (x10 && button == kNoButton) {
    // X10 reports do not say which button went up; the host only passes it after a left press.
    return MouseEvent{MouseAction::release, row, column};
  }
  if (button != kLeftButton) {
    return std::nullopt;
  }
  return MouseEvent{sgrRelease ? MouseAction::release : MouseAction::press, row, column};
}

constexpr int kXtermShift = 2;

// The modifiers of an xterm key report, "1 + bits": 1 Shift, 2 Alt, 4 Ctrl, 8 Meta (taken as Alt).
keyboard::HeldKeys heldOf(int xtermModifiers) {
  const int bits = xtermModifiers > 1 ? xtermModifiers - 1 : 0;
  return keyboard::HeldKeys{
      .shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & (2 | 8)) != 0};
}

void pushKey(std::optional<int> usbUsage, int modifiers, std::vector<TerminalInput>& out) {
  if (usbUsage) {
    if (const std::optional<KeyEvent> key = keyboard::keyDown(*usbUsage, heldOf(modifiers))) {
      out.emplace_back(*key);
    }
  }
}

}  // namespace

void InputDecoder::feed(std::string_view bytes, std::vector<TerminalInput>& out) {
  pending_.append(bytes);
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    if (dropping_) {
      at += skipDropped(rest);
      continue;
    }
    const std::size_t used = pasting_ ? decodePasted(rest, out) : decodeOne(rest, out);
    if (used == 0) {
      break;
    }
    at += used;
  }
  pending_.erase(0, at);
}

void InputDecoder::timeOut(std::vector<TerminalInput>& out) {
  // Nothing followed in time: a lone Escape was the key, Escape and one character were Alt and
  // that character; a sequence cut short, or half a character, is dropped.
  if (!pasting_ && !pending_.empty() && pending_[0] == kEscape) {
    if (pending_.size() == 1) {
      out.emplace_back(kEscapeKey);
    } else if (pending_.size() == 2) {
      if (const std::optional<KeyEvent> alt = keyboard::altKeystroke(byteAt(pending_, 1))) {
        out.emplace_back(*alt);
      }
    }
  }
  pending_.clear();
  dropping_ = false;
}

bool InputDecoder::textByte(std::uint8_t byte, std::vector<TerminalInput>& out) {
  // Terminals send Return for Enter; a line feed right after it belongs to the same line end.
  const bool afterReturn = afterReturn_;
  afterReturn_ = byte == '\r';
  if (byte == '\n' && afterReturn) {
    return true;
  }
  if (byte == '\r' || byte == '\n') {
    out.emplace_back(kEnterKey);
  } else if (byte == '\t') {
    out.emplace_back(kTabKey);
  } else if (const std::optional<KeyEvent> key = keyboard::typedKeystroke(byte)) {
    out.emplace_back(*key);
  } else {
    return false;
  }
  return true;
}

std::size_t InputDecoder::decodeOne(std::string_view in, std::vector<TerminalInput>& out) {
  const std::uint8_t byte = byteAt(in, 0);
  if (byte == kEscape) {
    afterReturn_ = false;
    return decodeEscape(in, out);
  }
  if (byte >= 0x80) {
    afterReturn_ = false;
    return decodeText(in, out);
  }
  if (byte != 0 && (byte == settings_.interruptCharacter || byte == settings_.quitCharacter)) {
    afterReturn_ = false;
    out.emplace_back(kBreakKey);
    return 1;
  }
  if (byte != 0 && byte == settings_.suspendCharacter) {
    afterReturn_ = false;
    out.emplace_back(SuspendRequest{});
    return 1;
  }
  if (textByte(byte, out)) {
    return 1;
  }
  // Backspace sends DEL on most terminals and Ctrl+H on some; both mean the PC's Backspace.
  if (byte == 0x7F || byte == 0x08) {
    out.emplace_back(kBackspaceKey);
  } else if (const std::optional<KeyEvent> control = keyboard::controlKeystroke(byte)) {
    out.emplace_back(*control);
  }
  return 1;
}

std::size_t InputDecoder::decodePasted(std::string_view in, std::vector<TerminalInput>& out) {
  // Pasted text is typed text and nothing else: no key sequence, mouse report or interrupt in
  // it takes effect, and control characters other than line ends and tabs are left out.
  if (in.starts_with(kPasteEnd)) {
    pasting_ = false;
    afterReturn_ = false;
    return kPasteEnd.size();
  }
  const std::uint8_t byte = byteAt(in, 0);
  if (byte == kEscape) {
    return kPasteEnd.starts_with(in) ? 0 : 1;
  }
  if (byte >= 0x80) {
    return decodeText(in, out);
  }
  textByte(byte, out);
  return 1;
}

std::size_t InputDecoder::decodeEscape(std::string_view in, std::vector<TerminalInput>& out) {
  if (in.size() < 2) {
    return 0;
  }
  const std::uint8_t next = byteAt(in, 1);
  if (next == '[') {
    return decodeCsi(in, out);
  }
  if (next == 'O') {
    return decodeSs3(in, out);
  }
  // Escape and a character at once: the terminal's way of sending Alt with that character.
  if (const std::optional<KeyEvent> alt = keyboard::altKeystroke(next)) {
    out.emplace_back(*alt);
    return 2;
  }
  out.emplace_back(kEscapeKey);
  return 1;
}

std::size_t InputDecoder::decodeCsi(std::string_view in, std::vector<TerminalInput>& out) {
  if (in.size() < 3) {
    return 0;
  }
  if (in[2] == '<') {
    return decodeSgrMouse(in, out);
  }
  if (in[2] == 'M') {
    // X10 form: button, column and row as single bytes offset by 32.
    constexpr std::size_t kX10Length = 6;
    if (in.size() < kX10Length) {
      return 0;
    }
    if (const std::optional<MouseEvent> mouse =
            mouseEventOf(byteAt(in, 3) - 32, byteAt(in, 4) - 32, byteAt(in, 5) - 32, false, true)) {
      out.emplace_back(*mouse);
    }
    return kX10Length;
  }
  if (in[2] == '[') {
    // The Linux console sends F1 to F5 as CSI [ A to E.
    if (in.size() < 4) {
      return 0;
    }
    if (in[3] >= 'A' && in[3] <= 'E') {
      pushKey(usage::functionKey(1 + in[3] - 'A'), 1, out);
    }
    return 4;
  }
  // Parameter and intermediate bytes, then one final byte.
  for (std::size_t at = 2; at < in.size(); ++at) {
    if (at >= kLongestSequence) {
      return dropOverlong(at);
    }
    const std::uint8_t byte = byteAt(in, at);
    if (byte >= 0x40 && byte <= 0x7E) {
      csiKey(in.substr(2, at - 2), static_cast<char>(byte), out);
      return at + 1;
    }
    if (byte < 0x20 || byte > 0x3F) {
      return at;  // broken off; what follows is read afresh
    }
  }
  return 0;
}

void InputDecoder::csiKey(std::string_view parameters, char final,
                          std::vector<TerminalInput>& out) {
  std::size_t count = 0;
  const std::optional<std::array<int, 3>> numbers = numbersOf(parameters, count);
  if (!numbers) {
    return;
  }
  const int modifiers = count >= 2 ? (*numbers)[1] : 1;
  if (final == '~') {
    if (parameters == kPasteStart) {
      pasting_ = true;
    } else if (count >= 1) {
      pushKey(tildeKey((*numbers)[0]), modifiers, out);
    }
  } else if (final == 'Z') {
    pushKey(usage::kTab, kXtermShift, out);  // Shift+Tab
  } else {
    pushKey(letterKey(final), modifiers, out);
  }
}

std::size_t InputDecoder::decodeSs3(std::string_view in, std::vector<TerminalInput>& out) {
  if (in.size() < 3) {
    return 0;
  }
  // Some terminals put the modifier between SS3 and the letter: ESC O 5 P.
  const bool modified = in[2] >= '1' && in[2] <= '9';
  if (modified && in.size() < 4) {
    return 0;
  }
  const char final = modified ? in[3] : in[2];
  if (final == 'M') {
    out.emplace_back(kEnterKey);  // Enter on the keypad in application mode
  } else {
    pushKey(letterKey(final), modified ? in[2] - '0' : 1, out);
  }
  return modified ? 4 : 3;
}

std::size_t InputDecoder::decodeSgrMouse(std::string_view in, std::vector<TerminalInput>& out) {
  // ESC [ < button ; column ; row, then M for a press or motion and m for a release.
  for (std::size_t at = 3; at < in.size(); ++at) {
    if (at >= kLongestSequence) {
      return dropOverlong(at);
    }
    const char byte = in[at];
    if (byte == 'M' || byte == 'm') {
      std::size_t count = 0;
      const std::optional<std::array<int, 3>> numbers = numbersOf(in.substr(3, at - 3), count);
      if (numbers && count == 3) {
        if (const std::optional<MouseEvent> mouse =
                mouseEventOf((*numbers)[0], (*numbers)[1], (*numbers)[2], byte == 'm', false)) {
          out.emplace_back(*mouse);
        }
      }
      return at + 1;
    }
    if ((byte < '0' || byte > '9') && byte != ';') {
      return at;
    }
  }
  return 0;
}

std::size_t InputDecoder::dropOverlong(std::size_t length) {
  dropping_ = true;
  return length;
}

std::size_t InputDecoder::skipDropped(std::string_view in) {
  for (std::size_t at = 0; at < in.size(); ++at) {
    const std::uint8_t byte = byteAt(in, at);
    if (byte >= 0x40 && byte <= 0x7E) {
      dropping_ = false;
      return at + 1;
    }
    if (byte < 0x20 || byte > 0x3F) {
      dropping_ = false;
      return at;
    }
  }
  return in.size();
}

std::size_t InputDecoder::decodeText(std::string_view in, std::vector<TerminalInput>& out) {
  // Elsewhere the byte is taken as Latin-1, the usual 8-bit locale.
  char32_t character = byteAt(in, 0);
  std::size_t length = 1;
  if (settings_.utf8) {
    const text::Utf8Character read = text::firstCharacter(in);
    if (read.read != text::Utf8Character::Read::whole) {
      // Half a character waits for the rest; what is no character is skipped.
      return read.read == text::Utf8Character::Read::cut ? 0 : read.length;
    }
    character = read.point;
    length = read.length;
  }
  if (const std::optional<std::uint8_t> code = codeForCharacter(character)) {
    out.emplace_back(KeyEvent{*code, 0, 0});
  }
  return length;
}

}  // namespace quorvel::host::terminal
