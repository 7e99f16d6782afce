#pragma once
// Keys as the programs read them: a code page 437 character, or a cursor
// or function key named by its scan code.

#include <cstdint>
#include <string>

#include "common/text.h"

namespace quil::key {

constexpr char kEsc = 27;
constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr char kTab = 9;

// Scan codes of the extended keys.
enum Scan : std::uint8_t {
  kAltEsc = 1,
  kShiftTab = 15,
  kCapsLock = 58,  // never read by a program: it turns the lock
  kF1 = 59,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,  // 59-68
  kHome = 71,
  kUp = 72,
  kPageUp = 73,
  kKeypadMinus = 74,
  kLeft = 75,
  kKeypad5 = 76,
  kRight = 77,
  kKeypadPlus = 78,
  kEnd = 79,
  kDown = 80,
  kPageDown = 81,
  kInsert = 82,
  kDelete = 83,
  kShiftF1 = 84,  // 84-93
  kCtrlF1 = 94,   // 94-103
  kAltF1 = 104,   // 104-113
  kCtrlLeft = 115,
  kCtrlRight = 116,
  kCtrlEnd = 117,
  kCtrlPageDown = 118,
  kCtrlHome = 119,
  kCtrlPageUp = 132,
  kF11 = 133,
  kF12 = 134,
  kShiftF11 = 135,
  kShiftF12 = 136,
  kCtrlF11 = 137,
  kCtrlF12 = 138,
  kAltF11 = 139,
  kAltF12 = 140,
};

// Scan code of Alt and a letter (Alt+A is 30), as the keyboard reports it.
std::uint8_t altLetterScan(char letter);

}  // namespace quil::key

namespace quil {

// One key as the terminal layer decoded it, before the lock states apply.
struct KeyEvent {
  enum class Kind : std::uint8_t {
    Character,  // a code page 437 character (control codes included)
    Extended,   // a cursor or function key: code is its scan code
    Keypad,     // a numeric keypad key: code is '0'-'9' or '.', read
                // through Num Lock
    Refused,    // typed text the code page cannot show
  };
  Kind kind = Kind::Character;
  std::uint8_t code = 0;

  static KeyEvent character(std::uint8_t c) { return {Kind::Character, c}; }
  static KeyEvent extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
  static KeyEvent keypad(std::uint8_t c) { return {Kind::Keypad, c}; }
  static KeyEvent refused() { return {Kind::Refused, 0}; }
  // The Caps Lock key itself, where the terminal reports it: the keyboard
  // turns its lock and hands the program no key.
  static KeyEvent capsLockKey() { return {Kind::Extended, key::kCapsLock}; }
  bool operator==(const KeyEvent&) const = default;
};

}  // namespace quil

namespace quil {

// A key after the lock states, as a screen reads it: nothing (a poll that
// found no key), a typed character, or an extended key with its scan code.
class Key {
 public:
  constexpr Key() = default;
  static constexpr Key typed(char c) { return Key(Kind::Character, static_cast<std::uint8_t>(c)); }
  static constexpr Key extended(std::uint8_t scan) { return Key(Kind::Extended, scan); }

  constexpr explicit operator bool() const { return kind_ != Kind::None; }
  constexpr bool isCharacter() const { return kind_ == Kind::Character; }
  constexpr bool isExtended() const { return kind_ == Kind::Extended; }

  // The character typed; 0 for a cursor or function key, as a program that
  // waits for one character reads it.
  constexpr char character() const { return kind_ == Kind::Character ? static_cast<char>(code_) : '\0'; }
  constexpr std::uint8_t scan() const { return kind_ == Kind::Extended ? code_ : 0; }

  // A character that is no control code, the kind a typed entry takes.
  constexpr bool isPrintable() const { return kind_ == Kind::Character && code_ >= 32; }
  constexpr bool is(char c) const { return kind_ == Kind::Character && static_cast<char>(code_) == c; }
  constexpr bool is(key::Scan s) const { return kind_ == Kind::Extended && code_ == s; }
  // A letter in either case, as the menus take their letters.
  constexpr bool isLetter(char upper) const {
    return kind_ == Kind::Character && sameIgnoringCase(static_cast<char>(code_), upper);
  }

  // The key as the shared block keeps a menu choice: empty, one character,
  // or the character 0 followed by the scan code.
  std::string text() const {
    if (kind_ == Kind::None) return {};
    if (kind_ == Kind::Character) return std::string(1, static_cast<char>(code_));
    return std::string{'\0', static_cast<char>(code_)};
  }

  constexpr bool operator==(const Key&) const = default;

 private:
  enum class Kind : std::uint8_t { None, Character, Extended };
  constexpr Key(Kind kind, std::uint8_t code) : kind_(kind), code_(code) {}
  Kind kind_ = Kind::None;
  std::uint8_t code_ = 0;
};

}  // namespace quil
