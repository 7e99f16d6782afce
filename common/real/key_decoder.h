#pragma once
// Turns the bytes a terminal sends for keys into the keys a PC keyboard
// would have produced. It is a pure function of the bytes and of the time
// since the last byte arrived, so that every form can be checked as a table
// of byte strings.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/keys.h"

namespace quil {

// Modifier bits as xterm and the kitty protocol encode them (their
// parameter less one). Other bits (Super, Hyper, locks) are ignored.
namespace modifier {
constexpr std::uint8_t kShift = 1;
constexpr std::uint8_t kAlt = 2;
constexpr std::uint8_t kCtrl = 4;
}  // namespace modifier

// The keys a terminal encodes as sequences, before modifiers pick the PC
// scan code.
enum class NamedKey : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Begin,    // the keypad 5 without Num Lock
  BackTab,  // Shift+Tab
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadDecimal,
  KeypadEnter,
  KeypadPlus,
  KeypadMinus,
  KeypadTimes,
  KeypadDivide,
};

constexpr NamedKey functionKey(int number) {
  return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 1);
}

struct KeyBinding {
  NamedKey key = NamedKey::Up;
  std::uint8_t modifiers = 0;
  bool operator==(const KeyBinding&) const = default;
};

// The key a PC program reads for a named key with modifiers: Alt wins over
// Ctrl, Ctrl over Shift, and a combination the keyboard has no scan code
// for gives the plain key.
KeyEvent pcKeyFor(NamedKey key, std::uint8_t modifiers);

// Fixed byte sequences of keys: the built-in common forms and whatever the
// terminal description adds. Forms with parameters (modifiers, the kitty
// protocol) are parsed, not listed.
class KeyTable {
 public:
  // SS3 cursor, function and keypad keys, the Linux console's F1-F5 and
  // rxvt's modified cursor keys.
  static KeyTable builtIn();

  // A later entry for the same sequence replaces the earlier one. Sequences
  // that do not start with ESC or are shorter than two bytes are ignored:
  // they would shadow typed characters.
  void add(std::string_view sequence, KeyBinding binding);

  // Adds the key capabilities of a terminal description (kcuu1, kf1 and so
  // on); lookup returns a capability's string, or nothing when the
  // description lacks it.
  using CapabilityLookup = std::function<std::optional<std::string>(const char* name)>;
  void addCapabilities(const CapabilityLookup& lookup);

  struct Match {
    std::optional<KeyBinding> binding;  // the longest entry bytes start with
    std::size_t length = 0;
    bool longerPossible = false;  // bytes are the start of a longer entry
  };
  Match match(std::string_view bytes) const;

  std::size_t size() const { return sequences_.size(); }

 private:
  std::map<std::string, KeyBinding, std::less<>> sequences_;
  std::size_t longest_ = 0;
};

// Answers to the queries a terminal is sent at start.
struct TerminalReplies {
  // The flags of the kitty keyboard protocol reply, when it came before the
  // device attributes (a terminal that lacks the protocol only answers the
  // attributes).
  std::optional<int> kittyFlags;
  bool deviceAttributes = false;
};

constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};

// The wait that tells a lone Esc from the start of a sequence, from the
// text of QUIL_ESC_DELAY (milliseconds). Missing, zero or garbage gives the
// default: without a wait no sequence could ever be recognised.
std::chrono::milliseconds escapeDelayFrom(const char* text);

class KeyDecoder {
 public:
  struct Options {
    std::chrono::milliseconds escapeDelay = kDefaultEscapeDelay;
    // The terminal's erase character (termios VERASE), read as Backspace;
    // none when negative.
    int eraseCharacter = -1;
  };

  explicit KeyDecoder(KeyTable table = KeyTable::builtIn());
  KeyDecoder(KeyTable table, Options options);

  // Takes bytes as they arrive and decodes every complete key at once, so
  // that replies and modifier events take effect before keys are read.
  void feed(std::string_view bytes);

  // The next key. Bytes that may be the start of a sequence are held back
  // until sinceLastByte reaches the escape delay; then they are read as the
  // keys they are on their own (a lone Esc, Alt+letter).
  std::optional<KeyEvent> next(std::chrono::milliseconds sinceLastByte = {});

  // Whether bytes wait for the rest of a sequence; next() resolves them
  // once the escape delay has passed.
  bool waitingForMore() const { return !buffer_.empty(); }
  // Whether a decoded key is there for next().
  bool keyDecoded() const { return !keys_.empty(); }
  std::chrono::milliseconds escapeDelay() const { return options_.escapeDelay; }

  // Drops every decoded key. Bytes that may still be the start of a
  // sequence in transit are kept unless the escape delay has passed.
  void discardKeys(std::chrono::milliseconds sinceLastByte);

  // Whether a kitty protocol terminal last reported an Alt key down.
  bool altHeld() const { return leftAltHeld_ || rightAltHeld_; }
  const TerminalReplies& replies() const { return replies_; }

  // What a program hands to the one it executes.
  struct Snapshot {
    std::string undecodedBytes;
    std::vector<KeyEvent> decodedKeys;
    bool altHeld = false;
  };
  Snapshot snapshot() const;
  void resume(const Snapshot& snapshot);

 private:
  struct Unit;
  struct ControlSequence;
  void decode(bool timedOut);
  Unit unitAt(std::string_view bytes, bool timedOut);
  Unit escapeUnitAt(std::string_view bytes, bool timedOut);
  Unit sequenceAt(std::string_view bytes, bool timedOut);
  Unit controlSequenceAt(std::string_view bytes, bool timedOut);
  Unit singleShiftAt(std::string_view bytes, bool timedOut);
  Unit plainUnitAt(std::string_view bytes, bool timedOut) const;
  Unit reply(const ControlSequence& sequence);
  Unit legacyKey(const ControlSequence& sequence);
  Unit kittyKey(const ControlSequence& sequence);
  void emit(const Unit& unit);
  void emitCharacter(char32_t character, std::uint8_t modifiers);

  KeyTable table_;
  Options options_;
  std::string buffer_;
  std::deque<KeyEvent> keys_;
  TerminalReplies replies_;
  bool leftAltHeld_ = false;
  bool rightAltHeld_ = false;
};

}  // namespace quil
