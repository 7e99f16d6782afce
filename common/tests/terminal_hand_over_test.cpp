// The hand-over between programs on one terminal. The terminal itself is
// exercised end to end in terminal_e2e_test.cpp.
#include "common/real/terminal_hand_over.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace quil {
namespace {

// Builds the hand-over that most tests here encode. They lean on its shape:
// DamagedFieldsAreRejected changes decodedKeys[1], so the list needs at least two keys.
TerminalHandOver sampleHandOver() {
  TerminalHandOver handOver;
  auto* settings = reinterpret_cast<unsigned char*>(&handOver.original);
  // The product is cut to a byte, so index 37 gives 259 and stores 3. Neighbouring bytes differ,
  // which lets the comparison notice settings that were shifted or cut short.
  for (std::size_t i = 0; i < sizeof handOver.original; ++i) settings[i] = static_cast<unsigned char>(i * 7);
  handOver.columns = 132;
  handOver.rows = 43;
  handOver.mode = ColourMode::Monochrome;
  handOver.kitty = KittyProtocol::Pushed;
  handOver.frame.cellsKnown = true;
  // Cell indices start at 0 and cursor positions at 1: cells[3][4] is row 4, column 5, and the
  // cursor set below stands just after it at column 6.
  handOver.frame.cells[3][4] = Cell{0xB0, 0x4E};
  handOver.frame.attribute = 0x4E;
  handOver.frame.row = 4;
  handOver.frame.column = 6;
  handOver.frame.cursorVisible = 0;
  handOver.frame.cursorStyle = 1;
  // An escape sequence without its final byte, as left over when input stops in the middle of a
  // key.
  handOver.input.undecodedBytes = "\x1b[1;";
  // One key of each kind, with character codes 0 and 255 as the ends of the byte range.
  handOver.input.decodedKeys = {KeyEvent::character(0), KeyEvent::extended(72), KeyEvent::keypad('5'),
                                KeyEvent::refused(), KeyEvent::character(255)};
  handOver.input.altHeld = true;
  return handOver;
}

// Compares field by field so that a failure points at the field. The settings are compared as raw
// bytes, which suits the byte pattern that sampleHandOver lays over the whole object.
void expectSame(const TerminalHandOver& a, const TerminalHandOver& b) {
  EXPECT_EQ(std::memcmp(&a.original, &b.original, sizeof a.original), 0);
  EXPECT_EQ(a.columns, b.columns);
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.kitty, b.kitty);
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.input.undecodedBytes, b.input.undecodedBytes);
  EXPECT_EQ(a.input.decodedKeys, b.input.decodedKeys);
  EXPECT_EQ(a.input.altHeld, b.input.altHeld);
}

TEST(TerminalHandOver, RoundTripKeepsEveryField) {
  const TerminalHandOver handOver = sampleHandOver();
  const auto decoded = decodeHandOver(encodeHandOver(handOver));
  // An assertion, not an expectation, because the next line dereferences the result.
  ASSERT_TRUE(decoded);
  expectSame(*decoded, handOver);
}

TEST(TerminalHandOver, RoundTripOfAFreshTerminal) {
  const TerminalHandOver fresh;
  const auto decoded = decodeHandOver(encodeHandOver(fresh));
  ASSERT_TRUE(decoded) << "a terminal that never drew must hand over too";
  EXPECT_FALSE(decoded->frame.cellsKnown);
}

TEST(TerminalHandOver, EveryTruncationIsRejected) {
  const std::string text = encodeHandOver(sampleHandOver());
  // Starts at the empty text and stops one byte short of the whole, which is the one length that
  // must decode.
  for (std::size_t length = 0; length < text.size(); ++length)
    ASSERT_EQ(decodeHandOver(text.substr(0, length)), std::nullopt) << "cut at " << length;
}

TEST(TerminalHandOver, DamagedFieldsAreRejected) {
  // Damages the structure before encoding, so these cases need an encoder that writes out-of-range
  // values unchanged and leaves the refusal to the decoder.
  const auto with = [](const std::function<void(TerminalHandOver&)>& damage) {
    TerminalHandOver handOver = sampleHandOver();
    damage(handOver);
    return encodeHandOver(handOver);
  };
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"negative width", with([](TerminalHandOver& h) { h.columns = -1; })},
      {"absurd height", with([](TerminalHandOver& h) { h.rows = 10'001; })},
      {"no such kitty state", with([](TerminalHandOver& h) { h.kitty = static_cast<KittyProtocol>('x'); })},
      {"cursor below the screen", with([](TerminalHandOver& h) { h.frame.row = Screen::kRows + 1; })},
      {"no such kind of key",
       with([](TerminalHandOver& h) { h.input.decodedKeys[1].kind = static_cast<KeyEvent::Kind>(9); })},
  };
  for (const auto& [what, bytes] : damaged) EXPECT_EQ(decodeHandOver(bytes), std::nullopt) << what;

  const std::string good = encodeHandOver(sampleHandOver());
  std::string altTwo = good;
  // The alt flag is the last byte of the encoding; a field added after it would make this case
  // damage something else.
  altTwo.back() = 2;
  EXPECT_EQ(decodeHandOver(altTwo), std::nullopt) << "alt held neither 0 nor 1";
  EXPECT_EQ(decodeHandOver(good + '\0'), std::nullopt) << "bytes after the end";
  EXPECT_EQ(decodeHandOver(std::string(good.size(), 'x')), std::nullopt);
  std::string shortSettings = good;
  shortSettings[0] = static_cast<char>(shortSettings[0] - 1);
  EXPECT_EQ(decodeHandOver(shortSettings), std::nullopt) << "terminal settings of another size";
}

// Random damage must never crash the decoder; whatever it accepts must
// still be a consistent hand-over.
TEST(TerminalHandOver, RandomDamageNeverCrashes) {
  const std::string good = encodeHandOver(sampleHandOver());
  // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::string text = good;
    // One to four hits a round; two may fall on the same byte.
    for (int hits = 1 + round % 4; hits > 0; --hits) text[position(random)] = static_cast<char>(byte(random));
    if (const auto decoded = decodeHandOver(text)) {
      // Damage may turn one valid value into another, so acceptance is allowed, but the result
      // must survive a second round trip.
      EXPECT_EQ(decodeHandOver(encodeHandOver(*decoded)).has_value(), true);
      EXPECT_GE(decoded->frame.row, 0);
      EXPECT_LE(decoded->frame.row, Screen::kRows);
    }
  }
}

}  // namespace
}  // namespace quil
