// The hand-over between programs on one terminal. The terminal itself is
// exercised end to end in terminal_e2e_test.cpp.
#include "common/real/tty_terminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace quil {
namespace {

// Neighbouring numbers differ (132 columns and 43 rows, row 4 and column 6), so two fields swapped
// on the way would show.
TerminalHandOver sampleHandOver() {
  TerminalHandOver handOver;
  auto* settings = reinterpret_cast<unsigned char*>(&handOver.original);
  // Steps of 7 repeat only after 256 bytes, so a shifted byte shows. The first byte is 0, which
  // the " termios=00" patterns further down rely on.
  for (std::size_t i = 0; i < sizeof handOver.original; ++i) settings[i] = static_cast<unsigned char>(i * 7);
  handOver.columns = 132;
  handOver.rows = 43;
  handOver.mode = ColourMode::Monochrome;
  handOver.kitty = KittyProtocol::Pushed;
  handOver.frame.cellsKnown = true;
  handOver.frame.cells[3][4] = Cell{0xB0, 0x4E};
  handOver.frame.attribute = 0x4E;
  handOver.frame.row = 4;
  handOver.frame.column = 6;
  handOver.frame.cursorVisible = 0;
  handOver.frame.cursorStyle = 1;
  // An escape sequence cut off in the middle, which has to reach the next program unfinished. In
  // the encoded text it reads 1b5b313b.
  handOver.input.undecodedBytes = "\x1b[1;";
  // One key of each kind, with both ends of the byte range. Character 0 comes first and gives the
  // " keys=0000" that a later test damages.
  handOver.input.decodedKeys = {KeyEvent::character(0), KeyEvent::extended(72), KeyEvent::keypad('5'),
                                KeyEvent::refused(), KeyEvent::character(255)};
  handOver.input.altHeld = true;
  return handOver;
}

void expectSame(const TerminalHandOver& a, const TerminalHandOver& b) {
  // Compared byte for byte, just as sampleHandOver filled it, so the settings must survive whole
  // and not only the flags in use.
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
  const std::string text = encodeHandOver(handOver);
  for (const char c : text) ASSERT_TRUE(c >= ' ' && c <= '~') << "not printable: " << int(c);
  const auto decoded = decodeHandOver(text);
  ASSERT_TRUE(decoded);
  expectSame(*decoded, handOver);
}

TEST(TerminalHandOver, RoundTripOfAFreshTerminal) {
  // Covers the default values, where sampleHandOver fills the fields in.
  const TerminalHandOver fresh;
  const auto decoded = decodeHandOver(encodeHandOver(fresh));
  ASSERT_TRUE(decoded) << "a terminal that never drew must hand over too";
  EXPECT_FALSE(decoded->frame.cellsKnown);
}

TEST(TerminalHandOver, EveryTruncationIsRejected) {
  const std::string text = encodeHandOver(sampleHandOver());
  // Stops one short of the full text, the only length that may decode. A cut exactly between two
  // fields has to fail as well, rather than leave the rest at their defaults.
  for (std::size_t length = 0; length < text.size(); ++length)
    ASSERT_EQ(decodeHandOver(text.substr(0, length)), std::nullopt) << "cut at " << length;
}

TEST(TerminalHandOver, DamagedFieldsAreRejected) {
  const std::string good = encodeHandOver(sampleHandOver());
  // Damages one place in a good text. The leading space in most patterns ties them to the start of
  // a field; should a pattern be absent, the check names it and replace then throws.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The format is strict: besides bad values, a doubled space, two fields in the other order, and
  // anything after the last field are refused. The final entry has the right length but no
  // structure.
  const std::vector<std::string> damaged = {
      replaced("quil-tty/1 ", "quil-tty/2 "),
      replaced(" termios=00", " termios=0"),
      replaced(" termios=00", " termios=zz"),
      replaced(" size=132x43", " size=-1x43"),
      replaced(" size=132x43", " size=132"),
      replaced(" size=132x43", " size=132x43x1"),
      replaced(" mode=m", " mode=x"),
      replaced(" kitty=p", " kitty=pp"),
      replaced(" frame=F1.", " frame=F9."),
      replaced(" input=1b5b313b", " input=1b5b313"),
      replaced(" keys=0000", " keys=0400"),  // no such kind of key
      replaced(" alt=1", " alt=2"),
      replaced(" mode=m", "  mode=m"),
      replaced(" mode=m kitty=p", " kitty=p mode=m"),
      good + " ",
      good + " extra=1",
      std::string(good.size(), 'x'),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(decodeHandOver(text), std::nullopt);
  }
}

// Random damage must never crash the decoder; whatever it accepts must
// still be a consistent hand-over.
TEST(TerminalHandOver, RandomDamageNeverCrashes) {
  const std::string good = encodeHandOver(sampleHandOver());
  // A fixed seed, so that a failing round comes up again on the next run.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::string text = good;
    // One to four hits a round. A hit may write the byte that was already there, so a text can
    // come through unharmed and be rightly accepted.
    for (int hits = 1 + round % 4; hits > 0; --hits) text[position(random)] = static_cast<char>(byte(random));
    if (const auto decoded = decodeHandOver(text)) {
      // What was accepted must encode to a text that decodes again.
      EXPECT_EQ(decodeHandOver(encodeHandOver(*decoded)).has_value(), true);
      EXPECT_GE(decoded->frame.row, 0);
      EXPECT_LE(decoded->frame.row, Screen::kRows);
    }
  }
}

}  // namespace
}  // namespace quil
