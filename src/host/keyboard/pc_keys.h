#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/input.h"

namespace quorvel::host::terminal {

// The PC keyboard's scan code of each printable ASCII character (US layout), and whether Shift
// is held for it. A terminal sends characters, not keys: this gives them the key a PC reports.
struct PrintableKey {
  std::uint8_t scanCode = 0;
  bool shifted = false;
};

inline constexpr std::array<PrintableKey, 95> kPrintableKeys{{
    {57, false},  // space
    {2, true},   {40, true},  {4, true},   {5, true},   {6, true},   {8, true},
    {40, false}, {10, true},  {11, true},  {9, true},   {13, true},  {51, false},
    {12, false}, {52, false}, {53, false},  // ! " # $ % & ' ( ) * + , - . /
    {11, false}, {2, false},  {3, false},  {4, false},  {5, false},  {6, false},
    {7, false},  {8, false},  {9, false},  {10, false},  // 0 to 9
    {39, true},  {39, false}, {51, true},  {13, false}, {52, true},  {53, true},
    {3, true},  // : ; < = > ? @
    {30, true},  {48, true},  {46, true},  {32, true},  {18, true},  {33, true},
    {34, true},  {35, true},  {23, true},  {36, true},  {37, true},  {38, true},
    {50, true},  {49, true},  {24, true},  {25, true},  {16, true},  {19, true},
    {31, true},  {20, true},  {22, true},  {47, true},  {17, true},  {45, true},
    {21, true},  {44, true},                                                       // A to Z
    {26, false}, {43, false}, {27, false}, {7, true},   {12, true},  {41, false},  // [ \ ] ^ _ `
    {30, false}, {48, false}, {46, false}, {32, false}, {18, false}, {33, false},
    {34, false}, {35, false}, {23, false}, {36, false}, {37, false}, {38, false},
    {50, false}, {49, false}, {24, false}, {25, false}, {16, false}, {19, false},
    {31, false}, {20, false}, {22, false}, {47, false}, {17, false}, {45, false},
    {21, false}, {44, false},                           // a to z
    {26, true},  {43, true},  {27, true},  {41, true},  // { | } ~
}};

constexpr std::optional<PrintableKey> printableKeyOf(std::uint8_t character) {
  if (character < ' ' || character > '~') {
    return std::nullopt;
  }
  return kPrintableKeys[static_cast<std::size_t>(character - ' ')];
}

// The keys that a PC reports as character 0 and a scan code. With Alt, Ctrl or Shift held the
// BIOS reports other codes for most of them; the grey keys come with the extended prefix.
enum class ExtendedKey : std::uint8_t {
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
};

struct ExtendedCodes {
  std::uint8_t plain;
  std::uint8_t shifted;
  std::uint8_t ctrl;
  std::uint8_t alt;
  bool grey;
};

inline constexpr std::array<ExtendedCodes, 22> kExtendedCodes{{
    {72, 72, 141, 152, true},    {80, 80, 145, 160, true},  {75, 75, 115, 155, true},
    {77, 77, 116, 157, true},    {71, 71, 119, 151, true},  {79, 79, 117, 159, true},
    {73, 73, 132, 153, true},    {81, 81, 118, 161, true},  {82, 82, 146, 162, true},
    {83, 83, 147, 163, true},    {59, 84, 94, 104, false},  {60, 85, 95, 105, false},
    {61, 86, 96, 106, false},    {62, 87, 97, 107, false},  {63, 88, 98, 108, false},
    {64, 89, 99, 109, false},    {65, 90, 100, 110, false}, {66, 91, 101, 111, false},
    {67, 92, 102, 112, false},   {68, 93, 103, 113, false}, {133, 135, 137, 139, false},
    {134, 136, 138, 140, false},
}};

// The modifiers of an xterm key report, "1 + bits": 1 Shift, 2 Alt, 4 Ctrl, 8 Meta (taken as Alt).
constexpr KeyEvent extendedKeyEvent(ExtendedKey key, int xtermModifiers = 1) {
  const ExtendedCodes& codes = kExtendedCodes[static_cast<std::size_t>(key)];
  const int bits = xtermModifiers > 1 ? xtermModifiers - 1 : 0;
  const bool shiftHeld = (bits & 1) != 0;
  const bool altHeld = (bits & (2 | 8)) != 0;
  const bool ctrlHeld = (bits & 4) != 0;
  std::uint8_t flags = codes.grey ? shift::kExtended : 0;
  flags = static_cast<std::uint8_t>(flags | (shiftHeld ? shift::kShift : 0) |
                                    (altHeld ? shift::kAlt : 0) | (ctrlHeld ? shift::kCtrl : 0));
  const std::uint8_t scan = altHeld     ? codes.alt
                            : ctrlHeld  ? codes.ctrl
                            : shiftHeld ? codes.shifted
                                        : codes.plain;
  return KeyEvent{0, scan, flags};
}

// Keys with fixed meanings to the program.
inline constexpr KeyEvent kEnterKey{13, 28, 0};
inline constexpr KeyEvent kEscapeKey{27, 1, 0};
inline constexpr KeyEvent kBackspaceKey{8, 14, 0};
inline constexpr KeyEvent kTabKey{9, 15, 0};
inline constexpr KeyEvent kBackTabKey{0, 15, shift::kShift};
// Ctrl+Break of the enhanced keyboard, no lock on: what Ctrl+C, Ctrl+\ and SIGINT stand for. The
// console ends the program on it until the quiz has trapped it.
inline constexpr KeyEvent kBreakKey{0, scan::kScrollLock, shift::kCtrl | shift::kExtended};

// Alt with a character key: the BIOS gives character 0 and a code of the key, its own one for
// the digit row.
constexpr std::optional<KeyEvent> altKeyEvent(std::uint8_t character) {
  const std::optional<PrintableKey> key = printableKeyOf(static_cast<std::uint8_t>(
      character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character));
  if (!key) {
    return std::nullopt;
  }
  std::uint8_t scan = key->scanCode;
  // Alt+1 to Alt+0, Alt+- and Alt+= report 120 to 131.
  constexpr std::uint8_t kFirstDigitRowKey = 2;
  constexpr std::uint8_t kLastDigitRowKey = 13;
  constexpr std::uint8_t kAltDigitRowOffset = 118;
  if (scan >= kFirstDigitRowKey && scan <= kLastDigitRowKey) {
    scan = static_cast<std::uint8_t>(scan + kAltDigitRowOffset);
  }
  return KeyEvent{0, scan, shift::kAlt};
}

// Ctrl with a letter or one of @ [ \ ] ^ _ sends control code 0 to 31.
constexpr std::optional<KeyEvent> controlKeyEvent(std::uint8_t code) {
  if (code >= 32) {
    return std::nullopt;
  }
  const auto character = static_cast<std::uint8_t>(code + '@');
  const std::optional<PrintableKey> key = printableKeyOf(
      character >= 'A' && character <= 'Z' ? static_cast<std::uint8_t>(character - 'A' + 'a')
                                           : character);
  return KeyEvent{code, key ? key->scanCode : std::uint8_t{0}, shift::kCtrl};
}

}  // namespace quorvel::host::terminal
