#include "common/real/key_decoder.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

#include "common/cp437.h"
#include "common/transliteration.h"

namespace quil {
namespace {

constexpr char kEsc = '\x1b';
const std::string kCsi = "\x1b[";
const std::string kSs3 = "\x1bO";

// A control sequence longer than this is garbage, not a key or a reply;
// giving up on it keeps the buffer from growing without end.
constexpr std::size_t kLongestControlSequence = 4096;

// Event types of the kitty protocol.
constexpr int kPress = 1;
constexpr int kRelease = 3;
// The modifier bit of the kitty protocol that says Caps Lock is on.
constexpr int kKittyCapsLockOn = 64;

// Key codes of the kitty protocol in Unicode's private use area.
constexpr int kKittyCapsLock = 57358;
constexpr int kKittyLeftShift = 57441;
constexpr int kKittyLeftAlt = 57443;
constexpr int kKittyRightAlt = 57449;
constexpr int kKittyLastModifier = 57454;  // ISO level 5 shift
constexpr int kKittyKeypad0 = 57399;
constexpr int kPrivateUseFirst = 57344;
constexpr int kPrivateUseLast = 63743;

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether a decoded sequence is a character in the one form UTF-8 allows:
// an overlong form would slip a slash or a control code past anything that
// looks at the bytes, and surrogates and values beyond U+10FFFF are no
// characters at all.
bool shortestForm(const Utf8Step& step) {
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const char32_t c = step.character;
  if (step.used >= std::size(kShortest) || c < kShortest[step.used]) return false;
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The key of a final byte in CSI 1;<m>X and SS3 X forms.
std::optional<NamedKey> keyOfFinal(char final) {
  switch (final) {
    case 'A':
      return NamedKey::Up;
    case 'B':
      return NamedKey::Down;
    case 'C':
      return NamedKey::Right;
    case 'D':
      return NamedKey::Left;
    case 'H':
      return NamedKey::Home;
    case 'F':
      return NamedKey::End;
    case 'E':
      return NamedKey::Begin;
    case 'P':
      return NamedKey::F1;
    case 'Q':
      return NamedKey::F2;
    case 'R':
      return NamedKey::F3;
    case 'S':
      return NamedKey::F4;
    case 'Z':
      return NamedKey::BackTab;
    default:
      return std::nullopt;
  }
}

// The key of the number in CSI <n>~ forms (vt220, rxvt, xterm, kitty).
std::optional<NamedKey> keyOfTildeNumber(int number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::Home;
    case 2:
      return NamedKey::Insert;
    case 3:
      return NamedKey::Delete;
    case 4:
    case 8:
      return NamedKey::End;
    case 5:
      return NamedKey::PageUp;
    case 6:
      return NamedKey::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKey(number - 11);
    case 23:
    case 24:
      return functionKey(number - 12);
    default:
      return std::nullopt;
  }
}

// Keypad keys of the kitty protocol. With Num Lock off it reports the
// cursor meaning of a key; the keyboard layer applies its own Num Lock, so
// both meanings give the same keypad key.
std::optional<NamedKey> kittyKeypadKey(int code) {
  if (code >= kKittyKeypad0 && code <= kKittyKeypad0 + 9)
    return static_cast<NamedKey>(static_cast<int>(NamedKey::Keypad0) + code - kKittyKeypad0);
  switch (code) {
    case 57409:
      return NamedKey::KeypadDecimal;
    case 57410:
      return NamedKey::KeypadDivide;
    case 57411:
      return NamedKey::KeypadTimes;
    case 57412:
      return NamedKey::KeypadMinus;
    case 57413:
      return NamedKey::KeypadPlus;
    case 57414:
      return NamedKey::KeypadEnter;
    case 57417:
      return NamedKey::Keypad4;  // left
    case 57418:
      return NamedKey::Keypad6;  // right
    case 57419:
      return NamedKey::Keypad8;  // up
    case 57420:
      return NamedKey::Keypad2;  // down
    case 57421:
      return NamedKey::Keypad9;  // page up
    case 57422:
      return NamedKey::Keypad3;  // page down
    case 57423:
      return NamedKey::Keypad7;  // home
    case 57424:
      return NamedKey::Keypad1;  // end
    case 57425:
      return NamedKey::Keypad0;  // insert
    case 57426:
      return NamedKey::KeypadDecimal;  // delete
    case 57427:
      return NamedKey::Keypad5;  // begin
    default:
      return std::nullopt;
  }
}

std::optional<char32_t> kittyKeypadCharacter(int code) {
  switch (code) {
    case 57415:
      return U'=';
    case 57416:
      return U',';
    default:
      return std::nullopt;
  }
}

// A function key 1-12 with the scan codes of F1-F10 starting at base10
// and those of F11-F12 at base12.
std::uint8_t functionScan(int number, int base10, int base12) {
  return static_cast<std::uint8_t>(number <= 10 ? base10 + number - 1 : base12 + number - 11);
}

}  // namespace

KeyEvent pcKeyFor(NamedKey key, std::uint8_t modifiers) {
  const bool alt = modifiers & modifier::kAlt;
  const bool ctrl = modifiers & modifier::kCtrl;
  const bool shift = modifiers & modifier::kShift;
  const auto scan = [](int code) { return KeyEvent::extended(static_cast<std::uint8_t>(code)); };
  if (key >= NamedKey::F1 && key <= NamedKey::F12) {
    const int number = static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1;
    if (alt) return scan(functionScan(number, key::kAltF1, key::kAltF11));
    if (ctrl) return scan(functionScan(number, key::kCtrlF1, key::kCtrlF11));
    if (shift) return scan(functionScan(number, key::kShiftF1, key::kShiftF11));
    return scan(functionScan(number, key::kF1, key::kF11));
  }
  if (key >= NamedKey::Keypad0 && key <= NamedKey::Keypad9)
    return KeyEvent::keypad(
        static_cast<std::uint8_t>('0' + static_cast<int>(key) - static_cast<int>(NamedKey::Keypad0)));
  switch (key) {
    case NamedKey::Up:
      return scan(key::kUp);
    case NamedKey::Down:
      return scan(key::kDown);
    case NamedKey::Left:
      return scan(ctrl ? key::kCtrlLeft : key::kLeft);
    case NamedKey::Right:
      return scan(ctrl ? key::kCtrlRight : key::kRight);
    case NamedKey::Home:
      return scan(ctrl ? key::kCtrlHome : key::kHome);
    case NamedKey::End:
      return scan(ctrl ? key::kCtrlEnd : key::kEnd);
    case NamedKey::PageUp:
      return scan(ctrl ? key::kCtrlPageUp : key::kPageUp);
    case NamedKey::PageDown:
      return scan(ctrl ? key::kCtrlPageDown : key::kPageDown);
    case NamedKey::Insert:
      return scan(key::kInsert);
    case NamedKey::Delete:
      return scan(key::kDelete);
    case NamedKey::Begin:
      return KeyEvent::keypad('5');
    case NamedKey::BackTab:
      return scan(15);  // the keyboard's Shift+Tab
    case NamedKey::KeypadDecimal:
      return KeyEvent::keypad('.');
    case NamedKey::KeypadEnter:
      return KeyEvent::character(key::kEnter);
    case NamedKey::KeypadPlus:
      return KeyEvent::character('+');
    case NamedKey::KeypadMinus:
      return KeyEvent::character('-');
    case NamedKey::KeypadTimes:
      return KeyEvent::character('*');
    case NamedKey::KeypadDivide:
      return KeyEvent::character('/');
    default:
      return scan(key::kUp);  // unreachable: every key is handled above
  }
}

// ---------------------------------------------------------------- KeyTable

KeyTable KeyTable::builtIn() {
  KeyTable table;
  for (const char final : std::string_view("ABCDHFEPQRS")) table.add(kSs3 + final, {*keyOfFinal(final)});
  // Application keypad: SS3 p-y are the digits.
  for (int digit = 0; digit <= 9; ++digit)
    table.add(kSs3 + static_cast<char>('p' + digit),
              {static_cast<NamedKey>(static_cast<int>(NamedKey::Keypad0) + digit)});
  table.add(kSs3 + 'n', {NamedKey::KeypadDecimal});
  table.add(kSs3 + 'M', {NamedKey::KeypadEnter});
  table.add(kSs3 + 'k', {NamedKey::KeypadPlus});
  table.add(kSs3 + 'm', {NamedKey::KeypadMinus});
  table.add(kSs3 + 'j', {NamedKey::KeypadTimes});
  table.add(kSs3 + 'o', {NamedKey::KeypadDivide});
  // The Linux console's F1-F5.
  for (int number = 1; number <= 5; ++number)
    table.add(kCsi + '[' + static_cast<char>('A' + number - 1), {functionKey(number)});
  // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
  constexpr std::array<NamedKey, 4> kArrows = {NamedKey::Up, NamedKey::Down, NamedKey::Right, NamedKey::Left};
  for (int i = 0; i < 4; ++i) {
    table.add(kCsi + static_cast<char>('a' + i), {kArrows[i], modifier::kShift});
    table.add(kSs3 + static_cast<char>('a' + i), {kArrows[i], modifier::kCtrl});
  }
  return table;
}

void KeyTable::add(std::string_view sequence, KeyBinding binding) {
  if (sequence.size() < 2 || sequence[0] != kEsc) return;
  sequences_.insert_or_assign(std::string(sequence), binding);
  longest_ = std::max(longest_, sequence.size());
}

void KeyTable::addCapabilities(const CapabilityLookup& lookup) {
  const auto addCapability = [&](const std::string& name, KeyBinding binding) {
    if (const auto sequence = lookup(name.c_str())) add(*sequence, binding);
  };
  const std::pair<const char*, NamedKey> kNamed[] = {
      {"kcuu1", NamedKey::Up},     {"kcud1", NamedKey::Down},   {"kcub1", NamedKey::Left},
      {"kcuf1", NamedKey::Right},  {"khome", NamedKey::Home},   {"kend", NamedKey::End},
      {"kpp", NamedKey::PageUp},   {"knp", NamedKey::PageDown}, {"kich1", NamedKey::Insert},
      {"kdch1", NamedKey::Delete}, {"kcbt", NamedKey::BackTab}, {"kb2", NamedKey::Begin},
  };
  for (const auto& [name, key] : kNamed) addCapability(name, {key});
  // kf13 and up are the function keys again with Shift, Ctrl, Ctrl+Shift
  // and Alt, twelve at a time; Ctrl+Shift (kf37-kf48) reads as Ctrl.
  const std::pair<int, std::uint8_t> kBanks[] = {
      {1, 0},
      {13, modifier::kShift},
      {25, modifier::kCtrl},
      {37, modifier::kCtrl | modifier::kShift},
      {49, modifier::kAlt},
  };
  for (const auto& [first, modifiers] : kBanks)
    for (int number = 1; number <= 12; ++number)
      addCapability("kf" + std::to_string(first + number - 1), {functionKey(number), modifiers});
}

KeyTable::Match KeyTable::match(std::string_view bytes) const {
  Match match;
  // A longer entry that starts with bytes is the first one above bytes, if
  // there is one.
  const auto after = sequences_.upper_bound(bytes);
  if (after != sequences_.end() && after->first.size() > bytes.size() &&
      std::string_view(after->first).starts_with(bytes))
    match.longerPossible = true;
  for (std::size_t length = std::min(bytes.size(), longest_); length >= 2; --length) {
    const auto found = sequences_.find(bytes.substr(0, length));
    if (found != sequences_.end()) {
      match.binding = found->second;
      match.length = length;
      break;
    }
  }
  return match;
}

std::chrono::milliseconds escapeDelayFrom(const char* text) {
  if (text == nullptr) return kDefaultEscapeDelay;
  const std::string_view view(text);
  int value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size() || value <= 0 || value > 10'000)
    return kDefaultEscapeDelay;
  return std::chrono::milliseconds(value);
}

// -------------------------------------------------------------- KeyDecoder

// ESC [ ... split up as ECMA-48 lays it out.
struct KeyDecoder::ControlSequence {
  enum class Scan { Complete, Incomplete, Broken };

