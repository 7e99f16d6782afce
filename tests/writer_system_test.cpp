// The word processor in a real terminal: narrowed margins that keep the
// letter whole, a letter offered back after the terminal closed, and typed
// characters the code page lacks.

#include <gtest/gtest.h>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

class WriterInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  }
  // The main program on the demo file, then its menu key 6.
  void openWriter(TmuxSession& session) {
    ASSERT_TRUE(session.started());
    ASSERT_SHOWS(session, "Which Data File would you like to use today");
    session.type("CLIENTS");
    session.press("Enter");
    ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
    session.press("6");
    ASSERT_SHOWS(session, "REFORM", "L 1");
  }
  ScratchFolder folder{"system"};
};

std::string crLfFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + '\x1A';
}

void pressTimes(TmuxSession& session, const std::string& key, int times) {
  for (int i = 0; i < times; ++i) session.press(key);
}

TEST_F(WriterInATerminal, NarrowingAndWideningTheMarginsKeepsTheLetterByteForByte) {
  const std::vector<std::string> letter = {
      "We thank you for your order of the twelfth, which reached us today.",
      "The forty cases of the Model 7 lamps will leave our store Monday,",
      "the rest of the order as soon as the maker sends it to us here.",
      "Please let us know if the lamps should go to your other address.",
  };
  folder.put("ORDER.LTR", crLfFile(letter));
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  openWriter(session);
  session.press("F6");
  ASSERT_SHOWS(session, "ENTER FILENAME TO BE LOADED");
  session.type("ORDER.LTR");
  session.press("Enter");
  ASSERT_SHOWS(session, "the rest of the order as soon as the maker sends it to us here.");
  // The right margin from 75 to 65.
  session.press("F8");
  ASSERT_SHOWS(session, "MOVE CURSOR TO LEFT MARGIN SETTING");
  session.press("Enter");
  ASSERT_SHOWS(session, "MOVE CURSOR TO RIGHT MARGIN SETTING");
  pressTimes(session, "Left", 10);
  session.press("Enter");
  ASSERT_SHOWS(session, "C 5");
  pressTimes(session, "Down", 4);
  ASSERT_SHOWS(session, "L 5");
  session.press("F1");
  // Only the first 60 characters show (the pane drops the blanks after them).
  ASSERT_SHOWS(session, "\n    The forty cases of the Model 7 lamps will leave our store Mo\n");
  // And back to 75.
  session.press("F8");
  ASSERT_SHOWS(session, "MOVE CURSOR TO LEFT MARGIN SETTING");
  session.press("Enter");
  ASSERT_SHOWS(session, "MOVE CURSOR TO RIGHT MARGIN SETTING");
  pressTimes(session, "Right", 10);
  session.press("Enter");
  session.press("F1");
  ASSERT_SHOWS(session, "The forty cases of the Model 7 lamps will leave our store Monday,");
  session.press("F5");
  ASSERT_SHOWS(session, "ENTER FILENAME TO BE SAVED");
  session.type("BACK");
  session.press("Enter");
  ASSERT_SHOWS(session, "FILE BACK.LTR HAS BEEN SAVED");
  // The letter as it was, with the blank line LOAD adds after the last.
  std::vector<std::string> loaded = letter;
  loaded.emplace_back();
  EXPECT_EQ(folder.get("BACK.LTR"), crLfFile(loaded));
}

TEST_F(WriterInATerminal, ALetterTypedBeforeTheTerminalClosedIsOfferedBack) {
  {
    TmuxSession session(kPrograms / "QUIL11", folder.path());
    openWriter(session);
    session.type("Dear Sir:");
    session.press("Enter");
    session.type("never saved");
    ASSERT_SHOWS(session, "C 16");
    // A resize while it waits: the screen is drawn again at once.
    session.resize(70, 20);
    ASSERT_SHOWS(session, "This program needs a terminal");
    session.resize(80, 25);
    ASSERT_SHOWS(session, "    never saved", "REFORM");
  }  // the terminal goes: the writer gets its hang-up
  EXPECT_TRUE(fs::exists(folder.path() / ".quil-letter"));
  TmuxSession again(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(again.started());
  ASSERT_SHOWS(again, "Which Data File would you like to use today");
  again.type("CLIENTS");
  again.press("Enter");
  ASSERT_SHOWS(again, "FILE IN USE: CLIENTS.DAT");
  again.press("6");
  ASSERT_SHOWS(again, "A letter typed but not saved was kept from the last run", "(2 lines, ",
               "Recover it? (Y/N)");
  again.press("y");
  ASSERT_SHOWS(again, "    Dear Sir:", "    never saved", "REFORM");
  again.press("F5");
  ASSERT_SHOWS(again, "ENTER FILENAME TO BE SAVED");
  again.type("KEPT");
  again.press("Enter");
  ASSERT_SHOWS(again, "FILE KEPT.LTR HAS BEEN SAVED");
  EXPECT_EQ(folder.get("KEPT.LTR"), crLfFile({"Dear Sir:", "never saved"}));
  ASSERT_SHOWS(again, "REFORM");
  EXPECT_FALSE(fs::exists(folder.path() / ".quil-letter")) << "saved: the copy is gone";
}

TEST_F(WriterInATerminal, CharactersTheCodePageLacksAreTypedAsTheirNearForms) {
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  openWriter(session);
  session.type("Café crème – “quoted” €5");
  ASSERT_SHOWS(session, "    Café crème - \"quoted\" EUR5");
}

}  // namespace
}  // namespace quil::system_test
