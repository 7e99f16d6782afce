/*
 * Feeds the byte strings that terminals send to a KeyDecoder and compares the PC keys that come
 * out: code page 437 characters, extended scan codes, keypad keys and refusals. Most tests are
 * tables run through expectDecodes, which gives each row its own copy of a decoder. Those about
 * timing, replies or saved state call feed() and next() themselves on one decoder, where the order
 * of calls matters. The time since the last bytes is passed to next() as an argument, so no test
 * has to sleep.
 */
#include "common/real/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quil {

// Readable failures: "Extended 72" instead of a byte dump.
void PrintTo(const KeyEvent& key, std::ostream* out) {
  static const char* const kKinds[] = {"Character", "Extended", "Keypad", "Refused"};
  *out << kKinds[static_cast<int>(key.kind)] << ' ' << static_cast<int>(key.code);
}

}  // namespace quil

namespace quil {
namespace {

using std::chrono::milliseconds;
using Keys = std::vector<KeyEvent>;

// Takes an int so that a row can give a code page 437 code such as 130 directly, without a cast.
KeyEvent ch(int c) { return KeyEvent::character(static_cast<std::uint8_t>(c)); }
KeyEvent ext(int scan) { return KeyEvent::extended(static_cast<std::uint8_t>(scan)); }
KeyEvent pad(char c) { return KeyEvent::keypad(static_cast<std::uint8_t>(c)); }
KeyEvent refused() { return KeyEvent::refused(); }

// Every key the bytes give once the escape delay has passed.
Keys drain(KeyDecoder& decoder, milliseconds elapsed = kDefaultEscapeDelay) {
  // Stops at the first empty answer. With the default delay an unfinished sequence is settled as
  // typed keys, refused or dropped; a caller passing zero leaves it waiting in the decoder.
  Keys keys;
  while (const auto key = decoder.next(elapsed)) keys.push_back(*key);
  return keys;
}

// The decoder is taken by value: feeding changes only this copy, and the caller's prototype keeps
// its table and options for the next row.
Keys decodeAll(std::string_view bytes, KeyDecoder decoder = KeyDecoder()) {
  decoder.feed(bytes);
  return drain(decoder);
}

// One table row. The bytes are a std::string, not a C string, so that they can hold a NUL.
struct Case {
  std::string bytes;
  Keys keys;
};

void expectDecodes(const std::vector<Case>& cases, const KeyDecoder& prototype = KeyDecoder()) {
  for (const Case& c : cases) {
    // Names the failing row; the printer escapes ESC and other control bytes, which would
    // otherwise act on the terminal showing the log.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decodeAll(c.bytes, prototype), c.keys);
  }
}

// The two introducers function and cursor keys start with: ESC [ (CSI) carries parameters before a
// final byte, ESC O (SS3) is followed by a single letter in its plain form.
const std::string kCsi = "\x1b[";
const std::string kSs3 = "\x1bO";

// Terminals disagree on Home and End, so 1~, 7~ and H all give Home while 4~, 8~ and F give End.
// The E forms are the middle key of the keypad and come out as its 5, and Z is Shift+Tab, extended
// code 15.
TEST(KeyDecoderCursorKeys, PlainFormsOfEveryTerminal) {
  expectDecodes({
      {kCsi + "A", {ext(key::kUp)}},
      {kCsi + "B", {ext(key::kDown)}},
      {kCsi + "C", {ext(key::kRight)}},
      {kCsi + "D", {ext(key::kLeft)}},
      {kSs3 + "A", {ext(key::kUp)}},
      {kSs3 + "B", {ext(key::kDown)}},
      {kSs3 + "C", {ext(key::kRight)}},
      {kSs3 + "D", {ext(key::kLeft)}},
      {kCsi + "H", {ext(key::kHome)}},
      {kCsi + "F", {ext(key::kEnd)}},
      {kSs3 + "H", {ext(key::kHome)}},
      {kSs3 + "F", {ext(key::kEnd)}},
      {kCsi + "1~", {ext(key::kHome)}},
      {kCsi + "2~", {ext(key::kInsert)}},
      {kCsi + "3~", {ext(key::kDelete)}},
      {kCsi + "4~", {ext(key::kEnd)}},
      {kCsi + "5~", {ext(key::kPageUp)}},
      {kCsi + "6~", {ext(key::kPageDown)}},
      {kCsi + "7~", {ext(key::kHome)}},
      {kCsi + "8~", {ext(key::kEnd)}},
      {kCsi + "E", {pad('5')}},
      {kSs3 + "E", {pad('5')}},
      {kCsi + "Z", {ext(15)}},
  });
}

// The numbers before the tilde have gaps, so no single offset serves: F5 is 15 but F6 is 17, and
// F10 is 21 but F11 is 23. In the Linux console's forms the second bracket would end an ordinary
// CSI sequence by itself, so these must be recognised whole or the letter after it would come out
// as typed.
TEST(KeyDecoderFunctionKeys, EveryForm) {
  expectDecodes({
      {kSs3 + "P", {ext(key::kF1)}},
      {kSs3 + "Q", {ext(key::kF2)}},
      {kSs3 + "R", {ext(key::kF3)}},
      {kSs3 + "S", {ext(key::kF4)}},
      {kCsi + "11~", {ext(key::kF1)}},
      {kCsi + "12~", {ext(key::kF2)}},
      {kCsi + "13~", {ext(key::kF3)}},
      {kCsi + "14~", {ext(key::kF4)}},
      {kCsi + "15~", {ext(key::kF5)}},
      {kCsi + "17~", {ext(key::kF6)}},
      {kCsi + "18~", {ext(key::kF7)}},
      {kCsi + "19~", {ext(key::kF8)}},
      {kCsi + "20~", {ext(key::kF9)}},
      {kCsi + "21~", {ext(key::kF10)}},
      {kCsi + "23~", {ext(key::kF11)}},
      {kCsi + "24~", {ext(key::kF12)}},
      // The Linux console.
      {kCsi + "[A", {ext(key::kF1)}},
      {kCsi + "[B", {ext(key::kF2)}},
      {kCsi + "[C", {ext(key::kF3)}},
      {kCsi + "[D", {ext(key::kF4)}},
      {kCsi + "[E", {ext(key::kF5)}},
  });
}

// The parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4. So 7 is 1 + 2 + 4, Alt with Ctrl,
// and gives the Alt code; 6 is 1 + 1 + 4, Shift with Ctrl, and gives the Ctrl code. F1 to F10 have
// consecutive scan codes within a bank, hence kShiftF1 + 4 for Shift+F5. In modifyOtherKeys form
// the modifier comes second and the character third: 27;5;97 is Ctrl+A, code 1.
TEST(KeyDecoderModifiers, XtermParameterPicksTheScanCode) {
  expectDecodes({
      {kCsi + "1;2P", {ext(key::kShiftF1)}},
      {kCsi + "1;5P", {ext(key::kCtrlF1)}},
      {kCsi + "1;3P", {ext(key::kAltF1)}},
      {kCsi + "1;2S", {ext(key::kShiftF1 + 3)}},
      {kCsi + "15;2~", {ext(key::kShiftF1 + 4)}},
      {kCsi + "21;5~", {ext(key::kCtrlF1 + 9)}},
      {kCsi + "20;3~", {ext(key::kAltF1 + 8)}},
      {kCsi + "23;2~", {ext(key::kShiftF11)}},
      {kCsi + "24;2~", {ext(key::kShiftF12)}},
      {kCsi + "23;5~", {ext(key::kCtrlF11)}},
      {kCsi + "24;5~", {ext(key::kCtrlF12)}},
      {kCsi + "23;3~", {ext(key::kAltF11)}},
      {kCsi + "24;3~", {ext(key::kAltF12)}},
      // Alt wins over Ctrl, Ctrl over Shift.
      {kCsi + "1;7P", {ext(key::kAltF1)}},
      {kCsi + "1;6Q", {ext(key::kCtrlF1 + 1)}},
      {kCsi + "1;5D", {ext(key::kCtrlLeft)}},
      {kCsi + "1;5C", {ext(key::kCtrlRight)}},
      {kCsi + "1;5H", {ext(key::kCtrlHome)}},
      {kCsi + "1;5F", {ext(key::kCtrlEnd)}},
      {kCsi + "5;5~", {ext(key::kCtrlPageUp)}},
      {kCsi + "6;5~", {ext(key::kCtrlPageDown)}},
      // No scan code for these combinations: the plain key.
      {kCsi + "1;3A", {ext(key::kUp)}},
      {kCsi + "1;2B", {ext(key::kDown)}},
      {kCsi + "1;5A", {ext(key::kUp)}},
      {kCsi + "1;3D", {ext(key::kLeft)}},
      {kCsi + "3;5~", {ext(key::kDelete)}},
      // Old xterms put the parameter after SS3.
      {kSs3 + "2P", {ext(key::kShiftF1)}},
      {kSs3 + "5D", {ext(key::kCtrlLeft)}},
      // rxvt marks the modifier by the final byte.
      {kCsi + "11^", {ext(key::kCtrlF1)}},
      {kCsi + "12$", {ext(key::kShiftF1 + 1)}},
      {kCsi + "7^", {ext(key::kCtrlHome)}},
      {kCsi + "a", {ext(key::kUp)}},
      {kSs3 + "d", {ext(key::kCtrlLeft)}},
      {kSs3 + "c", {ext(key::kCtrlRight)}},
      // xterm's modifyOtherKeys.
      {kCsi + "27;5;97~", {ch(1)}},
      {kCsi + "27;3;120~", {ext(key::altLetterScan('x'))}},
  });
}

TEST(KeyDecoderModifiers, PcKeyForEveryFunctionKeyAndModifier) {
  const std::uint8_t kModifiers[] = {0, modifier::kShift, modifier::kCtrl, modifier::kAlt};
  const int kFirstScanOfF1[] = {key::kF1, key::kShiftF1, key::kCtrlF1, key::kAltF1};
  const int kFirstScanOfF11[] = {key::kF11, key::kShiftF11, key::kCtrlF11, key::kAltF11};
  // The bank indexes all three arrays, so their order (plain, Shift, Ctrl, Alt) must stay the
  // same.
  for (int bank = 0; bank < 4; ++bank) {
    for (int number = 1; number <= 12; ++number) {
      SCOPED_TRACE("F" + std::to_string(number) + " bank " + std::to_string(bank));
      // F11 and F12 lie apart from the first ten in each bank, so they count from their own base:
      // F10 is the F1 code + 9, F12 the F11 code + 1.
      const int expected =
          number <= 10 ? kFirstScanOfF1[bank] + number - 1 : kFirstScanOfF11[bank] + number - 11;
      EXPECT_EQ(pcKeyFor(functionKey(number), kModifiers[bank]), ext(expected));
    }
  }
}

TEST(KeyDecoderKeypad, ApplicationModeSingleShifts) {
  std::vector<Case> cases;
  // The digits are the letters p to y: 7 is p + 7, which is w. Digits and the point stay keypad
  // keys, while Enter and the operators below become ordinary characters.
  for (char digit = '0'; digit <= '9'; ++digit)
    cases.push_back({kSs3 + static_cast<char>('p' + digit - '0'), {pad(digit)}});
  cases.push_back({kSs3 + "n", {pad('.')}});
  cases.push_back({kSs3 + "M", {ch(13)}});
  cases.push_back({kSs3 + "k", {ch('+')}});
  cases.push_back({kSs3 + "m", {ch('-')}});
  cases.push_back({kSs3 + "j", {ch('*')}});
  cases.push_back({kSs3 + "o", {ch('/')}});
  expectDecodes(cases);
}

// Both 0x7f and 0x08 give Backspace, code 8, and a line feed stays 10, apart from Enter's 13. The
// NUL row builds its string by length, since a literal holding just a NUL would convert to an
// empty string.
TEST(KeyDecoderCharacters, ControlCodesAndBackspace) {
  expectDecodes({
      {"a", {ch('a')}},
      {"Az", {ch('A'), ch('z')}},
      {"\r", {ch(13)}},
      {"\n", {ch(10)}},
      {"\t", {ch(9)}},
      {"\x7f", {ch(8)}},
      {"\b", {ch(8)}},
      {"\x03\x13\x11", {ch(3), ch(19), ch(17)}},  // Ctrl-C, Ctrl-S, Ctrl-Q
      {std::string(1, '\0'), {ch(0)}},
  });
}

// The configured character is added to the usual ones: 0x7f still gives 8, and 0x17, another
// control code, passes through unchanged.
TEST(KeyDecoderCharacters, TheTerminalsEraseCharacterIsBackspace) {
  KeyDecoder::Options options;
  options.eraseCharacter = 0x15;  // Ctrl-U
  const KeyDecoder decoder(KeyTable::builtIn(), options);
  expectDecodes({{"\x15", {ch(8)}}, {"\x7f", {ch(8)}}, {"\x17", {ch(0x17)}}}, decoder);
  // Without it, Ctrl-U is a control code like any other.
  expectDecodes({{"\x15", {ch(0x15)}}});
}

TEST(KeyDecoderCharacters, Utf8BecomesCodePage437OrItsNearFormOrIsRefused) {
  // One character may give several keys (the euro sign three), one, or none (the zero-width
  // space). A refusal takes only the bad bytes, so the x after a cut-short character survives. The
  // literal before b is split because b is a hex digit and would be read as part of the escape.
  expectDecodes({
      {"\xc3\xa9", {ch(130)}},  // e acute
      {"\xc3\x87\xc3\xbc", {ch(128), ch(129)}},
      {"\xe2\x95\x94", {ch(201)}},                    // double box corner
      {"\xe2\x96\x91", {ch(176)}},                    // light shade
      {"\xce\xb1", {ch(224)}},                        // alpha
      {"\xe2\x82\xac", {ch('E'), ch('U'), ch('R')}},  // euro sign
      {"\xe2\x80\x93", {ch('-')}},                    // en dash
      {"\xe2\x80\x9cq\xe2\x80\x9d", {ch('"'), ch('q'), ch('"')}},
      {"a\xe2\x80\x8b"
       "b",
       {ch('a'), ch('b')}},               // a zero-width space adds nothing
      {"\xf0\x9f\x98\x80", {refused()}},  // emoji
      {"\xff", {refused()}},              // not UTF-8 at all
      {"\xc3x", {refused(), ch('x')}},    // cut short
  });
}

// Only the shortest form of a character is UTF-8: an overlong form would
// let a byte that means something (a slash, a control code) in under a
// disguise, and a surrogate or a value beyond U+10FFFF is no character.
TEST(KeyDecoderCharacters, MalformedUtf8IsRefusedAsAWhole) {
  // Each malformed character gives one refusal however many bytes it has. The surrogate pair gives
  // two because each half is a three-byte form of its own. Take c0 af: the payload bits 00000 and
  // 101111 make 0x2f, a slash, which has a one-byte form, so it is refused. The last rows sit on
  // the valid side of the limits, where U+D7FF is refused merely for want of a code page
  // character.
  expectDecodes({
      {"\xc0\xaf", {refused()}},                             // '/' in two bytes
      {"\xc1\x81", {refused()}},                             // 'A' in two bytes
      {"\xc0\x80", {refused()}},                             // NUL in two bytes
      {"\xe0\x80\xaf", {refused()}},                         // '/' in three bytes
      {"\xe0\x83\xa9", {refused()}},                         // e acute in three bytes
      {"\xf0\x80\x80\xaf", {refused()}},                     // '/' in four bytes
      {"\xf0\x82\x82\xac", {refused()}},                     // the euro sign in four bytes
      {"\xed\xa0\x80", {refused()}},                         // first high surrogate
      {"\xed\xbf\xbf", {refused()}},                         // last low surrogate
      {"\xed\xa0\xbd\xed\xb8\x80", {refused(), refused()}},  // a surrogate pair
      {"\xf4\x90\x80\x80", {refused()}},                     // beyond U+10FFFF
      {"\xf7\xbf\xbf\xbf", {refused()}},                     // far beyond it
      {"\xc0\xafx", {refused(), ch('x')}},                   // what follows is untouched
      {"\xed\x9f\xbf", {refused()}},                         // U+D7FF: a character, one the code page lacks
      {"\xc2\xa0", {ch(255)}},                               // U+00A0: the shortest two-byte form
      {"\xe2\x82\xa7", {ch(158)}},                           // U+20A7 peseta: a three-byte form
  });
}

// The payloads of e2, 95 and 97 add up as 0x2000 + 0x540 + 0x17 = U+2557, code 187. With zero time
// elapsed, the two early calls must hold the bytes back rather than refuse them.
TEST(KeyDecoderCharacters, Utf8SplitAcrossReads) {
  KeyDecoder decoder;
  decoder.feed("\xe2");
  EXPECT_EQ(decoder.next(milliseconds(0)), std::nullopt);
  decoder.feed("\x95");
  EXPECT_EQ(decoder.next(milliseconds(0)), std::nullopt);
  decoder.feed("\x97");
  EXPECT_EQ(decoder.next(milliseconds(0)), ch(187));
}

TEST(KeyDecoderCharacters, Utf8CutShortIsRefusedAfterTheDelay) {
  KeyDecoder decoder;
  decoder.feed("\xe2\x95");
  EXPECT_EQ(decoder.next(milliseconds(5)), std::nullopt);
  // Two stranded bytes of one character make one refusal, and the decoder is left with nothing
  // pending.
  EXPECT_EQ(decoder.next(kDefaultEscapeDelay), refused());
  EXPECT_FALSE(decoder.waitingForMore());
}

// The limit is inclusive: at 24 ms ESC may still open a sequence, at 25 ms it counts as typed. The
// last call shows that it is delivered once and not again.
TEST(KeyDecoderEscape, LoneEscWaitsForTheDelay) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(milliseconds(0)), std::nullopt);
  EXPECT_EQ(decoder.next(milliseconds(24)), std::nullopt);
  EXPECT_TRUE(decoder.waitingForMore());
  EXPECT_EQ(decoder.next(milliseconds(25)), ch(27));
  EXPECT_FALSE(decoder.waitingForMore());
  EXPECT_EQ(decoder.next(milliseconds(25)), std::nullopt);
}