  char marker = 0;                                 // private parameter marker: ? > < =
  std::vector<std::vector<int>> parameters{{-1}};  // -1 where a value is left out
  char final = 0;
  std::size_t length = 0;

  int parameter(std::size_t index, std::size_t sub = 0, int fallback = -1) const {
    if (index >= parameters.size() || sub >= parameters[index].size()) return fallback;
    const int value = parameters[index][sub];
    return value < 0 ? fallback : value;
  }
  std::uint8_t modifiers() const {
    const int value = parameter(1, 0, 1);
    return static_cast<std::uint8_t>(value < 1 ? 0 : (value - 1) & 7);
  }
  bool released() const { return parameter(1, 1, 1) == kRelease; }
  bool pressed() const { return parameter(1, 1, 1) == kPress; }
  bool capsLockOn() const {
    const int value = parameter(1, 0, 1);
    return value >= 1 && ((value - 1) & kKittyCapsLockOn) != 0;
  }

  Scan scan(std::string_view bytes);
};

// rxvt ends its Shift forms with '$', an intermediate byte to ECMA-48;
// without a private marker it is taken as the end, so that the next key is
// not swallowed.
KeyDecoder::ControlSequence::Scan KeyDecoder::ControlSequence::scan(std::string_view bytes) {
  std::size_t at = 2;
  if (at < bytes.size() && std::string_view("<=>?").find(bytes[at]) != std::string_view::npos)
    marker = bytes[at++];
  bool intermediates = false;
  for (; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= '0' && byte <= '9' && !intermediates) {
      int& value = parameters.back().back();
      if (value < 0) value = 0;
      if (value < 10'000'000) value = value * 10 + (byte - '0');
    } else if (byte == ':' && !intermediates) {
      parameters.back().push_back(-1);
    } else if (byte == ';' && !intermediates) {
      parameters.push_back({-1});
    } else if (byte == '$' && marker == 0 && !intermediates) {
      final = '$';
      length = at + 1;
      return Scan::Complete;
    } else if (byte >= 0x20 && byte <= 0x2F) {
      intermediates = true;
    } else if (byte >= 0x40 && byte <= 0x7E) {
      final = static_cast<char>(byte);
      length = at + 1;
      return Scan::Complete;
    } else if (byte < 0x30 || byte > 0x3F) {
      length = at;  // a control byte cuts it short
      return Scan::Broken;
    }
  }
  if (bytes.size() > kLongestControlSequence) {
    length = bytes.size();
    return Scan::Broken;
  }
  return Scan::Incomplete;
}

