// What the user sees and what the keys do while a print run is at work: the
// printer may keep the program waiting (a slow printer command takes
// seconds to finish its job), and the screen of the run must be on the
// terminal meanwhile.

#include <gtest/gtest.h>

#include "main/tests/print_test_support.h"

namespace quil::test {
namespace {

constexpr const char* kPauseHint = "Press <Ctl><NumLock> to Pause";
const std::string kThanks = "Thank you for your order.\r\n\x1a";

// The keys from the main menu up to and including the one that starts a run
// whose pause notice comes up when it starts (the rolodex prompt shows its
// notice before).
struct RunCase {
  const char* name;
  std::vector<KeyInput> keys;
};

std::vector<KeyInput> stickerKeys() {
  std::vector<KeyInput> keys{"5", "3"};
  for (const char* line : {"QUIL OFFICE", "1 Main St", "Springfield", "IL", "USA"}) {
    keys.emplace_back(line);
    keys.emplace_back(keys::enter);
  }
  keys.insert(keys.end(), {"2", keys::enter, " "});
  return keys;
}

const std::vector<RunCase>& runCases() {
  static const std::vector<RunCase> cases = {
      {"letter to the record on show",
       {"4", "1", "3", keys::enter, "m", "THANKS", keys::enter, "f", "o", keys::enter, " "}},
      {"envelopes", {"5", "2", "1", "n", " ", " ", " "}},
      {"labels", {"5", "5", "1", " "}},
      {"envelope from the record view", {"4", "1", "2", keys::enter, "p", "n", " "}},
      {"stickers", stickerKeys()},
  };
  return cases;
}

struct RunSession : PrintSession {
  RunSession() { writeFile("THANKS.LTR", kThanks); }
  void typeAll(const std::vector<KeyInput>& input) {
    for (const KeyInput& key : input) keys({key});
  }
};

bool shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

TEST(PrintRunScreen, ThePauseNoticeIsOnTheTerminalWhileThePrinterFinishes) {
  for (const RunCase& c : runCases()) {
    SCOPED_TRACE(c.name);
    RunSession s;
    s.typeAll(c.keys);
    ASSERT_EQ(s.printer.printed.size(), 1u);
    const std::string& shown = s.printer.printed.back().shownAtEnd;
    EXPECT_TRUE(shows(shown, kPauseHint)) << shown;
  }
}

// A key typed while the letter to the record on show prints is thrown away
// when the run ends: it would act on the record view shown again.
TEST(PrintRunScreen, AKeyTypedDuringARunDoesNothingAfterIt) {
  struct Case {
    const char* key;
    const char* wouldHave;
  };
  for (const Case& c : {Case{"d", "deleted the record"}, Case{"c", "dialed"}, Case{"+", "stepped on"}}) {
    SCOPED_TRACE(c.wouldHave);
    RunSession s;
    s.typeAll({"4", "1", "3", keys::enter, "m", "THANKS", keys::enter, "f", "o", keys::enter});
    s.typeWhilePrinting({c.key});
    s.keys({" "});
    EXPECT_EQ(s.terminal.keysDiscarded, 1);
    EXPECT_EQ(s.block().recordTable[3].number, "3");
    EXPECT_FALSE(s.serial.isOpen);
    EXPECT_EQ(s.serial.output, "");
    EXPECT_EQ(s.text(5, 15, 4), "Cole") << "the view of the record the letter went to";
    EXPECT_EQ(s.text(22, 10, 6), "<C>all") << "waiting at its command lines";
  }
}

// The pauses inside a run wait for a key pressed for them.
TEST(PrintRunScreen, APauseInsideARunWaitsForAKeyPressedAfterIt) {
  struct Case {
    const char* name;
    std::vector<KeyInput> toRun;
    const char* pause;
  };
  for (const Case& c : {Case{"between envelopes", {"5", "2", "1", "n"}, "Load next Envelope--"},
                        Case{"between letters on single sheets",
                             {"5", "1", " ", "p", "THANKS", keys::enter, "s", "o", keys::enter},
                             "Press any key to continue"}}) {
    SCOPED_TRACE(c.name);
    RunSession s;
    s.writeFile("QUIL7", addressFile(threeAddressees()));
    s.typeAll(c.toRun);
    s.typeWhilePrinting({"x"});
    s.keys({" "});
    EXPECT_TRUE(shows(s.screen().dump(), c.pause)) << s.screen().dump();
    EXPECT_EQ(s.terminal.keysDiscarded, 1);
    const std::string secondZip = threeAddressees()[1].zipCode;
    EXPECT_FALSE(shows(s.printer.output, secondZip)) << "the x did not answer the pause";
    s.keys({" "});
    EXPECT_TRUE(shows(s.printer.output, secondZip)) << "the key pressed for it did";
  }
}

}  // namespace
}  // namespace quil::test