TEST(KeyDecoderEscape, DelayIsConfigurable) {
  KeyDecoder::Options options;
  options.escapeDelay = milliseconds(100);
  KeyDecoder decoder(KeyTable::builtIn(), options);
  decoder.feed("\x1b");
  // 50 ms is beyond the default of 25, so an empty answer here shows that the option is in force.
  EXPECT_EQ(decoder.next(milliseconds(50)), std::nullopt);
  EXPECT_EQ(decoder.next(milliseconds(100)), ch(27));
}

// A delay of zero would turn the ESC of a split arrow key into a typed Esc as soon as next() was
// called, hence the default in its place.
TEST(KeyDecoderEscape, ZeroDelayFallsBackToTheDefault) {
  KeyDecoder::Options options;
  options.escapeDelay = milliseconds(0);
  KeyDecoder decoder(KeyTable::builtIn(), options);
  EXPECT_EQ(decoder.escapeDelay(), kDefaultEscapeDelay);
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(milliseconds(0)), std::nullopt);
}

TEST(KeyDecoderEscape, DelayFromTheEnvironmentText) {
  // The whole text must be a positive number: 12ms and a leading blank are rejected outright
  // rather than read in part, and zero or a negative number gives the default as well.
  const std::map<const char*, int> cases = {
      {nullptr, 25}, {"", 25},    {"0", 25},  {"abc", 25}, {"-5", 25},
      {"12ms", 25},  {" 10", 25}, {"10", 10}, {"1", 1},    {"250", 250},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text == nullptr ? "(unset)" : text);
    EXPECT_EQ(escapeDelayFrom(text), milliseconds(expected));
  }
}