// What the bytes at the front of the buffer turned out to be.
struct KeyDecoder::Unit {
  enum class Status : std::uint8_t { NeedMore, NotSequence, Complete };
  enum class Kind : std::uint8_t { Nothing, Named, Text, Refused, CapsLock };

  Status status = Status::NeedMore;
  std::size_t length = 0;
  Kind kind = Kind::Nothing;
  NamedKey named = NamedKey::Up;
  std::u32string text;
  std::uint8_t modifiers = 0;

  static Unit needMore() { return {}; }
  static Unit notSequence() { return make(Status::NotSequence, 0, Kind::Nothing); }
  static Unit swallowed(std::size_t length) { return make(Status::Complete, length, Kind::Nothing); }
  static Unit refused(std::size_t length) { return make(Status::Complete, length, Kind::Refused); }
  static Unit capsLock() { return make(Status::Complete, 0, Kind::CapsLock); }
  static Unit key(std::size_t length, KeyBinding binding) {
    Unit unit = make(Status::Complete, length, Kind::Named);
    unit.named = binding.key;
    unit.modifiers = binding.modifiers;
    return unit;
  }
  static Unit characters(std::size_t length, std::u32string text, std::uint8_t modifiers = 0) {
    Unit unit = make(Status::Complete, length, Kind::Text);
    unit.text = std::move(text);
    unit.modifiers = modifiers;
    return unit;
  }
  static Unit character(std::size_t length, char32_t c, std::uint8_t modifiers = 0) {
    return characters(length, std::u32string(1, c), modifiers);
  }

