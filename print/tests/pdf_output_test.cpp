// The system's print runs rendered to PDF and read back with poppler's tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/text.h"
#include "print/pdf_document.h"
#include "print/printer_stream.h"
#include "print/tests/poppler.h"
#include "print/tests/printer_streams.h"

namespace quil::print::test {
namespace {

std::filesystem::path rendered(const ScratchFolder& folder, const std::string& stream, const Form& form,
                               Nudge nudge = {}, const std::string& name = "out.pdf") {
  const auto path = folder / name;
  writeFile(path, renderPdf(layOutStream(stream, form.linesPerPage).pages, form, nudge));
  return path;
}

// A form as quil-print uses it by default: sheets fitted into their
// printable area.
Form form(std::string_view name) { return fittedToPrintableArea(findForm(name).value()); }
// A form at the exact dot-matrix geometry.
Form exactForm(std::string_view name) { return findForm(name).value(); }

// The words of a printed line: text at a column, split at its blanks as
// pdftotext splits it; on a double-width line every character takes two
// columns.
struct PrintedLine {
  int line;
  int column;
  std::string text;
  bool doubleWidth = false;
};
std::vector<PrintedWord> wordsOf(const std::vector<PrintedLine>& lines) {
  std::vector<PrintedWord> words;
  for (const PrintedLine& printed : lines) {
    const int step = printed.doubleWidth ? 2 : 1;
    for (std::size_t i = 0; i < printed.text.size();) {
      if (printed.text[i] == ' ') {
        ++i;
        continue;
      }
      const int column = printed.column + static_cast<int>(i) * step;
      const std::size_t end = std::min(printed.text.find(' ', i), printed.text.size());
      words.push_back({printed.line, column, printed.text.substr(i, end - i)});
      i = end;
    }
  }
  return words;
}

// In reading order, as pdftotext reports them.
std::vector<PrintedWord> sorted(std::vector<PrintedWord> words) {
  std::sort(words.begin(), words.end(), [](const PrintedWord& a, const PrintedWord& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return words;
}

std::vector<PrintedWord> wordsOnPageSorted(const std::filesystem::path& pdf, int page, const Form& paper,
                                           Nudge nudge = {}) {
  return sorted(wordsOnPage(pdf, page, paper, nudge));
}

TEST(EnvelopeRun, ThreeRecordsWithReturnAddressMakeThreeEnvelopes) {
  ScratchFolder folder{"print"};
  const auto pdf =
      rendered(folder, streams::envelopeRun(streams::kAddressees, &streams::kLetterhead), form("envelope"));
  const PdfInfo info = pdfInfo(pdf);
  EXPECT_EQ(info.pages, 3);
  EXPECT_EQ(info.pageSize, "684 x 297 pts");
  const std::vector<PrintedLine> returnAddress{
      {0, 0, "ACME"}, {1, 0, "100 Main Street"}, {2, 0, "Springfield, IL 62701"}};
  const auto withReturnAddress = [&](std::vector<PrintedLine> address) {
    address.insert(address.begin(), returnAddress.begin(), returnAddress.end());
    return wordsOf(address);
  };
  EXPECT_EQ(wordsOnPageSorted(pdf, 1, form("envelope")), withReturnAddress({{11, 39, "Mary Jones"},
                                                                            {12, 39, "Ph.D."},
                                                                            {13, 39, "Jones & Sons"},
                                                                            {14, 39, "12 Oak Lane"},
                                                                            {15, 39, "Dayton, OH  45402"}}));
  EXPECT_EQ(wordsOnPageSorted(pdf, 2, form("envelope")),
            withReturnAddress({{11, 39, "Bob Smith"}, {12, 39, "Fargo, ND  58102"}}));
  // A title of two blanks is a line of blanks: the company comes a line lower.
  EXPECT_EQ(
      wordsOnPageSorted(pdf, 3, form("envelope")),
      withReturnAddress(
          {{11, 39, "Ann Lee"}, {13, 39, "Lee Crafts"}, {14, 39, "9 Elm St."}, {15, 39, "Reno, NV  89501"}}));
}

TEST(EnvelopeRun, WithoutReturnAddressTheBlockStartsOnTheSecondLine) {
  ScratchFolder folder{"print"};
  const auto pdf =
      rendered(folder, streams::envelopeRun({streams::kAddressees[1]}, nullptr), form("envelope"));
  EXPECT_EQ(pdfInfo(pdf).pages, 1);
  EXPECT_EQ(wordsOnPageSorted(pdf, 1, form("envelope")),
            wordsOf({{1, 39, "Bob Smith"}, {2, 39, "Fargo, ND  58102"}}));
}

// A No. 10 envelope carries its address about 2 inches from the top and 4
// from the left; the run without return address puts the block after one
// empty line, which on the envelope form left it half an inch from the top.
TEST(EnvelopeRun, WithoutReturnAddressThePlainFormPutsTheBlockWhereAddressesGo) {
  ScratchFolder folder{"print"};
  const Form plain = form("envelope-plain");
  const auto pdf = rendered(
      folder, streams::envelopeRun({streams::kAddressees[0], streams::kAddressees[1]}, nullptr), plain);
  const PdfInfo info = pdfInfo(pdf);
  EXPECT_EQ(info.pages, 2);
  EXPECT_EQ(info.pageSize, "684 x 297 pts");
  for (const int page : {1, 2}) {
    const auto boxes = wordBoxes(pdf, page);
    ASSERT_FALSE(boxes.empty());
    // The block's first word: its line's top 2 inches down, the line 4 in.
    EXPECT_NEAR(boxes.front().left, 4 * 72, 1) << boxes.front().text;
    EXPECT_NEAR((boxes.front().top + boxes.front().bottom) / 2, 2 * 72 + 6, 2) << boxes.front().text;
    for (const WordBox& box : boxes) EXPECT_LT(box.bottom, plain.pageHeight - 72) << box.text;
  }
  EXPECT_EQ(wordsOnPageSorted(pdf, 2, plain), wordsOf({{1, 39, "Bob Smith"}, {2, 39, "Fargo, ND  58102"}}));
}

struct FormCase {
  const char* form;
  int pages;
  const char* pageSize;
};

class EnvelopeRunOnEachForm : public ::testing::TestWithParam<FormCase> {};

// The same 63-line run cut by each form's perforations.
TEST_P(EnvelopeRunOnEachForm, PageCountAndSizeFollowTheForm) {
  ScratchFolder folder{"print"};
  const auto pdf = rendered(folder, streams::envelopeRun(streams::kAddressees, &streams::kLetterhead),
                            form(GetParam().form));
  const PdfInfo info = pdfInfo(pdf);
  EXPECT_EQ(info.pages, GetParam().pages);
  EXPECT_EQ(info.pageSize, GetParam().pageSize);
}

INSTANTIATE_TEST_SUITE_P(Forms, EnvelopeRunOnEachForm,
                         ::testing::Values(FormCase{"letter", 1, "612 x 792 pts (letter)"},
                                           FormCase{"a4", 1, "595.276 x 841.89 pts (A4)"},
                                           FormCase{"envelope", 3, "684 x 297 pts"},
                                           FormCase{"envelope-plain", 3, "684 x 297 pts"},
                                           FormCase{"rolodex", 5, "288 x 156 pts"},
                                           FormCase{"label", 10, "252 x 67.5 pts"},
                                           FormCase{"sticker", 10, "504 x 67.5 pts"}),
                         [](const auto& info) {
                           std::string name = info.param.form;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(LabelRun, OneLabelPerPageFromColumnOne) {
  ScratchFolder folder{"print"};
  const auto pdf = rendered(folder, streams::labelRun(streams::kAddressees), form("label"));
  EXPECT_EQ(pdfInfo(pdf).pages, 3);
  EXPECT_EQ(wordsOnPageSorted(pdf, 1, form("label")), wordsOf({{0, 0, "Mary Jones"},
                                                               {1, 0, "Ph.D."},
                                                               {2, 0, "Jones & Sons"},
                                                               {3, 0, "12 Oak Lane"},
                                                               {4, 0, "Dayton, OH  45402"}}));
  EXPECT_EQ(wordsOnPageSorted(pdf, 2, form("label")),
            wordsOf({{0, 0, "Bob Smith"}, {1, 0, "Fargo, ND  58102"}}));
  EXPECT_EQ(
      wordsOnPageSorted(pdf, 3, form("label")),
      wordsOf({{0, 0, "Ann Lee"}, {2, 0, "Lee Crafts"}, {3, 0, "9 Elm St."}, {4, 0, "Reno, NV  89501"}}));
}

TEST(LabelRun, StickerFirstLinePrintsDoubleWidth) {
  ScratchFolder folder{"print"};
  const auto pdf =
      rendered(folder, streams::stickers({"SALE", "Fresh eggs", "Daily", "", "Farm shop"}, 2), form("label"));
  EXPECT_EQ(pdfInfo(pdf).pages, 2);
  for (int page = 1; page <= 2; ++page)
    EXPECT_EQ(wordsOnPageSorted(pdf, page, form("label")),
              wordsOf({{0, 0, "SALE", true}, {1, 0, "Fresh eggs"}, {2, 0, "Daily"}, {4, 0, "Farm shop"}}));
}

TEST(RolodexCards, NameCardsOnePerCardLoadedOneLineDown) {
  ScratchFolder folder{"print"};
  const auto pdf = rendered(folder, streams::nameCards({streams::kAddressees[0], streams::kAddressees[2]}),
                            form("rolodex"));
  EXPECT_EQ(pdfInfo(pdf).pages, 2);
  EXPECT_EQ(wordsOnPageSorted(pdf, 1, form("rolodex")), wordsOf({{0, 19, "513-555-0123"},
                                                                 {2, 4, "Jones, Mary"},
                                                                 {4, 4, "Jones & Sons"},
                                                                 {5, 4, "12 Oak Lane"},
                                                                 {6, 4, "Dayton, OH  45402"}}));
  // The card's first print line is one line below its top edge.
  const auto raw = wordsOnPage(pdf, 1, Form{"", 0, 0, 13, 0, 0});
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(std::min_element(raw.begin(), raw.end(), [](auto& a, auto& b) { return a.line < b.line; })->line,
            1);
}

class FormLetterRun : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf = rendered(folder,
                   streams::formLetterRun({streams::kAddressees[0], streams::kAddressees[1]},
                                          streams::kBalanceLetter, &streams::kLetterhead),
                   form("letter"), {}, "letters.pdf");
  }
  ScratchFolder folder{"print"};
  std::filesystem::path pdf;
};

TEST_F(FormLetterRun, EachLetterTakesTwoSheetsAtItsPageBreak) {
  const PdfInfo info = pdfInfo(pdf);
  EXPECT_EQ(info.pages, 4);
  EXPECT_EQ(info.pageSize, "612 x 792 pts (letter)");
}

TEST_F(FormLetterRun, LetterheadCentredDateOnLineTenAddressAtTheMargin) {
  EXPECT_EQ(wordsOnPageSorted(pdf, 1, form("letter")),
            wordsOf({// Double width from column 40 less the name's length: centred on the line.
                     {1, 35, "ACME", true},
                     // Centred like the lines below it: the emphasized escape
                     // follows the blanks, so its E takes no paper column.
                     {2, 32, "100 Main Street"},
                     {3, 29, "Springfield, IL 62701"},
                     {4, 32, "(217) 555-0100"},
                     {9, 9, "December 31, 1985"},
                     {12, 9, "Mary Jones, Ph.D."},
                     {13, 9, "Jones & Sons"},
                     {14, 9, "12 Oak Lane"},
                     {15, 9, "Dayton, OH  45402"},
                     // The bare line feed leaves two blank lines before the salutation.
                     {18, 9, "Dear Mary:"},
                     {20, 9, "Thank you for your order of last month."},
                     {21, 9, "Your balance is 125.00 dollars."},
                     {23, 9, "We hope Jones & Sons will stay with us in the new year."}}));
  EXPECT_EQ(wordsOnPageSorted(pdf, 2, form("letter")), wordsOf({{1, 9, "Sincerely,"}}));
}

TEST_F(FormLetterRun, NextLetterStartsOnTheLineAfterTheFormFeed) {
  const auto words = wordsOnPageSorted(pdf, 3, form("letter"));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), (PrintedWord{2, 35, "ACME"}));
  EXPECT_NE(std::find(words.begin(), words.end(), PrintedWord{18, 9, "Dear"}), words.end());
  EXPECT_NE(std::find(words.begin(), words.end(), PrintedWord{18, 14, "Sir:"}), words.end());
}

TEST_F(FormLetterRun, LayoutTextHasEachLineAtItsColumn) {
  // At the exact geometry the letter form has a quarter inch of margin, two
  // and a half columns.
  const auto shifted = rendered(
      folder,
      streams::formLetterRun({streams::kAddressees[0]}, streams::kBalanceLetter, &streams::kLetterhead),
      exactForm("letter"), {-exactForm("letter").leftMargin, 0}, "shifted.pdf");
  const std::vector<std::string> lines = layoutLines(shifted, 1);
  // At a fixed pitch pdftotext gives a double-width letter one character.
  const std::vector<std::string> expected{
      std::string(35, ' ') + "ACME",
      std::string(32, ' ') + "100 Main Street",
      std::string(29, ' ') + "Springfield, IL 62701",
      std::string(32, ' ') + "(217) 555-0100",
      std::string(9, ' ') + "December 31, 1985",
      std::string(9, ' ') + "Mary Jones, Ph.D.",
      std::string(9, ' ') + "Jones & Sons",
      std::string(9, ' ') + "12 Oak Lane",
      std::string(9, ' ') + "Dayton, OH  45402",
      std::string(9, ' ') + "Dear Mary:",
      std::string(9, ' ') + "Thank you for your order of last month.",
      std::string(9, ' ') + "Your balance is 125.00 dollars.",
      std::string(9, ' ') + "We hope Jones & Sons will stay with us in the new year."};
  EXPECT_EQ(lines, expected);
}

struct SheetCase {
  const char* form;
  int lines;
};

class SheetEdges : public ::testing::TestWithParam<SheetCase> {};

// A laser or inkjet printer cannot print the strip of about a quarter inch
// along each edge: the letterhead's first line and a full page's last one
// were lost there.
TEST_P(SheetEdges, EveryLineOfAFullPageLandsInsideThePrintableArea) {
  ScratchFolder folder{"print"};
  const Form sheet = form(GetParam().form);
  // The heading takes 4 lines and each entry one: the page is full to its last line.
  std::vector<DirectoryEntry> entries;
  for (int entry = 0; entry < GetParam().lines - 4; ++entry)
    entries.push_back({"Name" + std::to_string(10 + entry), "Al", "555-01" + std::to_string(10 + entry)});
  const std::string directory = streams::telephoneDirectory(entries, "01-02-1986");
  // A letter at margin 1 with a line across the whole carriage.
  const std::string wide = streams::formLetterRun({streams::kAddressees[0]},
                                                  {{repeat("0123456789", 8)}, "12-31-1985", 1}, nullptr);
  const auto fitted = rendered(folder, directory + wide, sheet, {}, "fitted.pdf");
  ASSERT_EQ(pdfInfo(fitted).pages, 2);
  // Not a dot of ink in the strip, at one pixel a point.
  const int strip = static_cast<int>(kUnprintableEdge) - 1;
  for (const int page : {1, 2}) {
    const GreyImage image = renderedPage(fitted, page, 72);
    ASSERT_GT(image.width, 2 * strip);
    int inked = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const bool inStrip = x < strip || y < strip || x >= image.width - strip || y >= image.height - strip;
        if (image.at(x, y) < 200) ++inked;
        if (inStrip) {
          ASSERT_GT(image.at(x, y), 200) << "ink at " << x << ", " << y << " on page " << page;
        }
      }
    }
    EXPECT_GT(inked, 500) << "page " << page;
  }
  // The line across the carriage reaches from one side of the area to the other.
  const auto across = wordBoxes(fitted, 2);
  const auto widest = std::find_if(across.begin(), across.end(),
                                   [](const WordBox& box) { return box.text == repeat("0123456789", 8); });
  ASSERT_NE(widest, across.end());
  EXPECT_LT(widest->left, sheet.pageWidth / 2 - 3.5 * 72);
  EXPECT_GT(widest->right, sheet.pageWidth / 2 + 3.5 * 72);
  // Scaled, the lines keep their order and columns from the first line to the last.
  const auto words = wordsOnPageSorted(fitted, 1, sheet);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), (PrintedWord{0, 4, "TELEPHONE"}));
  EXPECT_EQ(words.back(),
            (PrintedWord{GetParam().lines - 1, 37, "555-01" + std::to_string(GetParam().lines + 5)}));
  EXPECT_NE(std::find(words.begin(), words.end(), PrintedWord{4, 5, "Name10,"}), words.end());
  // The dot-matrix geometry, asked for, prints the first line in the strip.
  const auto exact = rendered(folder, directory, exactForm(GetParam().form), {}, "exact.pdf");
  const auto top = wordBoxes(exact, 1);
  ASSERT_FALSE(top.empty());
  EXPECT_LT(top.front().bottom, kUnprintableEdge) << top.front().text;
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetEdges, ::testing::Values(SheetCase{"letter", 66}, SheetCase{"a4", 70}),
                         [](const auto& info) { return std::string(info.param.form); });