TEST(KeyDecoderEscape, EscBeforeAKeyIsAlt) {
  // An Alt combination with a code of its own swallows the ESC. A cursor key without one also
  // swallows it and comes out plain, but a character without one gives Esc and then itself. In the
  // last row the two ESCs pair up first, leaving x unmodified. Rows that end early rely on the
  // delay having passed in drain(). Some literals are split because the next letter or digit would
  // extend the hex escape.
  expectDecodes({
      {"\x1b"
       "a",
       {ext(key::altLetterScan('a'))}},
      {"\x1bQ", {ext(key::altLetterScan('q'))}},
      {"\x1b\x1b", {ext(key::kAltEsc)}},
      {"\x1b\x1bOP", {ext(key::kAltF1)}},
      {"\x1b\x1b[11~", {ext(key::kAltF1)}},
      {"\x1b\x1b[24~", {ext(key::kAltF12)}},
      {"\x1b\x1b[A", {ext(key::kUp)}},
      {"\x1b\x1b[1;5D", {ext(key::kCtrlLeft)}},
      // Keys without an Alt form: Esc, then the key.
      {"\x1b"
       "1",
       {ch(27), ch('1')}},
      {"\x1b\r", {ch(27), ch(13)}},
      {"\x1b\xc3\xa9", {ch(27), ch(130)}},
      // A sequence's start on its own was typed.
      {"\x1b[", {ch(27), ch('[')}},
      {"\x1bO", {ext(key::altLetterScan('o'))}},
      {"\x1b\x1bx", {ext(key::kAltEsc), ch('x')}},
  });
}

