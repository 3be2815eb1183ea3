#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/input.h"

namespace quorvel::host::terminal {

// The player asked to suspend the program (Ctrl+Z).
struct SuspendRequest {
  friend bool operator==(const SuspendRequest&, const SuspendRequest&) = default;
};

using TerminalInput = std::variant<KeyEvent, MouseEvent, SuspendRequest>;

// How the terminal was set up before the program took it: the encoding of typed characters, and
// the control characters that the player's terminal settings use for interrupt, quit and
// suspend (0 where one is switched off).
struct DecoderSettings {
  bool utf8 = true;
  std::uint8_t interruptCharacter = 0x03;
  std::uint8_t quitCharacter = 0x1C;
  std::uint8_t suspendCharacter = 0x1A;
};

// Turns what a terminal sends into keystrokes as a PC keyboard reports them and into left-button
// mouse reports, byte by byte: xterm's key sequences, SGR (1006) and X10 mouse reports, bracketed
// paste, UTF-8. Other buttons, the wheel and sequences it does not know are swallowed whole.
class InputDecoder {
 public:
  explicit InputDecoder(DecoderSettings settings = {}) : settings_(settings) {}

  void feed(std::string_view bytes, std::vector<TerminalInput>& out);
  // A sequence or character has begun but not ended. A lone Escape looks like that too: it is
  // told apart by time, so the caller waits a short while and then calls timeOut.
  bool incomplete() const { return !pending_.empty() || dropping_; }
  void timeOut(std::vector<TerminalInput>& out);

 private:
  // Each decodes from the front of `in` and returns how many bytes it used, or 0 when `in` ends
  // before the sequence does.
  std::size_t decodeOne(std::string_view in, std::vector<TerminalInput>& out);
  std::size_t decodePasted(std::string_view in, std::vector<TerminalInput>& out);
  std::size_t decodeEscape(std::string_view in, std::vector<TerminalInput>& out);
  std::size_t decodeCsi(std::string_view in, std::vector<TerminalInput>& out);
  std::size_t decodeSs3(std::string_view in, std::vector<TerminalInput>& out);
  std::size_t decodeSgrMouse(std::string_view in, std::vector<TerminalInput>& out);
  std::size_t decodeText(std::string_view in, std::vector<TerminalInput>& out);
  void csiKey(std::string_view parameters, char final, std::vector<TerminalInput>& out);
  // A sequence too long to be a key or a report: its first `length` bytes go now, the rest of
  // its parameter bytes and its final byte as they come.
  std::size_t dropOverlong(std::size_t length);
  std::size_t skipDropped(std::string_view in);
  // Enter, Tab and the characters that both typed and pasted text have. False for other codes.
  bool textByte(std::uint8_t byte, std::vector<TerminalInput>& out);

  DecoderSettings settings_;
  std::string pending_;
  bool pasting_ = false;
  bool dropping_ = false;
  bool afterReturn_ = false;
};

}  // namespace quorvel::host::terminal
