/*
 * Checks when rows 24 and 25 switch between the normal help and the Alt help, that the Shift
 * function keys do the work of the Alt ones, and that waiting for a key needs no polling. The
 * first tests drive a whole writer through WriterSession: keys go in, advance() moves time on, and
 * the screen is read back. The last one leaves the writer out and puts a Keyboard on a scripted
 * terminal, whose counters tell which kind of read was used.
 */
#include <gtest/gtest.h>

#include <deque>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

// Row 24 in its two forms. The normal one is 71 characters long and the Alt one 65, which are the
// lengths the tests pass to text(); a change of wording has to change those too.
const std::string kNormalFirst = "  F1   F2   F3    F4    F5    F6    F7    F8    F9    F10   <ESC>   ALT";
const std::string kAltFirst = "ALT+F1...+F2.....+F3....+F4...+F5....+F6....+F7.....+F10...+<ESC>";

TEST(AltHelp, HoldingAltShowsTheAltHelpAndReleasingItTheNormalOne) {
  WriterSession s;
  s.start();
  s.setAltHeld(true);
  // No key is typed here: time has to pass for the key loop to notice the change of Alt.
  s.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(s.text(24, 1, 65), kAltFirst);
  EXPECT_EQ(s.text(25, 1, 65), "CENTER   PAGE    FIND   MARK  COPY   MOVE  -BLOCK  ↓MERGE  QUIL 2");
  EXPECT_EQ(s.screen().attributeAt(25, 1), 0x60) << "black on yellow";
  EXPECT_TRUE(s.screen().cursorVisible()) << "the cursor is placed again after the help";
  s.setAltHeld(false);
  s.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(s.text(24, 1, 71), kNormalFirst);
  EXPECT_EQ(s.lineField(), "L 1   ") << "the status fields come back with the help lines";
}

TEST(AltHelp, WhileInsertModeIsOnTheAltHelpStays) {
  WriterSession s;
  s.start();
  s.keys({keys::insert});
  s.setAltHeld(true);
  s.advance(std::chrono::milliseconds(100));
  s.setAltHeld(false);
  s.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(s.text(24, 1, 65), kAltFirst);
  s.keys({keys::insert});
  EXPECT_EQ(s.text(24, 1, 71), kNormalFirst) << "back once insert mode is off";
}

// Where the terminal cannot tell that Alt is held, F11 shows the Alt help
// until the next key.
TEST(AltHelp, F11ShowsTheAltHelpUntilTheNextKey) {
  WriterSession s;
  s.start();
  s.keys({keys::f11});
  EXPECT_EQ(s.text(24, 1, 65), kAltFirst);
  s.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(s.text(24, 1, 65), kAltFirst) << "it stays while no key comes";
  s.type("a");
  EXPECT_EQ(s.text(24, 1, 71), kNormalFirst);
  EXPECT_EQ(s.textRow(1), "a") << "the key after it does its own work";
}

// Where the terminal cannot tell that Alt is held there is nothing to
// follow between keys: the key loop waits for a key and wakes for nothing
// else, however long no key comes.
TEST(AltHelp, IdleTheKeyLoopWaitsWithoutWakingUp) {
  WriterSession s;
  s.start();
  s.type("a");
  // Counted after the a has been dealt with; a loop that polled would add reads during the ten
  // seconds that follow.
  const int reads = s.terminal.reads;
  s.advance(std::chrono::seconds(10));
  EXPECT_EQ(s.terminal.reads, reads) << "no poll after poll";
  s.type("b");
  EXPECT_EQ(s.textRow(1), "ab");
}

TEST(AltHelp, EveryAltCommandHasItsShiftBinding) {
  for (int n = 1; n <= 10; ++n) {
    WriterSession withAlt, withShift;
    for (WriterSession* s : {&withAlt, &withShift}) {
      s->start();
      s->type("   centre me");
    }
    withAlt.keys({keys::altF(n)});
    withShift.keys({keys::shiftF(n)});
    // Two sessions are compared with each other, so this also holds where neither key does
    // anything, as with F8 and F9.
    EXPECT_EQ(withShift.screen().dump(), withAlt.screen().dump()) << "F" << n;
    EXPECT_EQ(withShift.cursor(), withAlt.cursor()) << "F" << n;
    EXPECT_EQ(withShift.shortBeeps(), withAlt.shortBeeps()) << "F" << n;
  }
}

// A terminal that reports the Alt key going down and up, as the kitty
// keyboard protocol does, or one that cannot.
class AltReportingTerminal : public Terminal {
 public:
  void present(const Screen&) override {}
  std::optional<KeyEvent> readKey(const Screen&, std::optional<std::chrono::milliseconds> timeout) override {
    ++reads;
    if (timeout) ++timedReads;
    return next();
  }
  // Without reports the base class answers, and it ends in readKey(), so the call is counted in
  // reads and not in waits.
  std::optional<KeyEvent> readKeyOrAltChange(const Screen& screen, bool altSeen) override {
    if (!reports) return Terminal::readKeyOrAltChange(screen, altSeen);
    ++waits;
    lastAltSeen = altSeen;
    return next();
  }
  void discardTypeAhead() override {}
  bool altHeld() override { return false; }
  void bell() override {}
  DisplayType displayType() const override { return DisplayType::Colour; }

  // An empty queue and a queued nullopt look the same to the caller; in the script the second
  // stands for a change of Alt.
  std::optional<KeyEvent> next() {
    if (events.empty()) return std::nullopt;
    const auto event = events.front();
    events.pop_front();
    return event;
  }

  bool reports = false;
  std::deque<std::optional<KeyEvent>> events;
  int reads = 0;
  int timedReads = 0;
  int waits = 0;
  bool lastAltSeen = false;
};

TEST(AltHelp, TheKeyboardWaitsForAKeyOrForAltAndNeverPolls) {
  for (const bool reports : {false, true}) {
    AltReportingTerminal terminal;
    terminal.reports = reports;
    terminal.events = {KeyEvent::character('a'), std::nullopt, KeyEvent::refused()};
    Screen screen;
    Speaker speaker(terminal, [](std::chrono::milliseconds) {});
    int beeps = 0;
    speaker.onTone = [&](const Tone&) { ++beeps; };
    Keyboard keyboard(terminal, screen, speaker);
    int tasks = 0;
    const Keyboard::WaitTask task = keyboard.alsoBeforeWait([&] { ++tasks; });
    // The first two calls pass true and the third false, so lastAltSeen, false again at the end,
    // shows that the argument reaches the terminal.
    EXPECT_EQ(keyboard.waitForKeyOrAlt(true), Key::typed('a'));
    EXPECT_FALSE(keyboard.waitForKeyOrAlt(true)) << "an Alt change";
    EXPECT_FALSE(keyboard.waitForKeyOrAlt(false)) << "a refused key";
    EXPECT_EQ(beeps, 1) << "a refused key gives the short beep";
    EXPECT_EQ(tasks, 3) << "what is to be done before a wait is done before each";
    EXPECT_EQ(terminal.waits, reports ? 3 : 0);
    EXPECT_EQ(terminal.reads, reports ? 0 : 3);
    EXPECT_EQ(terminal.timedReads, 0) << "no time-out, no poll";
    if (reports) {
      EXPECT_FALSE(terminal.lastAltSeen);
    }
  }
}

}  // namespace
}  // namespace quil::test
