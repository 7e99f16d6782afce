/*
 * Checks how key events become keys and how a program receives them through poll and wait. Some
 * tests call translate directly. The others run a small program in a session, which stops at a
 * wait and goes on when the test sends keys or advances the clock. Results land in locals the
 * program captures, so they can be checked while it is still waiting.
 */
#include "common/keyboard.h"

#include <gtest/gtest.h>

#include "common/harness/session.h"

namespace quil {
namespace {

using test::Session;
namespace keys = test::keys;

TEST(Keyboard, CapsLockTurnsTheCaseOfLettersAsTheRealKeyWould) {
  Session s;
  Keyboard& keyboard = s.platform().keyboard;
  keyboard.setCapsLock(true);
  EXPECT_EQ(keyboard.translate(KeyEvent::character('a')), Key::typed('A'));
  EXPECT_EQ(keyboard.translate(KeyEvent::character('A')), Key::typed('a'));
  EXPECT_EQ(keyboard.translate(KeyEvent::character('1')), Key::typed('1'));
  keyboard.setCapsLock(false);
  EXPECT_EQ(keyboard.translate(KeyEvent::character('a')), Key::typed('a'));
}

TEST(Keyboard, NumLockDecidesWhatTheKeypadGives) {
  Session s;
  Keyboard& keyboard = s.platform().keyboard;
  keyboard.setNumLock(true);
  EXPECT_EQ(keyboard.translate(KeyEvent::keypad('8')), Key::typed('8'));
  keyboard.setNumLock(false);
  EXPECT_EQ(keyboard.translate(KeyEvent::keypad('8')), Key::extended(key::kUp));
  EXPECT_EQ(keyboard.translate(KeyEvent::keypad('.')), Key::extended(key::kDelete));
  // The plus key has no second meaning on the keypad, so it stays a typed character with the lock
  // off.
  EXPECT_EQ(keyboard.translate(KeyEvent::keypad('+')), Key::typed('+'));
}

TEST(Keyboard, PollGivesNothingOrTheWholeKeyAndWaitGivesZeroForAnArrow) {
  Session s;
  std::vector<std::string> polled;
  std::vector<char> waited;
  s.add("T", [&](Platform& p) {
    polled.push_back(p.keyboard.poll().text());
    polled.push_back(p.keyboard.poll().text());
    waited.push_back(p.keyboard.wait());
    waited.push_back(p.keyboard.wait());
    // This last wait holds the program, so that it does not end while the results are being
    // checked.
    p.keyboard.wait();
  });
  s.start("T");
  s.advance(Keyboard::kPollWait);
  // The advance ends only the first poll. The second poll has begun by then and is still waiting,
  // so it has added nothing yet.
  ASSERT_EQ(polled.size(), 1u);
  EXPECT_EQ(polled[0], "");
  s.keys({keys::left});
  ASSERT_EQ(polled.size(), 2u);
  // The length is given because the text starts with a zero byte, where a plain literal would end.
  EXPECT_EQ(polled[1], std::string("\0K", 2));
  s.keys({keys::up, "x"});
  // An arrow takes up one whole wait. Its second code is not left over, or the next wait would
  // return that instead of x.
  EXPECT_EQ(waited, (std::vector<char>{'\0', 'x'}));
}

TEST(Keyboard, ARefusedCharacterBeepsAndIsNotDelivered) {
  Session s;
  std::string got;
  s.add("T", [&](Platform& p) {
    for (;;) got += p.keyboard.wait();
  });
  s.start("T");
  s.keys({KeyEvent::refused(), "a"});
  EXPECT_EQ(got, "a");
  EXPECT_EQ(s.shortBeeps(), 1);
}

TEST(Keyboard, TheCapsLockKeyTurnsTheLockWithoutBeingAKey) {
  Session s;
  std::string got;
  s.add("T", [&](Platform& p) {
    for (;;) got += p.keyboard.wait();
  });
  s.start("T");
  const KeyEvent capsLock = KeyEvent::capsLockKey();
  // Only b and C fall between the two lock keys, so they change case: b gives B and C gives c.
  s.keys({"a", capsLock, "b", "C", capsLock, "d"});
  EXPECT_EQ(got, "aBcd");
  EXPECT_FALSE(s.platform().keyboard.capsLock());
  s.keys({capsLock});
  EXPECT_TRUE(s.platform().keyboard.capsLock());
  EXPECT_EQ(s.shortBeeps(), 0) << "the lock key is taken, not refused";
}

TEST(Keyboard, LockStatesAreSavedAndPutBackTogether) {
  Session s;
  Keyboard& keyboard = s.platform().keyboard;
  keyboard.setCapsLock(true);
  const Keyboard::Locks before = keyboard.locks();
  EXPECT_EQ(before, (Keyboard::Locks{true, false}));
  keyboard.setCapsLock(false);
  // Both locks now differ from the saved pair, so a restore that put back only one would show.
  keyboard.setNumLock(true);
  keyboard.restoreLocks(before);
  EXPECT_TRUE(keyboard.capsLock());
  EXPECT_FALSE(keyboard.numLock());
}

}  // namespace
}  // namespace quil

namespace quil {
namespace {

// A program's task runs before every wait while its handle lives, and no
// more once the program (and with it the handle) is gone.
TEST(Keyboard, AWaitTaskRunsBeforeEachWaitWhileItsHandleLives) {
  test::Session s;
  int runs = 0;
  int runsAtSecondKey = 0;
  s.add("T", [&](Platform& p) {
    {
      Keyboard::WaitTask task = p.keyboard.alsoBeforeWait([&] { ++runs; });
      p.keyboard.waitKey();
      // The registration must follow the move: the emptied handle may neither end the task nor
      // make it run twice before the next wait.
      Keyboard::WaitTask moved = std::move(task);
      p.keyboard.waitKey();
      runsAtSecondKey = runs;
    }
    p.keyboard.waitKey();
    p.keyboard.waitKey();
  });
  s.start("T");
  // The keys a and b answer the two waits inside the block and c the first one outside. The
  // program then stands at its fourth wait, so two waits have begun without the task.
  s.keys({"a", "b", "c"});
  EXPECT_EQ(runsAtSecondKey, 2) << "once before each of the two waits, the moved handle still holding it";
  EXPECT_EQ(runs, 2) << "not after the handle went";
}

}  // namespace
}  // namespace quil
