/*
 * Checks how a terminal's description is read: withoutPadding cuts the delay marks of terminfo out
 * of a capability string, and describeTerminal turns TERM into colours and screen switches. The
 * second test works through the process environment, so a TermVariable holds TERM for one table
 * row and puts it back before the next.
 */
#include "common/real/terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quil {
namespace {

TEST(Terminfo, PaddingIsTakenOutOfCapabilities) {
  struct Case {
    const char* given;
    const char* sent;
  };
  // Only a complete "$<...>" goes; an unclosed one, or a "$" and "<" apart, is ordinary text.
  const Case cases[] = {
      {"\x1b[?1049h", "\x1b[?1049h"},
      {"\x1b[H$<5>\x1b[2J", "\x1b[H\x1b[2J"},
      {"$<100/*>", ""},
      {"a$<1>b$<2>c", "abc"},
      {"unclosed $<5", "unclosed $<5"},
      {"$ and < apart", "$ and < apart"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(withoutPadding(c.given), c.sent) << c.given;
}

// Sets TERM for one test and puts it back.
class TermVariable {
 public:
  explicit TermVariable(const char* value) {
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TERM")) old_ = old;
    ::setenv("TERM", value, 1);
  }
  ~TermVariable() {
    if (old_)
      ::setenv("TERM", old_->c_str(), 1);
    else
      ::unsetenv("TERM");
  }
  TermVariable(const TermVariable&) = delete;
  TermVariable& operator=(const TermVariable&) = delete;

 private:
  // Empty when TERM was not set at all, which differs from set to "": the destructor then removes
  // the variable.
  std::optional<std::string> old_;
};

TEST(Terminfo, TheDescriptionOfTermIsRead) {
  struct Case {
    const char* term;
    bool known;
    bool coloured;  // eight colours or more
    bool alternateScreen;
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true},
      {"xterm-mono", true, false, true},
      {"vt100", true, false, false},
      {"quil-no-such-terminal", false, false, false},
  };
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TermVariable term(c.term);
    const TerminalDescription description = describeTerminal(fd);
    EXPECT_EQ(description.known, c.known);
    EXPECT_EQ(description.colours >= 8, c.coloured) << description.colours;
    EXPECT_EQ(!description.enterScreen.empty(), c.alternateScreen);
    EXPECT_EQ(!description.leaveScreen.empty(), c.alternateScreen);
    EXPECT_EQ(description.enterScreen.find("$<"), std::string::npos);
  }
  ::close(fd);
}

}  // namespace
}  // namespace quil
