/*
 * Runs the subset notice as a small program of its own and checks its texts and what each key
 * leads to. The session starts the program, keys are fed to it, and the tests read the recorded
 * answer, the screen and the open files.
 */
#include "main/subset_notice.h"

#include <gtest/gtest.h>

#include "common/harness/session.h"

namespace quil::test {
namespace {

// The notice on its own: the program shows it once and records the answer.
struct NoticeSession : Session {
  NoticeSession() {
    add("T", [this](Platform& p) {
      MainContext c(p);
      answer = askAboutSubset(c);
      // Keeps the program waiting after the answer, so that the tests look at it while it still
      // runs.
      p.keyboard.wait();
    });
    // An open file lets the tests tell an answer that closes the files from one that leaves them
    // open.
    files().open(1, "QUIL7", FileSystem::Mode::Output);
    start("T");
  }
  std::optional<SubsetAnswer> answer;
};

TEST(SubsetNotice, ShowsItsTextsOverTheMenuPanel) {
  NoticeSession s;
  EXPECT_EQ(s.text(11, 27, 30), "This function assumes that you");
  EXPECT_EQ(s.text(13, 27, 23), "database to to be used.");
  EXPECT_EQ(s.text(16, 27, 26), "   <P>rint   or   <S>elect");
  EXPECT_EQ(s.text(18, 32, 21), "<ESC>ape to Main Menu");
}

TEST(SubsetNotice, PrintsOnPInEitherCaseAndBeepsAtOtherKeys) {
  for (const char* print : {"P", "p"}) {
    NoticeSession s;
    s.keys({"x", print});
    EXPECT_EQ(s.answer, SubsetAnswer::Print);
    EXPECT_EQ(s.shortBeeps(), 1);
    EXPECT_TRUE(s.files().isOpen(1)) << "printing goes on with the files as they are";
  }
}

TEST(SubsetNotice, EscapeClosesTheFilesAndSelectChainsToTheSelection) {
  NoticeSession escaped;
  escaped.keys({keys::esc});
  EXPECT_EQ(escaped.answer, SubsetAnswer::Escape);
  EXPECT_FALSE(escaped.files().isOpen(1));

  NoticeSession select;
  select.keys({"s"});
  EXPECT_EQ(select.leftTo(), "QUIL4");
  // The chain leaves the program before askAboutSubset returns, so no answer is ever recorded.
  EXPECT_FALSE(select.answer);
  EXPECT_EQ(select.row(11), std::string(80, ' ')) << "the screen is cleared before the chain";
}

}  // namespace
}  // namespace quil::test