 private:
  static Unit make(Status status, std::size_t length, Kind kind) {
    Unit unit;
    unit.status = status;
    unit.length = length;
    unit.kind = kind;
    return unit;
  }
};

KeyDecoder::KeyDecoder(KeyTable table) : KeyDecoder(std::move(table), Options{}) {}

KeyDecoder::KeyDecoder(KeyTable table, Options options) : table_(std::move(table)), options_(options) {
  if (options_.escapeDelay <= std::chrono::milliseconds::zero()) options_.escapeDelay = kDefaultEscapeDelay;
}

void KeyDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
  decode(false);
}

std::optional<KeyEvent> KeyDecoder::next(std::chrono::milliseconds sinceLastByte) {
  if (keys_.empty() && !buffer_.empty() && sinceLastByte >= options_.escapeDelay) decode(true);
  if (keys_.empty()) return std::nullopt;
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::discardKeys(std::chrono::milliseconds sinceLastByte) {
  if (sinceLastByte >= options_.escapeDelay) decode(true);
  keys_.clear();
}

KeyDecoder::Snapshot KeyDecoder::snapshot() const {
  return {buffer_, std::vector<KeyEvent>(keys_.begin(), keys_.end()), altHeld()};
}

void KeyDecoder::resume(const Snapshot& snapshot) {
  buffer_ = snapshot.undecodedBytes;
  keys_.assign(snapshot.decodedKeys.begin(), snapshot.decodedKeys.end());
  leftAltHeld_ = snapshot.altHeld;
  rightAltHeld_ = false;
  decode(false);
}

void KeyDecoder::decode(bool timedOut) {
  // Erased once at the end: a large paste must not be moved for each key.
  std::size_t used = 0;
  while (used < buffer_.size()) {
    const Unit unit = unitAt(std::string_view(buffer_).substr(used), timedOut);
    if (unit.status != Unit::Status::Complete) break;
    emit(unit);
    used += std::max<std::size_t>(unit.length, 1);
  }
  buffer_.erase(0, std::min(used, buffer_.size()));
}

KeyDecoder::Unit KeyDecoder::unitAt(std::string_view bytes, bool timedOut) {
  if (bytes[0] == kEsc) return escapeUnitAt(bytes, timedOut);
  return plainUnitAt(bytes, timedOut);
}

KeyDecoder::Unit KeyDecoder::escapeUnitAt(std::string_view bytes, bool timedOut) {
  if (bytes.size() == 1) return timedOut ? Unit::character(1, key::kEsc) : Unit::needMore();
  if (bytes[1] == kEsc) {
    // ESC before a key's sequence is that key with Alt; ESC ESC on its own
    // is Alt+Esc.
    if (bytes.size() == 2) return timedOut ? Unit::character(2, key::kEsc, modifier::kAlt) : Unit::needMore();
    Unit inner = sequenceAt(bytes.substr(1), timedOut);
    if (inner.status == Unit::Status::NeedMore) return inner;
    if (inner.status == Unit::Status::NotSequence) return Unit::character(2, key::kEsc, modifier::kAlt);
    inner.length += 1;
    inner.modifiers |= modifier::kAlt;
    return inner;
  }
  Unit sequence = sequenceAt(bytes, timedOut);
  if (sequence.status != Unit::Status::NotSequence) return sequence;
  const auto following = static_cast<unsigned char>(bytes[1]);
  if (isAsciiLetter(following)) return Unit::character(2, following, modifier::kAlt);
  // The keyboard has no Alt form of this key: Esc, then the key itself.
  return Unit::character(1, key::kEsc);
}

KeyDecoder::Unit KeyDecoder::sequenceAt(std::string_view bytes, bool timedOut) {
  const KeyTable::Match match = table_.match(bytes);
  if (match.longerPossible && !timedOut) return Unit::needMore();
  if (match.binding) return Unit::key(match.length, *match.binding);
  if (bytes[1] == '[') return controlSequenceAt(bytes, timedOut);
  if (bytes[1] == 'O') return singleShiftAt(bytes, timedOut);
  return Unit::notSequence();
}

KeyDecoder::Unit KeyDecoder::controlSequenceAt(std::string_view bytes, bool timedOut) {
  ControlSequence sequence;
  switch (sequence.scan(bytes)) {
    case ControlSequence::Scan::Incomplete:
      if (!timedOut) return Unit::needMore();
      // ESC [ on its own was typed; a longer start is a broken sequence.
      return bytes.size() == 2 ? Unit::notSequence() : Unit::swallowed(bytes.size());
    case ControlSequence::Scan::Broken:
      return Unit::swallowed(sequence.length);
    case ControlSequence::Scan::Complete:
      break;
  }
  Unit unit = sequence.marker == '?'  ? reply(sequence)
              : sequence.marker != 0  ? Unit::swallowed(0)
              : sequence.final == 'u' ? kittyKey(sequence)
                                      : legacyKey(sequence);
  unit.length = sequence.length;
  return unit;
}

KeyDecoder::Unit KeyDecoder::reply(const ControlSequence& sequence) {
  if (sequence.final == 'u' && !replies_.deviceAttributes) replies_.kittyFlags = sequence.parameter(0, 0, 0);
  if (sequence.final == 'c') replies_.deviceAttributes = true;
  return Unit::swallowed(0);
}

// CSI 1;<m>X, CSI <n>;<m>~ and their rxvt and modifyOtherKeys cousins.
KeyDecoder::Unit KeyDecoder::legacyKey(const ControlSequence& sequence) {
  if (sequence.released()) return Unit::swallowed(0);
  std::uint8_t modifiers = sequence.modifiers();
  if (sequence.parameters.size() >= 2 && !(modifiers & modifier::kAlt)) leftAltHeld_ = rightAltHeld_ = false;

  if (const auto key = keyOfFinal(sequence.final)) {
    if (sequence.parameter(0) > 1) return Unit::swallowed(0);  // a report, not a key
    return Unit::key(0, {*key, modifiers});
  }
  // rxvt marks modified keys by the final byte instead of a parameter.
  switch (sequence.final) {
    case '~':
      break;
    case '^':
      modifiers |= modifier::kCtrl;
      break;
    case '$':
      modifiers |= modifier::kShift;
      break;
    case '@':
      modifiers |= modifier::kCtrl | modifier::kShift;
      break;
    default:
      return Unit::swallowed(0);
  }
  const int number = sequence.parameter(0);
  if (number == 27 && sequence.parameters.size() >= 3) {
    // xterm's modifyOtherKeys: CSI 27;<m>;<code>~
    const int code = sequence.parameter(2);
    if (code <= 0) return Unit::swallowed(0);
    return Unit::character(0, static_cast<char32_t>(code), modifiers);
  }
  if (const auto key = keyOfTildeNumber(number)) return Unit::key(0, {*key, modifiers});
  return Unit::swallowed(0);  // bracketed paste marks and the like
}

KeyDecoder::Unit KeyDecoder::singleShiftAt(std::string_view bytes, bool timedOut) {
  if (bytes.size() == 2) return timedOut ? Unit::notSequence() : Unit::needMore();
  // Old xterms put a modifier parameter between SS3 and the final byte.
  std::size_t at = 2;
  int modifierParameter = 0;
  while (at < bytes.size() && at < 8 && std::isdigit(static_cast<unsigned char>(bytes[at])))
    modifierParameter = modifierParameter * 10 + (bytes[at++] - '0');
  if (at == bytes.size()) return timedOut ? Unit::swallowed(at) : Unit::needMore();
  const auto final = static_cast<unsigned char>(bytes[at]);
  if (final < 0x40 || final > 0x7E) return Unit::notSequence();
  if (at == 2) return Unit::swallowed(3);  // an SS3 key no table knows
  const KeyTable::Match match = table_.match(kSs3 + static_cast<char>(final));
  if (!match.binding || match.length != 3) return Unit::swallowed(at + 1);
  KeyBinding binding = *match.binding;
  if (modifierParameter > 1) binding.modifiers |= static_cast<std::uint8_t>((modifierParameter - 1) & 7);
  return Unit::key(at + 1, binding);
}

KeyDecoder::Unit KeyDecoder::plainUnitAt(std::string_view bytes, bool timedOut) const {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return Unit::character(1, lead);
  const Utf8Step step = decodeUtf8(bytes);
  if (step.used == 0) return timedOut ? Unit::refused(bytes.size()) : Unit::needMore();
  if (step.character == U'\uFFFD' || !shortestForm(step)) return Unit::refused(step.used);
  return Unit::character(step.used, step.character);
}

// CSI <code>[:<shifted>[:<base>]] ; <modifiers>[:<event>] ; <text> u
KeyDecoder::Unit KeyDecoder::kittyKey(const ControlSequence& sequence) {
  const int code = sequence.parameter(0);
  if (code < 0) return Unit::swallowed(0);
  const bool released = sequence.released();
  if (code == kKittyLeftAlt) leftAltHeld_ = !released;
  if (code == kKittyRightAlt) rightAltHeld_ = !released;
  // The programs keep a Caps Lock of their own; the real key toggles it, once
  // a press (not while it repeats).
  if (code == kKittyCapsLock) return sequence.pressed() ? Unit::capsLock() : Unit::swallowed(0);
  if ((code >= kKittyLeftShift && code <= kKittyLastModifier) || released) return Unit::swallowed(0);

  const std::uint8_t modifiers = sequence.modifiers();
  if (!(modifiers & modifier::kAlt)) leftAltHeld_ = rightAltHeld_ = false;
  if (const auto keypad = kittyKeypadKey(code)) return Unit::key(0, {*keypad, modifiers});
  if (const auto character = kittyKeypadCharacter(code)) return Unit::character(0, *character);
  if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return Unit::swallowed(0);

  std::u32string text;
  if (sequence.parameters.size() >= 3)
    for (const int c : sequence.parameters[2])
      if (c > 0) text += static_cast<char32_t>(c);
  // The terminal's own Caps Lock has changed the case of the text; the
  // programs' lock alone must decide it, as it does on every other terminal.
  if (sequence.capsLockOn())
    for (char32_t& c : text)
      if (isAsciiLetter(c)) c ^= 0x20;
  if (!text.empty() && !(modifiers & (modifier::kAlt | modifier::kCtrl)))
    return Unit::characters(0, std::move(text));
  const int shifted = sequence.parameter(0, 1);
  if ((modifiers & modifier::kShift) && shifted > 0)
    return Unit::character(0, static_cast<char32_t>(shifted),
                           static_cast<std::uint8_t>(modifiers & ~modifier::kShift));
  return Unit::character(0, static_cast<char32_t>(code), modifiers);
}

void KeyDecoder::emit(const Unit& unit) {
  switch (unit.kind) {
    case Unit::Kind::Nothing:
      break;
    case Unit::Kind::Named:
      keys_.push_back(pcKeyFor(unit.named, unit.modifiers));
      break;
    case Unit::Kind::Refused:
      keys_.push_back(KeyEvent::refused());
      break;
    case Unit::Kind::CapsLock:
      keys_.push_back(KeyEvent::capsLockKey());
      break;
    case Unit::Kind::Text:
      for (const char32_t c : unit.text) emitCharacter(c, unit.modifiers);
      break;
  }
}

namespace {

// Ctrl with the key of a control code gives the code, as on the keyboard.
std::optional<std::uint8_t> controlCodeOf(char32_t c) {
  if (isAsciiLetter(c)) return static_cast<std::uint8_t>(c & 0x1F);
  switch (c) {
    case U'@':
    case U' ':
    case U'2':
      return 0;
    case U'[':
      return 27;
    case U'\\':
      return 28;
    case U']':
      return 29;
    case U'^':
    case U'6':
      return 30;
    case U'_':
    case U'-':
      return 31;
    case U'\r':
      return 10;  // Ctrl+Enter
    case 127:
      return 127;  // Ctrl+Backspace
    default:
      return std::nullopt;
  }
}

}  // namespace

void KeyDecoder::emitCharacter(char32_t c, std::uint8_t modifiers) {
  if (modifiers & modifier::kAlt) {
    if (c == static_cast<char32_t>(key::kEsc)) {
      keys_.push_back(KeyEvent::extended(key::kAltEsc));
      return;
    }
    if (isAsciiLetter(c)) {
      keys_.push_back(KeyEvent::extended(key::altLetterScan(static_cast<char>(c))));
      return;
    }
  }
  if (modifiers & modifier::kCtrl) {
    if (const auto code = controlCodeOf(c)) {
      keys_.push_back(KeyEvent::character(*code));
      return;
    }
  }
  if (modifiers & modifier::kShift) {
    if (c == static_cast<char32_t>(key::kTab)) {
      keys_.push_back(pcKeyFor(NamedKey::BackTab, 0));
      return;
    }
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
  }
  const bool erase = options_.eraseCharacter > 0 && c == static_cast<char32_t>(options_.eraseCharacter);
  if (c == 127 || c == static_cast<char32_t>(key::kBackspace) || erase) {
    keys_.push_back(KeyEvent::character(key::kBackspace));
    return;
  }
  // A character the code page lacks is typed as its near form ("-" for an
  // en dash, "EUR" for the euro sign), as the tools bring such text in; one
  // with no near form at all is refused.
  const std::optional<std::string> bytes = nearCodePage437(c);
  if (!bytes) {
    keys_.push_back(KeyEvent::refused());
    return;
  }
  for (const char byte : *bytes) keys_.push_back(KeyEvent::character(static_cast<std::uint8_t>(byte)));
}

}  // namespace quil
