// quil-print run as a user runs it, through a shell, as QUIL_PRINTER pipes
// each print job to it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "print/tests/poppler.h"
#include "print/tests/printer_streams.h"

namespace quil::print::test {
namespace {

// An exit code of -1 means the shell did not end by exiting; no test expects that value.
struct CommandResult {
  int exitCode = -1;
  std::string errors;
};

// GoogleTest builds a new fixture object for each test, so no two tests share a ScratchFolder
// object. Input files have to be written before run is called.
class PrintCommand : public ::testing::Test {
 protected:
  // Runs "quil-print <arguments>" in the scratch folder, on a system whose
  // paper is letter unless the environment given says otherwise.
  CommandResult run(const std::string& arguments, const std::string& environment = "PAPERSIZE=letter") {
    const auto errors = folder / "stderr.txt";
    // The paths are quoted, but environment and arguments reach the shell as they stand, so a
    // caller can pass redirections and has to quote special characters itself. env first drops
    // both variables, which keeps the settings of whoever runs the tests out of the result. An
    // environment argument replaces the default whole: with QUIL_PRINT_FORM=sticker, PAPERSIZE is
    // unset.
    const std::string command = "cd " + quoted(folder.path()) + " && env -u QUIL_PRINT_FORM -u PAPERSIZE " +
                                environment + " " + quoted(QUIL_PRINT_EXECUTABLE) + " " + arguments + " 2>" +
                                quoted(errors);
    // std::system waits for the shell, so the error file is complete when it is read. It returns a
    // wait status, not an exit code: on Linux an exit with 2 comes back as 512.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(errors)};
  }
  ScratchFolder folder{"print"};
};

// message leaves out the program's name and the line end, which the test adds. name becomes part
// of the test's name, so it takes only letters, digits and underscores.
struct FailureCase {
  const char* name;
  std::string arguments;
  int exitCode;
  std::string message;
};

class PrintCommandFailure : public PrintCommand, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PrintCommandFailure, OneLineOnStandardErrorAndNoOutput) {
  writeFile(folder / "RUN.PRN", "A\r\n");
  std::filesystem::create_directory(folder / "FOLDER");
  const CommandResult result = run(GetParam().arguments);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.errors, "quil-print: " + GetParam().message + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.pdf"));
}

// The exit code tells two kinds of failure apart: 2 for arguments that cannot be accepted, 1 for a
// file that cannot be read or written. The numbered case names out-1.pdf in its message, not the
// pattern.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PrintCommandFailure,
    ::testing::Values(
        FailureCase{"unknown_form", "--form postcard -o out.pdf RUN.PRN", 2,
                    "unknown form 'postcard' (forms: page, letter, a4, envelope, envelope-plain, "
                    "label, sticker, rolodex)"},
        FailureCase{"missing_input", "-o out.pdf MISSING.PRN", 1,
                    "cannot read MISSING.PRN: No such file or directory"},
        FailureCase{"input_is_a_folder", "-o out.pdf FOLDER", 1, "cannot read FOLDER: Is a directory"},
        FailureCase{"output_folder_missing", "-o NOWHERE/out.pdf RUN.PRN", 1,
                    "cannot write NOWHERE/out.pdf: No such file or directory"},
        FailureCase{"numbered_output_folder_missing", "-o NOWHERE/out-%n.pdf RUN.PRN", 1,
                    "cannot write NOWHERE/out-1.pdf: No such file or directory"},
        FailureCase{"bad_offset", "--offset-x left -o out.pdf RUN.PRN", 2,
                    "--offset-x wants a number of millimetres, not 'left'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCommand, PipedStreamBecomesAPdfOnStandardOutput) {
  writeFile(folder / "RUN.PRN", streams::labelRun(streams::kAddressees));
  const CommandResult result = run("--form label < RUN.PRN > labels.pdf");
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(pdfInfo(folder / "labels.pdf").pages, 3);
}

TEST_F(PrintCommand, EachJobTakesTheLowestFreeNumber) {
  writeFile(folder / "RUN.PRN", streams::alignmentSample());
  // Number 1 is taken by a file that is not even a PDF, so the two jobs have to get 2 and 3.
  writeFile(folder / "LETTERS-1.pdf", "kept");
  for (int job = 0; job < 2; ++job) EXPECT_EQ(run("-o 'LETTERS-%n.pdf' < RUN.PRN").exitCode, 0);
  EXPECT_EQ(readFile(folder / "LETTERS-1.pdf"), "kept");
  EXPECT_EQ(pdfInfo(folder / "LETTERS-2.pdf").pages, 1);
  EXPECT_EQ(pdfInfo(folder / "LETTERS-3.pdf").pages, 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "LETTERS-4.pdf"));
}

TEST_F(PrintCommand, NamedOutputIsReplacedWholeWithNothingLeftBeside) {
  writeFile(folder / "RUN.PRN", streams::alignmentSample());
  writeFile(folder / "out.pdf", std::string(100000, 'x'));
  EXPECT_EQ(run("-o out.pdf RUN.PRN").exitCode, 0);
  EXPECT_TRUE(readFile(folder / "out.pdf").starts_with("%PDF-"));
  int files = 0;
  // A temporary file left behind by the program would make the count four.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 3);  // the stream, the PDF and the captured errors
}

TEST_F(PrintCommand, TruncatedEscapeRendersWhatCameBefore) {
  // The stream ends in a lone escape with no command byte after it. The offset of -6.35 mm is
  // -0.25 inch or -18 points, which cancels the 18 point left margin.
  writeFile(folder / "RUN.PRN", "Truncated\r\n\x1b");
  // Back by the exact letter form's quarter-inch margin, so the text starts at the page's edge.
  EXPECT_EQ(run("--exact --offset-x -6.35 -o out.pdf RUN.PRN").exitCode, 0);
  EXPECT_EQ(layoutLines(folder / "out.pdf", 1), std::vector<std::string>{"Truncated"});
}

struct NothingCase {
  const char* name;
  // Made when the test runs, not while the test cases are registered.
  std::string (*stream)();
};

class NothingToPrint : public PrintCommand, public ::testing::WithParamInterface<NothingCase> {};

// A blank sheet through lp is paper wasted: a stream without ink makes no PDF.
TEST_P(NothingToPrint, SaysSoAndWritesNoPdf) {
  writeFile(folder / "RUN.PRN", GetParam().stream());
  for (const std::string output : {"-o out.pdf", "-o 'job-%n.pdf'", "> out.pdf"}) {
    std::filesystem::remove(folder / "out.pdf");
    const CommandResult result = run(output + " RUN.PRN");
    EXPECT_EQ(result.exitCode, 0) << output;
    EXPECT_EQ(result.errors, "quil-print: nothing to print\n") << output;
    EXPECT_FALSE(std::filesystem::exists(folder / "job-1.pdf")) << output;
    // For a redirection the shell creates out.pdf before the program starts, so the file is there
    // but has to be empty; with -o it must not exist.
    if (output.starts_with(">"))
      EXPECT_EQ(readFile(folder / "out.pdf"), "");
    else
      EXPECT_FALSE(std::filesystem::exists(folder / "out.pdf")) << output;
  }
}

// Each stream lacks ink in its own way. The last one holds a form feed and the byte 0xff, a blank
// on the printer, so neither of them may count as something to print.
INSTANTIATE_TEST_SUITE_P(
    Streams, NothingToPrint,
    ::testing::Values(NothingCase{"empty", [] { return std::string(); }},
                      // A sticker count of 0 prints nothing at all.
                      NothingCase{"no_stickers",
                                  [] {
                                    return streams::stickers({"SALE", "", "", "", ""}, 0);
                                  }},
                      // The printer prompt's reset, then no letter.
                      NothingCase{
                          "reset_only",
                          [] { return streams::formLetterRun({}, streams::kBalanceLetter, nullptr); }},
                      NothingCase{"resets_line_ends_and_blanks",
                                  [] { return std::string("\x1b@\r\n   \r\n\xff\x0c\x1b@\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCommand, AnExistingOutputIsKeptWhenThereIsNothingToPrint) {
  writeFile(folder / "out.pdf", "the last job");
  writeFile(folder / "RUN.PRN", "\r\n");
  EXPECT_EQ(run("-o out.pdf RUN.PRN").exitCode, 0);
  EXPECT_EQ(readFile(folder / "out.pdf"), "the last job");
}

// The sticker screen asks for lines of 35 characters and prints the first
// double width: on a label only 17 of them fit, and the W is cut in half.
const StickerText kFragile{{"FRAGILE - HANDLE WITH CARE", "Glass", "", "", "This side up"}};

// "FRAGILE - HANDLE " is 17 characters, so the report starts with the W, the 18th. An overrun is
// only a warning: the exit code is 0 and both pages are still in the PDF.
TEST_F(PrintCommand, TextPastTheRightEdgeIsReportedWithItsPageAndLine) {
  writeFile(folder / "RUN.PRN", streams::stickers(kFragile, 2));
  const CommandResult result = run("--form label -o out.pdf RUN.PRN");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors,
            "quil-print: page 1, line 1: \"WITH CARE\" runs past the right edge of the paper\n"
            "quil-print: page 2, line 1: \"WITH CARE\" runs past the right edge of the paper\n");
  EXPECT_EQ(pdfInfo(folder / "out.pdf").pages, 2);
}

// The sticker is 7 inches or 504 points wide and a double width character takes 14.4 points, so 35
// of them fill it exactly (35 x 14.4 = 504) and nothing is reported. The 26 characters of kFragile
// need only 374.4.
TEST_F(PrintCommand, TheStickerFormHoldsThirtyFiveDoubleWidthCharacters) {
  writeFile(folder / "RUN.PRN", streams::stickers({{std::string(35, 'W'), std::string(35, 'w')}}, 1) +
                                    streams::stickers(kFragile, 1));
  const CommandResult result = run("-o out.pdf RUN.PRN", "QUIL_PRINT_FORM=sticker");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  const PdfInfo info = pdfInfo(folder / "out.pdf");
  EXPECT_EQ(info.pages, 2);
  EXPECT_EQ(info.pageSize, "504 x 67.5 pts");
  const auto widest = wordBoxes(folder / "out.pdf", 1);
  ASSERT_EQ(widest.size(), 2u);
  EXPECT_EQ(widest[0].text, std::string(35, 'W'));
  EXPECT_NEAR(widest[0].right, 504, 1);
  const auto fragile = wordBoxes(folder / "out.pdf", 2);
  const auto care =
      std::find_if(fragile.begin(), fragile.end(), [](const WordBox& box) { return box.text == "CARE"; });
  ASSERT_NE(care, fragile.end());
  EXPECT_LT(care->right, 504);
}

TEST_F(PrintCommand, TextPastTheLowerEdgeIsReportedToo) {
  // Six lines on one label: the sixth falls in the gap below it.
  std::string stream;
  for (int line = 1; line <= 6; ++line) stream += "Line " + std::to_string(line) + "\r\n";
  writeFile(folder / "RUN.PRN", stream);
  const CommandResult result = run("--form label -o out.pdf RUN.PRN");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "quil-print: page 1, line 6: \"Line 6\" runs past the lower edge of the paper\n");
}

// 25 labels overrun by one line each. 20 of them are named and the other 5 are summed up in a last
// line, which makes 21.
TEST_F(PrintCommand, ManyLinesOffThePaperEndInACount) {
  writeFile(folder / "RUN.PRN", streams::stickers(kFragile, 25));
  const CommandResult result = run("--form label -o out.pdf RUN.PRN");
  EXPECT_EQ(result.exitCode, 0);
  const auto lines = std::count(result.errors.begin(), result.errors.end(), '\n');
  EXPECT_EQ(lines, 21);
  EXPECT_TRUE(result.errors.ends_with("quil-print: and 5 more lines run past the paper's edges\n"))
      << result.errors;
}

// A letter from another editor sets its printer up first; what quil-print
// does not carry out is counted, never printed.
TEST_F(PrintCommand, CodesNotCarriedOutAreCountedInOneLine) {
  // The literals are split because a hex escape takes in every hex digit after it: "\x1bC" in one
  // piece would be read as a single number. The parameter of Esc C, 0x42, is the letter B, which
  // the last check looks for as a sign of a parameter printed as text.
  const streams::Letter setUp{
      {"\x1b"
       "C\x42\x1bl\x05"
       "Dear customer,",
       "\x1bl\x05Thank you.\x1bW1 \x1b\x19\x01"}};
  writeFile(folder / "RUN.PRN", streams::formLetterRun({streams::kAddressees[0]}, setUp, nullptr));
  const CommandResult result = run("-o out.pdf RUN.PRN");
  EXPECT_EQ(result.exitCode, 0);
  // One Esc C, two Esc l and one Esc 25 make 4; Esc W is carried out and so not counted. The byte
  // 0x19 is unprintable and is named by its number.
  EXPECT_EQ(result.errors,
            "quil-print: skipped 4 printer codes it does not carry out: Esc 25, Esc C, Esc l (2 times)\n");
  const std::string text = commandOutput("pdftotext " + quoted(folder / "out.pdf") + " -");
  EXPECT_NE(text.find("Dear customer,"), std::string::npos) << text;
  // This holds only while nothing else in the letter or the address has a capital B.
  EXPECT_EQ(text.find("B"), std::string::npos) << text;
}

TEST_F(PrintCommand, HelpGoesToStandardOutput) {
  const CommandResult result = run("--help > help.txt");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(readFile(folder / "help.txt").starts_with("Usage: quil-print"));
}

}  // namespace
}  // namespace quil::print::test