TEST(KeyDecoderEscape, EscEscWaitsForAPossibleSequence) {
  KeyDecoder decoder;
  decoder.feed("\x1b\x1b");
  // Alt+Esc is already a complete key here, but a terminal may also send Alt with a cursor key as
  // an extra ESC before its sequence, so the decoder has to wait.
  EXPECT_EQ(decoder.next(milliseconds(0)), std::nullopt);
  decoder.feed("[B");
  EXPECT_EQ(decoder.next(milliseconds(0)), ext(key::kDown));
}

// Every sequence fed a byte at a time gives nothing until its last byte and
// then the same key as fed whole.
TEST(KeyDecoderSplit, SequencesArrivingByteByByte) {
  const std::vector<Case> cases = {
      {kCsi + "A", {ext(key::kUp)}},
      {kSs3 + "P", {ext(key::kF1)}},
      {kCsi + "24;5~", {ext(key::kCtrlF12)}},
      {kCsi + "[C", {ext(key::kF3)}},
      {"\x1b\x1b[1;3P", {ext(key::kAltF1)}},
      {kCsi + "97;5u", {ch(1)}},
      {kCsi + "?1;2c", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder decoder;
    // Stops one byte short of the end. No time passes, so a key appearing early would mean that a
    // prefix was taken for the whole.
    for (std::size_t i = 0; i + 1 < c.bytes.size(); ++i) {
      decoder.feed(c.bytes.substr(i, 1));
      EXPECT_EQ(decoder.next(milliseconds(0)), std::nullopt) << "after byte " << i;
    }
    decoder.feed(c.bytes.substr(c.bytes.size() - 1));
    // Zero elapsed again: the last byte must complete the sequence by itself, not the delay. The
    // row expecting no keys is a terminal's reply, and the check below shows that it was consumed,
    // not left pending.
    EXPECT_EQ(drain(decoder, milliseconds(0)), c.keys);
    EXPECT_FALSE(decoder.waitingForMore());
  }
}

// A whole batch arrives in one read, so each sequence must end exactly at its final byte; taking
// one byte too many would lose x or the ESC of the next key.
TEST(KeyDecoderSplit, KeysBackToBack) {
  expectDecodes({
      {kCsi + "A" + kCsi + "B" + "x" + kSs3 + "P", {ext(key::kUp), ext(key::kDown), ch('x'), ext(key::kF1)}},
      {"\x1b"
       "a\x1b"
       "b",
       {ext(key::altLetterScan('a')), ext(key::altLetterScan('b'))}},
  });
}

// The fields are code:shifted code, modifiers:event and text, closed by u. Text wins over the
// code: 101 with text 233 gives e acute, 130. Without text, Shift makes 97 an A and Ctrl keeps the
// low five bits: 97 gives 1, 91 gives 27. Keypad digits run from 57399 for 0 to 57408 for 9, and
// the keypad's navigation keys give the digit or point they share a key with, 57417 being 4.
TEST(KeyDecoderKitty, KeysWithTextAndModifiers) {
  expectDecodes({
      {kCsi + "97u", {ch('a')}},
      {kCsi + "97;5u", {ch(1)}},
      {kCsi + "99;5u", {ch(3)}},
      {kCsi + "91;5u", {ch(27)}},
      {kCsi + "97;3u", {ext(key::altLetterScan('a'))}},
      {kCsi + "97:65;2u", {ch('A')}},
      {kCsi + "97;2u", {ch('A')}},
      {kCsi + "97;2;65u", {ch('A')}},
      {kCsi + "101;1;233u", {ch(130)}},
      {kCsi + "97;;97:98u", {ch('a'), ch('b')}},
      {kCsi + "8364u", {ch('E'), ch('U'), ch('R')}},
      {kCsi + "27u", {ch(27)}},
      {kCsi + "27;3u", {ext(key::kAltEsc)}},
      {kCsi + "13u", {ch(13)}},
      {kCsi + "13;5u", {ch(10)}},
      {kCsi + "9u", {ch(9)}},
      {kCsi + "9;2u", {ext(15)}},
      {kCsi + "127u", {ch(8)}},
      {kCsi + "57399u", {pad('0')}},
      {kCsi + "57408u", {pad('9')}},
      {kCsi + "57409u", {pad('.')}},
      {kCsi + "57414u", {ch(13)}},
      {kCsi + "57413u", {ch('+')}},
      {kCsi + "57417u", {pad('4')}},
      {kCsi + "57426u", {pad('.')}},
      // Keys the PC keyboard lacks: F13 and up, Num and Scroll Lock, media
      // keys.
      {kCsi + "57376u", {}},
      {kCsi + "57360u", {}},
      {kCsi + "57359u", {}},
      {kCsi + "57428u", {}},
  });
}

// Caps Lock is bit 64 in the modifier field, so 65 is 1 + 64 and 66 is 1 + 64 + 1, Caps Lock with
// Shift. With that bit set the terminal's text is not taken as it stands: 97;65;65 carries an A
// yet gives a, and 97;66;97 carries an a yet gives A.
TEST(KeyDecoderKitty, TheCapsLockKeyReachesTheProgramsLock) {
  const KeyEvent capsLock = KeyEvent::capsLockKey();
  expectDecodes({
      {kCsi + "57358u", {capsLock}},
      {kCsi + "57358;65u", {capsLock}},
      {kCsi + "57358;1:1u", {capsLock}},
      {kCsi + "57358;65:2u", {}},  // held down: one toggle only
      {kCsi + "57358;65:3u", {}},
      // With the terminal's own Caps Lock on, its text is upper case; the
      // programs' lock alone decides the case, so the letter is as typed.
      {kCsi + "97;65;65u", {ch('a')}},
      {kCsi + "97;66;97u", {ch('A')}},
      {kCsi + "49;65;49u", {ch('1')}},
      {kCsi + "97;65u", {ch('a')}},
  });
}

// The number after the colon is 1 for a press, 2 for a repeat and 3 for a release. A repeat gives
// the key again, unlike Caps Lock above, and a release gives nothing. The same holds for sequences
// ending in a letter or a tilde, not just in u.
TEST(KeyDecoderKitty, EventTypes) {
  expectDecodes({
      {kCsi + "97;1:1u", {ch('a')}},
      {kCsi + "97;1:2u", {ch('a')}},
      {kCsi + "97;1:3u", {}},
      {kCsi + "1;1:2A", {ext(key::kUp)}},
      {kCsi + "1;1:3A", {}},
      {kCsi + "1;5:1D", {ext(key::kCtrlLeft)}},
      {kCsi + "5;1:3~", {}},
      {kCsi + "13;1:3~", {}},
      {kCsi + "1;3:1P", {ext(key::kAltF1)}},
  });
}

TEST(KeyDecoderKitty, AltHeldFollowsTheModifierKeys) {
  struct Step {
    std::string bytes;
    bool altHeld;
  };
  // The steps share one decoder and build on each other, so their order matters. The two Alt keys
  // are tracked apart: letting go of the left one leaves Alt held while the right is down. The
  // last step corrects a missed release, since x arrives with modifier 1, meaning none.
  const std::vector<Step> steps = {
      {kCsi + "57443;3u", true},                               // left Alt down
      {kCsi + "57443;3:2u", true},                             // repeat
      {kCsi + "57449;3u", true},                               // right Alt down as well
      {kCsi + "57443;3:3u", true},                             // left up, right still down
      {kCsi + "57449;1:3u", false},                            // right up
      {kCsi + "57441;2u", false},                              // Shift is not Alt
      {kCsi + "57443u", true},      {kCsi + "120;1u", false},  // a key without Alt: Alt was let go unseen
  };
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.altHeld());
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::PrintToString(step.bytes));
    decoder.feed(step.bytes);
    // Read straight after feed(), with no call to next(): the Alt state follows the bytes as they
    // come in, ahead of the keys still queued.
    EXPECT_EQ(decoder.altHeld(), step.altHeld);
  }
  // The modifier keys themselves are no keys to the programs.
  EXPECT_EQ(drain(decoder), Keys{ch('x')});
}