TEST(TelephoneDirectory, NamesBoldNumbersInTheirColumn) {
  ScratchFolder folder{"print"};
  const std::string longLast = "Featherstonehaugh-Cholmondeley";  // 30 letters
  const auto pdf = rendered(
      folder,
      streams::telephoneDirectory(
          {{"Jones", "Mary", "555-0123"}, {longLast, "Jo", "555-0199"}, {"Smith", "Bob", "555-0144"}},
          "01-02-1986"),
      form("letter"));
  EXPECT_EQ(pdfInfo(pdf).pages, 1);
  EXPECT_EQ(wordsOnPageSorted(pdf, 1, form("letter")),
            wordsOf({{0, 0, "  TELEPHONE DIRECTORY", true},
                     {1, 18, "01-02-1986"},
                     // The bold name and the comma after it make one word.
                     {4, 5, "Jones, Mary"},
                     {4, 37, "555-0123"},
                     // Last and first name past 30 characters: the number on a line of its own.
                     {5, 5, longLast + ", Jo"},
                     {6, 39, "555-0199"},
                     {7, 5, "Smith, Bob"},
                     {7, 37, "555-0144"}}));
}

// A letter run through a text printer's usual road to PDF (enscript and
// ps2pdf) costs about 600 bytes a page; ours should cost no more.
TEST(DocumentSize, ALongLetterRunCostsLessThanSixHundredBytesAPage) {
  ScratchFolder folder{"print"};
  std::vector<Record> addressees;
  for (int letter = 0; letter < 100; ++letter) addressees.push_back(streams::kAddressees[letter % 3]);
  const auto pdf =
      rendered(folder, streams::formLetterRun(addressees, streams::kBalanceLetter, &streams::kLetterhead),
               form("letter"));
  const PdfInfo info = pdfInfo(pdf);
  ASSERT_EQ(info.pages, 200);
  EXPECT_LE(std::filesystem::file_size(pdf) / 200, 600u);
  // One subset of each weight serves every page.
  EXPECT_EQ(pdfFonts(pdf), (std::vector<std::string>{"DejaVuSansMono", "DejaVuSansMono-Bold"}));
  // A later letter starts, like every one after the first, a line below the form feed.
  EXPECT_EQ(wordsOnPageSorted(pdf, 199, form("letter")).front(), (PrintedWord{2, 35, "ACME"}));
}

