/*
 * Prints from an editor session and compares the exact bytes the printer received. F7 shows a
 * prompt on row 25 and sends nothing until a key is pressed; then a reset and an empty line go
 * out, followed by the text line by line. A page break or a printer failure stops the output and
 * waits for a key. Afterwards the help lines return and the cursor is where it was.
 */
#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

// The defaults match margins 5 and 75. Short text is filled up with blanks: "Dear Sir:" becomes 4
// + 9 + 61 = 74 characters and then CR LF, and an empty line is 74 blanks. Text longer than the
// width would be cut by the resize.
std::string printedLine(const std::string& text, int blanks = 4, int width = 70) {
  std::string line = repeated(' ', blanks) + text;
  line.resize(static_cast<std::size_t>(blanks + width), ' ');
  return line + "\r\n";
}

// Escape and @, the ESC/P command that resets the printer.
const std::string kReset = "\x1b@";
// The reset takes a column of the first, empty line.
const std::string kFirstLine = kReset + "   \r\n";

TEST(Printing, EachLineGoesOutFromTheLeftMarginAtTheFullWidth) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::enter});
  s.keys({keys::enter});
  s.type("Yours");
  s.keys({keys::f(7)});
  EXPECT_EQ(s.row(25).substr(0, 71),
            "             PREPARE PRINTER, PRESS ANY KEY WHEN READY                 ");
  EXPECT_TRUE(s.printer.output.empty()) << "nothing before the key";
  s.keys({"x"});
  EXPECT_EQ(s.printer.output, kFirstLine + printedLine("Dear Sir:") + printedLine("") + printedLine("Yours"))
      << "and no form feed after the last line";
  EXPECT_EQ(s.printer.jobs, 1);
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ");
  EXPECT_EQ(s.cursor(), (std::pair{3, 10}));
}

TEST(Printing, APageBreakSendsAFormFeedAndWaitsForANewSheet) {
  WriterSession s;
  s.start();
  s.type("page one");
  s.keys({keys::enter, keys::altF(2)});
  s.type("page two");
  s.keys({keys::f(7), "x"});
  // The break line goes out as a form feed in place of its text, and page two is held back until
  // the next key.
  EXPECT_EQ(s.printer.output, kFirstLine + printedLine("page one") + "\f\r\n");
  EXPECT_EQ(s.row(25).substr(0, 78),
            "      INSERT A NEW PAGE IN PRINTER  PRESS ANY KEY TO CONTINUE                 ");
  EXPECT_EQ(s.toneCount(Tone{1760, 5}), 1);
  s.keys({"x"});
  EXPECT_EQ(s.printer.output, kFirstLine + printedLine("page one") + "\f\r\n" + printedLine("page two"));
  EXPECT_EQ(s.printer.jobs, 1) << "one print job for the whole text";
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ");
}

TEST(Printing, NarrowMarginsPrintFewerBlanksAndCharacters) {
  WriterSession s;
  s.start();
  // MARG: the left margin to 2, the right one to 30.
  s.keys({keys::f(8), keys::left, keys::left, keys::left, keys::enter});
  // 75 - 45 = 30, well above the limit of 12 that a left margin of 2 sets.
  std::vector<KeyEvent> left(45, keys::left);
  s.script(left);
  s.keys({keys::enter});
  s.type("Short");
  s.keys({keys::f(7), "x"});
  // A left margin of 2 gives one blank, and the reset takes it on the first line, so nothing is
  // left before the CR LF. The width is 30 - 2 = 28.
  EXPECT_EQ(s.printer.output, kReset + "\r\n" + printedLine("Short", 1, 28));
}

// One way for the printer to fail: the code it reports, and the message expected on row 25 from
// the given column.
struct PrinterCase {
  const char* what;
  int code;
  int column;
  const char* message;
};

TEST(Printing, APrinterThatFailsShowsItsMessageAndWaitsForEnter) {
  const PrinterCase cases[] = {
      {"switched off", 24, 15, " [PRINTER NOT READY]  Press [RETURN] when ready. "},
      {"a fault", 25, 15, " [PRINTER NOT READY]  Press [RETURN] when ready. "},
      {"out of paper", 27, 12, " YOUR PRINTER IS OUT OF PAPER. Press [RETURN] when ready. "},
  };
  for (const PrinterCase& c : cases) {
    WriterSession s;
    s.start();
    s.type("Dear Sir:");
    s.printer.failure = c.code;
    s.printer.sendsBeforeFailure = 1;
    s.keys({keys::f(7), "x"});
    const auto length = static_cast<int>(std::string(c.message).size());
    EXPECT_EQ(s.text(25, c.column, length), c.message) << c.what;
    // Beeps are counted from here, so earlier ones do not matter; "a" and Esc must add exactly
    // two.
    const int beeps = s.standardBeeps();
    s.keys({"a", keys::esc});
    EXPECT_EQ(s.standardBeeps(), beeps + 2) << c.what << ": keys other than Enter beep";
    EXPECT_EQ(s.text(25, c.column, length), c.message) << c.what;
    // The printer works again before Enter is pressed, so a print-out that was resumed or started
    // anew could succeed. The job count of 1 rules out a second job.
    s.printer.failure.reset();
    s.keys({keys::enter});
    EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << c.what;
    EXPECT_EQ(s.cursor(), (std::pair{1, 14})) << c.what;
    EXPECT_EQ(s.printer.jobs, 1) << c.what << ": the job ended, the print-out is not resumed";
    s.keys({"!"});
    EXPECT_EQ(s.textRow(1), "Dear Sir:!") << c.what << ": editing goes on";
  }
}

}  // namespace
}  // namespace quil::test