// A terminal with the protocol answers the flags query before the attributes query; one without it
// answers just the second. The attributes reply therefore settles the question, and neither reply
// may show up as a key.
TEST(KeyDecoderReplies, KittyReplyBeforeAttributesMeansTheProtocol) {
  KeyDecoder decoder;
  decoder.feed(kCsi + "?31u" + kCsi + "?62;22c");
  EXPECT_EQ(decoder.replies().kittyFlags, 31);
  EXPECT_TRUE(decoder.replies().deviceAttributes);
  EXPECT_EQ(drain(decoder), Keys{});
}

TEST(KeyDecoderReplies, AttributesFirstMeansNoProtocol) {
  KeyDecoder decoder;
  decoder.feed(kCsi + "?1;2c");
  EXPECT_TRUE(decoder.replies().deviceAttributes);
  decoder.feed(kCsi + "?0u");
  // A flags reply behind the attributes is ignored. No value means no protocol, which differs from
  // 0 in the next test, where the protocol is there with no flags set.
  EXPECT_EQ(decoder.replies().kittyFlags, std::nullopt);
  EXPECT_EQ(drain(decoder), Keys{});
}

TEST(KeyDecoderReplies, KeysAroundRepliesSurvive) {
  KeyDecoder decoder;
  decoder.feed("x" + kCsi + "?0u" + kCsi + "A" + kCsi + "?62c" + "y");
  EXPECT_EQ(decoder.replies().kittyFlags, 0);
  EXPECT_EQ(drain(decoder), (Keys{ch('x'), ext(key::kUp), ch('y')}));
}