// Letters written for a 9-pin printer carry its codes, and form letters
// print them as they stand; without a letterhead the body starts on line 13.
TEST(LetterCodes, AreCarriedOutAndNeverPrintedAsText) {
  ScratchFolder folder{"print"};
  const Form letter = form("letter");
  const streams::Letter withCodes{{"\x1bW1WIDE\x1bW0 and plain", "\x1b-1Total\x1b-0 due",
                                   "\x0fsmall print\x12 normal", "Name:\tValue",
                                   "\x1b"
                                   "4slanted\x1b"
                                   "5 upright"}};
  const auto pdf =
      rendered(folder, streams::formLetterRun({streams::kAddressees[0]}, withCodes, nullptr), letter);
  EXPECT_EQ(pdfInfo(pdf).pages, 1);
  const auto words = wordsOnPageSorted(pdf, 1, letter);
  for (const PrintedWord& expected : std::vector<PrintedWord>{{12, 9, "WIDE"},
                                                              {12, 18, "and"},
                                                              {13, 9, "Total"},
                                                              {13, 15, "due"},
                                                              {14, 9, "small"},
                                                              {14, 16, "normal"},
                                                              {15, 9, "Name:"},
                                                              {15, 16, "Value"},
                                                              {16, 9, "slanted"},
                                                              {16, 17, "upright"}})
    EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << expected;
  for (const PrintedWord& word : words) {
    EXPECT_NE(word.text, "1") << word;
    EXPECT_NE(word.text, "0") << word;
  }
  const auto boxes = wordBoxes(pdf, 1);
  const auto widthOf = [&](const std::string& text) {
    const auto box =
        std::find_if(boxes.begin(), boxes.end(), [&](const WordBox& b) { return b.text == text; });
    return box == boxes.end() ? 0.0 : box->right - box->left;
  };
  // Double width: two columns a letter; condensed: 17.1 letters an inch.
  EXPECT_NEAR(widthOf("WIDE"), 4 * 2 * kColumnWidth * letter.scale, 0.5);
  EXPECT_NEAR(widthOf("small"), 5 * 72 / 17.14 * letter.scale, 0.5);
  EXPECT_NEAR(widthOf("plain"), 5 * kColumnWidth * letter.scale, 0.5);
  // A bar of ink just below the underlined word and none below the next.
  const GreyImage image = renderedPage(pdf, 1, 72);
  ASSERT_GT(image.width, 0);
  const auto darkestBelow = [&](int column, int columns) {
    const double baseline = letter.topMargin + (13 * kLineHeight + 9.5) * letter.scale;
    int darkest = 255;
    for (int y = static_cast<int>(baseline) + 1; y <= static_cast<int>(baseline) + 3; ++y)
      for (int i = 0; i < columns; ++i) {
        const int x = static_cast<int>(letter.leftMargin + (column + i + 0.5) * kColumnWidth * letter.scale);
        darkest = std::min<int>(darkest, image.at(x, y));
      }
    return darkest;
  };
  EXPECT_LT(darkestBelow(9, 5), 128);
  EXPECT_GT(darkestBelow(15, 3), 200);
}