// A sequence nobody knows is dropped up to its final byte, and typing resumes with the byte after
// it. Paste markers go while the pasted text stays. The 300-digit parameter and the 5000
// separators check that oversized input is swallowed to its end too: the A closing the former
// gives no Up.
TEST(KeyDecoderUnknown, SwallowedWhole) {
  expectDecodes({
      {kCsi + "200~hello" + kCsi + "201~", {ch('h'), ch('e'), ch('l'), ch('l'), ch('o')}},
      {kCsi + "99X" + "a", {ch('a')}},
      {kCsi + "12;40R", {}},    // a cursor position report
      {kCsi + ">1;95;0c", {}},  // secondary device attributes
      {kCsi + "?2026;2$y" + "b", {ch('b')}},
      {kCsi + "<0;10;5M", {}},  // a mouse report
      {kCsi + "99~", {}},
      {kCsi + "2 q" + "c", {ch('c')}},
      {kSs3 + "z" + "d", {ch('d')}},
      {kCsi + std::string(300, '1') + "A" + "e", {ch('e')}},
      {kCsi + std::string(5000, ';') + "X" + "f", {ch('f')}},
  });
}

// In the second row the cutting byte is an ESC, which opens a sequence of its own and gives Down.
TEST(KeyDecoderUnknown, AControlByteCutsASequenceShort) {
  // The broken start is dropped; the byte that cut it is a key again.
  expectDecodes({
      {kCsi + "1;\r", {ch(13)}},
      {kCsi + "1" + kCsi + "B", {ext(key::kDown)}},
  });
}

TEST(KeyDecoderUnknown, ABrokenSequenceIsDroppedAfterTheDelay) {
  KeyDecoder decoder;
  decoder.feed(kCsi + "1;5");
  EXPECT_EQ(decoder.next(milliseconds(0)), std::nullopt);
  // Unlike a lone ESC, a sequence with parameters cannot have been typed, so the delay yields no
  // key. The z afterwards must not be joined to the old bytes.
  EXPECT_EQ(decoder.next(kDefaultEscapeDelay), std::nullopt);
  EXPECT_FALSE(decoder.waitingForMore());
  decoder.feed("z");
  EXPECT_EQ(decoder.next(), ch('z'));
}

KeyTable::CapabilityLookup fakeDescription(std::map<std::string, std::string> capabilities) {
  // Captures the map by copy, so the lookup stays usable after the argument is gone. A capability
  // that is absent gives nullopt, not an empty string.
  return [capabilities](const char* name) -> std::optional<std::string> {
    const auto found = capabilities.find(name);
    if (found == capabilities.end()) return std::nullopt;
    return found->second;
  };
}

TEST(KeyDecoderTerminfo, CapabilitiesAddAndOverride) {
  KeyTable table = KeyTable::builtIn();
  // Function keys are numbered in banks of twelve: kf13 is 12 + 1, Shift+F1; kf24 is 12 + 12,
  // Shift+F12; kf25 is 24 + 1, Ctrl+F1; kf49 is 48 + 1, Alt+F1. Where the bytes equal a built-in
  // entry, the description wins, as kend does over keypad 1. Values that do not start with ESC are
  // passed over, so 0x7f stays Backspace and x stays a letter.
  table.addCapabilities(fakeDescription({
      {"kf1", "\x1b[OP"},     // a form no built-in has
      {"kf13", "\x1b[25~"},   // Shift+F1 as Linux sends it
      {"kf24", "\x1b[34~"},   // Shift+F12
      {"kf25", "\x1bO5P"},    // Ctrl+F1, overriding nothing
      {"kf49", "\x1b[1;9P"},  // Alt+F1 by a Meta parameter
      {"kcuu1", "\x1b[OA"},
      {"kend", "\x1bOq"},  // overrides the keypad 1
      {"kdch1", "\x7f"},   // too short, not ESC: would eat Backspace
      {"kich1", "x"},
  }));
  const KeyDecoder decoder(std::move(table));
  expectDecodes(
      {
          {"\x1b[OP", {ext(key::kF1)}},
          {"\x1b[25~", {ext(key::kShiftF1)}},
          {"\x1b[34~", {ext(key::kShiftF12)}},
          {"\x1bO5P", {ext(key::kCtrlF1)}},
          {"\x1b[1;9P", {ext(key::kAltF1)}},
          {"\x1b[OA", {ext(key::kUp)}},
          {"\x1bOq", {ext(key::kEnd)}},
          {"\x7f", {ch(8)}},
          {"x", {ch('x')}},
          // The built-in forms stay.
          {"\x1bOP", {ext(key::kF1)}},
          {"\x1b[A", {ext(key::kUp)}},
      },
      decoder);
}