struct FontCase {
  const char* name;
  // Made when the test runs, not while the test cases are registered.
  std::string (*stream)();
  bool bold;
};

class FontsEmbedded : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontsEmbedded, BoldFaceOnlyWhereTheStreamAsksForIt) {
  ScratchFolder folder{"print"};
  const auto fonts = pdfFonts(rendered(folder, GetParam().stream(), form("letter")));
  const auto has = [&](const std::string& font) {
    return std::find(fonts.begin(), fonts.end(), font) != fonts.end();
  };
  EXPECT_TRUE(has("DejaVuSansMono")) << ::testing::PrintToString(fonts);
  EXPECT_EQ(has("DejaVuSansMono-Bold"), GetParam().bold) << ::testing::PrintToString(fonts);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FontsEmbedded,
    ::testing::Values(
        FontCase{"directory",
                 [] {
                   return streams::telephoneDirectory({{"Jones", "Mary", "555-0123"}}, "01-02-1986");
                 },
                 true},
        FontCase{"letter_with_letterhead",
                 [] {
                   return streams::formLetterRun({streams::kAddressees[0]}, streams::kBalanceLetter,
                                                 &streams::kLetterhead);
                 },
                 true},
        FontCase{"letter_without_letterhead",
                 [] {
                   return streams::formLetterRun({streams::kAddressees[0]}, streams::kBalanceLetter, nullptr);
                 },
                 false},
        FontCase{"envelopes",
                 [] { return streams::envelopeRun(streams::kAddressees, &streams::kLetterhead); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Offsets, NudgeMovesEveryPageByWholeColumnsAndLines) {
  ScratchFolder folder{"print"};
  const std::string stream = streams::labelRun(streams::kAddressees);
  const Form label = form("label");
  const auto plain = rendered(folder, stream, label, {}, "plain.pdf");
  // Three columns right (7.62 mm) and one line down (4.233 mm).
  const auto moved = rendered(folder, stream, label, {3 * kColumnWidth, kLineHeight}, "moved.pdf");
  auto expected = wordsOnPageSorted(plain, 2, label);
  for (PrintedWord& word : expected) {
    word.column += 3;
    word.line += 1;
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(wordsOnPageSorted(moved, 2, label), expected);
}

// Ink where the layout puts a character, paper where it puts none.
TEST(RenderedImage, InkFallsInTheCellsOfTheLaidOutCharacters) {
  ScratchFolder folder{"print"};
  const Form envelope = form("envelope");
  const std::string stream = streams::envelopeRun(streams::kAddressees, &streams::kLetterhead);
  const auto pdf = rendered(folder, stream, envelope);
  const PrintedPage page = layOutStream(stream, envelope.linesPerPage).pages.at(0);
  constexpr int kDotsPerInch = 72;  // one pixel a point
  const GreyImage image = renderedPage(pdf, 1, kDotsPerInch);
  ASSERT_EQ(image.width, 684);
  ASSERT_EQ(image.height, 297);
  const auto darkestIn = [&](int line, int column) {
    const int left = static_cast<int>(envelope.leftMargin + column * kColumnWidth);
    const int top = static_cast<int>(envelope.topMargin + line * kLineHeight);
    int darkest = 255;
    for (int y = top + 3; y < top + 10; ++y)
      for (int x = left + 1; x < left + 6; ++x) darkest = std::min<int>(darkest, image.at(x, y));
    return darkest;
  };
  int inked = 0;
  for (int line = 0; line < envelope.linesPerPage; ++line) {
    for (int column = 0; column < 80; ++column) {
      const auto character = std::find_if(page.characters.begin(), page.characters.end(), [&](const auto& c) {
        return c.line() == line && c.column() == column;
      });
      const bool letter = character != page.characters.end() && std::isalnum(character->code);
      if (letter) {
        ++inked;
        EXPECT_LT(darkestIn(line, column), 160) << "no ink at line " << line << " column " << column;
      } else if (character == page.characters.end()) {
        EXPECT_GT(darkestIn(line, column), 200) << "ink at line " << line << " column " << column;
      }
    }
  }
  EXPECT_GT(inked, 60);
}

// A whole page compared at low resolution with the committed image of it.
// QUIL_UPDATE_GOLDEN=1 writes the image anew after a deliberate change.
void expectGoldenImage(const std::filesystem::path& pdf, const std::string& name, int width, int height) {
  const GreyImage image = renderedPage(pdf, 1, 30);
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  const std::filesystem::path golden =
      std::filesystem::path(QUIL_SOURCE_DIR) / "golden" / (name + "-30dpi.pgm");
  if (std::getenv("QUIL_UPDATE_GOLDEN")) writeFile(golden, pgmBytes(image));
  const GreyImage expected = parsePgm(readFile(golden));
  ASSERT_EQ(expected.width, image.width) << golden;
  ASSERT_EQ(expected.height, image.height);
  // Another freetype or poppler may shade an edge pixel differently; a
  // glyph in the wrong place or face changes far more.
  int differing = 0;
  long inkExpected = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    if (std::abs(image.pixels[i] - expected.pixels[i]) > 80) ++differing;
    inkExpected += 255 - expected.pixels[i];
  }
  EXPECT_GT(inkExpected, 255 * 20) << "the golden image is blank";
  EXPECT_LT(differing, 40) << "pixels differ from " << golden;
}

TEST(RenderedImage, DirectoryPageMatchesItsGoldenImage) {
  ScratchFolder folder{"print"};
  const auto pdf = rendered(folder,
                            streams::telephoneDirectory({{"Jones", "Mary", "555-0123"},
                                                         {"M\x81ller", "J\x81rgen", "555-0177"},
                                                         {"Smith", "Bob", "555-0144"}},
                                                        "01-02-1986") +
                                "\r\n\xc9\xcd\xcd\xcd\xbb \xb0\xb1\xb2\xdb\r\n\xc8\xcd\xcd\xcd\xbc\r\n",
                            form("letter"));
  expectGoldenImage(pdf, "directory", 255, 330);
}

struct FormImageCase {
  const char* form;
  // Made when the test runs, not while the test cases are registered.
  std::string (*stream)();
  int width, height;  // pixels at 30 dots an inch
};

class FormImage : public ::testing::TestWithParam<FormImageCase> {};

// The first page of each form's own print run, where the form puts it.
TEST_P(FormImage, FirstPageMatchesItsGoldenImage) {
  ScratchFolder folder{"print"};
  const auto pdf = rendered(folder, GetParam().stream(), form(GetParam().form));
  expectGoldenImage(pdf, std::string("form-") + GetParam().form, GetParam().width, GetParam().height);
}

std::string letterWithCodes() {
  return streams::formLetterRun({streams::kAddressees[0]},
                                {{"\x1b-1Thank you\x1b-0 for your order of \x1bW1ten\x1bW0 crates.",
                                  "\x0fSmall print: prices as of today.\x12",
                                  "\x1b"
                                  "4With regards,\x1b"
                                  "5"}},
                                &streams::kLetterhead);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormImage,
    ::testing::Values(
        FormImageCase{"letter", letterWithCodes, 255, 330}, FormImageCase{"a4", letterWithCodes, 249, 351},
        FormImageCase{"envelope",
                      [] { return streams::envelopeRun(streams::kAddressees, &streams::kLetterhead); }, 285,
                      124},
        FormImageCase{"envelope-plain", [] { return streams::envelopeRun(streams::kAddressees, nullptr); },
                      285, 124},
        FormImageCase{"label", [] { return streams::labelRun(streams::kAddressees); }, 105, 29},
        FormImageCase{
            "sticker",
            [] {
              return streams::stickers({{"FRAGILE - HANDLE WITH CARE", "Glass", "", "", "This side up"}}, 1);
            },
            210, 29},
        FormImageCase{"rolodex", [] { return streams::nameCards(streams::kAddressees); }, 120, 65}),
    [](const auto& info) {
      std::string name = info.param.form;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
}  // namespace quil::print::test