// A match reports the entry found at the start of the bytes, its length, and whether more bytes
// could still make a longer entry. ESC [ [ A is four bytes and complete, yet a B might follow;
// once x follows instead, the longer entry is ruled out and the length stays 4, leaving x for
// later.
TEST(KeyDecoderTerminfo, TableMatchTellsALongerEntryApart) {
  KeyTable table;
  table.add("\x1b[[A", {NamedKey::F1});
  table.add("\x1b[[AB", {NamedKey::F2});
  const KeyTable::Match whole = table.match("\x1b[[A");
  EXPECT_EQ(whole.binding, KeyBinding{NamedKey::F1});
  EXPECT_EQ(whole.length, 4u);
  EXPECT_TRUE(whole.longerPossible);
  const KeyTable::Match start = table.match("\x1b[[");
  EXPECT_EQ(start.binding, std::nullopt);
  EXPECT_TRUE(start.longerPossible);
  const KeyTable::Match after = table.match("\x1b[[Ax");
  EXPECT_EQ(after.binding, KeyBinding{NamedKey::F1});
  EXPECT_EQ(after.length, 4u);
  EXPECT_FALSE(after.longerPossible);
}

// A snapshot holds the keys decoded but not yet fetched, the bytes of an unfinished sequence and
// the Alt state. After resume() the second decoder joins 1; with 5D into 1;5D, Ctrl+Left, and
// delivers it behind the two older keys.
TEST(KeyDecoderState, SnapshotCarriesPartialSequenceAndKeys) {
  KeyDecoder first;
  first.feed("ab" + kCsi + "57443u" + kCsi + "1;");
  const KeyDecoder::Snapshot snapshot = first.snapshot();
  EXPECT_EQ(snapshot.undecodedBytes, kCsi + "1;");
  EXPECT_EQ(snapshot.decodedKeys, (Keys{ch('a'), ch('b')}));
  EXPECT_TRUE(snapshot.altHeld);

  KeyDecoder second;
  second.resume(snapshot);
  EXPECT_TRUE(second.altHeld());
  second.feed("5D");
  EXPECT_EQ(drain(second, milliseconds(0)), (Keys{ch('a'), ch('b'), ext(key::kCtrlLeft)}));
}

TEST(KeyDecoderState, DiscardDropsKeysButKeepsASequenceInTransit) {
  KeyDecoder decoder;
  decoder.feed("abc\x1b");
  // With no time elapsed the ESC may be the start of a cursor key, so it is kept while a, b and c
  // go. Dropping it would turn the [A that follows into two typed characters.
  decoder.discardKeys(milliseconds(0));
  EXPECT_TRUE(decoder.waitingForMore());
  decoder.feed("[A");
  EXPECT_EQ(drain(decoder), Keys{ext(key::kUp)});

  decoder.feed("xyz\x1b");
  decoder.discardKeys(kDefaultEscapeDelay);  // the Esc was typed, long ago
  EXPECT_FALSE(decoder.waitingForMore());
  EXPECT_EQ(drain(decoder), Keys{});
}

}  // namespace
}  // namespace quil
