/*
 * Checks how the bytes sent to a 9-pin printer are laid out as characters on pages. Each test
 * hands a stream to layOutStream and compares what comes back. Two helpers flatten the pages for
 * this: struck names characters by line and column, while placed keeps the fine units, the widths
 * and the modes that printer codes change. Later tests look at where a stream is cut into pages,
 * and the last ones read whole lines back from envelopes and a telephone directory.
 */
#include "print/printer_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "print/tests/printer_streams.h"

namespace quil::print {
namespace {

using namespace std::string_literals;

// A character as the tests name it: page, line, column, the byte, bold, wide.
struct Struck {
  int page, line, column;
  char code;
  bool bold = false;
  bool doubleWidth = false;
  friend bool operator==(const Struck&, const Struck&) = default;
};
// GoogleTest prints a mismatch through this operator, which it finds because it stands in the
// namespace of Struck; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Struck& c) {
  return out << "{page " << c.page << " line " << c.line << " column " << c.column << " '" << c.code << "'"
             << (c.bold ? " bold" : "") << (c.doubleWidth ? " wide" : "") << "}";
}

// Flattens the pages into one list, in page order and within a page in the order the layout holds
// its characters. Comparing whole lists therefore also catches extra characters and a changed
// order.
std::vector<Struck> struck(std::string_view stream, int linesPerPage = 66) {
  std::vector<Struck> all;
  const StreamLayout layout = layOutStream(stream, linesPerPage);
  for (std::size_t page = 0; page < layout.pages.size(); ++page)
    for (const PrintedCharacter& c : layout.pages[page].characters)
      all.push_back(
          {static_cast<int>(page), c.line(), c.column(), static_cast<char>(c.code), c.bold, c.doubleWidth});
  return all;
}

int pageCount(std::string_view stream, int linesPerPage) {
  return layOutStream(stream, linesPerPage).pages.size();
}

struct MotionCase {
  const char* name;
  // A plain literal ends at its first zero byte when it becomes a std::string, so streams that
  // hold one pass a length or use the s suffix.
  std::string stream;
  std::vector<Struck> expected;
};

class PrintHeadMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(PrintHeadMotion, PutsEachCharacterWhereThePrinterStrikesIt) {
  EXPECT_EQ(struck(GetParam().stream), GetParam().expected);
}

// A double width character takes two columns: in "A", shift out, "BC", B stands in column 1 and C
// in column 3. Emphasized and double strike are separate switches that both show as bold, so bold
// ends only when both are off. They last across lines, while shift out is undone by a line feed. A
// bare line feed keeps the column, so after one wide character the next line begins in column 2.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PrintHeadMotion,
    ::testing::Values(
        MotionCase{"text", "AB", {{0, 0, 0, 'A'}, {0, 0, 1, 'B'}}},
        MotionCase{"blanks_move_without_ink", "  A B", {{0, 0, 2, 'A'}, {0, 0, 4, 'B'}}},
        MotionCase{"line_end", "A\r\nB", {{0, 0, 0, 'A'}, {0, 1, 0, 'B'}}},
        MotionCase{
            "bare_line_feed_keeps_the_column", "AB\nC", {{0, 0, 0, 'A'}, {0, 0, 1, 'B'}, {0, 1, 2, 'C'}}},
        MotionCase{"carriage_return_overprints", "AB\rC", {{0, 0, 0, 'A'}, {0, 0, 1, 'B'}, {0, 0, 0, 'C'}}},
        MotionCase{"form_feed_starts_a_page_at_its_top_left",
                   "\r\n\r\n  A\x0c"
                   "B",
                   {{0, 2, 2, 'A'}, {1, 0, 0, 'B'}}},
        MotionCase{"emphasized",
                   "A\x1b"
                   "EB\x1b"
                   "FC",
                   {{0, 0, 0, 'A'}, {0, 0, 1, 'B', true}, {0, 0, 2, 'C'}}},
        MotionCase{"double_strike", "\x1bGA\x1bHB", {{0, 0, 0, 'A', true}, {0, 0, 1, 'B'}}},
        MotionCase{"double_strike_outlasts_emphasized_off",
                   "\x1bG\x1b"
                   "EA\x1b"
                   "FB\x1bHC",
                   {{0, 0, 0, 'A', true}, {0, 0, 1, 'B', true}, {0, 0, 2, 'C'}}},
        MotionCase{"bold_lasts_across_lines",
                   "\x1b"
                   "EA\r\nB",
                   {{0, 0, 0, 'A', true}, {0, 1, 0, 'B', true}}},
        MotionCase{
            "shift_out_doubles_the_rest_of_the_line",
            "A\x0e"
            "BC\r\nD",
            {{0, 0, 0, 'A'}, {0, 0, 1, 'B', false, true}, {0, 0, 3, 'C', false, true}, {0, 1, 0, 'D'}}},
        MotionCase{"double_width_ends_at_a_bare_line_feed",
                   "\x0e"
                   "A\nB",
                   {{0, 0, 0, 'A', false, true}, {0, 1, 2, 'B'}}},
        MotionCase{"double_width_cancelled_by_dc4",
                   "\x0e"
                   "A\x14"
                   "B",
                   {{0, 0, 0, 'A', false, true}, {0, 0, 2, 'B'}}},
        MotionCase{"reset_ends_every_mode",
                   "\x1bG\x1b"
                   "E\x0e"
                   "A\x1b@B",
                   {{0, 0, 0, 'A', true, true}, {0, 0, 2, 'B'}}},
        MotionCase{"unknown_escape_command_is_swallowed",
                   "A\x1b"
                   "zB",
                   {{0, 0, 0, 'A'}, {0, 0, 1, 'B'}}},
        MotionCase{"other_controls_are_skipped",
                   std::string("A\x07\x0b\x00\x11\x13\x18"
                               "B",
                               8),
                   {{0, 0, 0, 'A'}, {0, 0, 1, 'B'}}},
        MotionCase{"code_page_characters_are_kept",
                   "\xc9\xcd\xbb\x82",
                   {{0, 0, 0, '\xc9'}, {0, 0, 1, '\xcd'}, {0, 0, 2, '\xbb'}, {0, 0, 3, '\x82'}}},
        MotionCase{"non_breaking_blank_leaves_no_ink",
                   "\xff"
                   "A",
                   {{0, 0, 1, 'A'}}},
        MotionCase{"escape_cut_off_at_the_end_is_dropped", "AB\x1b", {{0, 0, 0, 'A'}, {0, 0, 1, 'B'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The codes of a 9-pin printer that letters written for one carry: where
// each character lands (in 1/120 inch across and 1/216 inch down), how wide
// it is and how it is struck.
struct Placed {
  // x counts from the left end of the print line and y from the top of the page: x 12 is the
  // second pica column, y 36 the second line at six to the inch.
  int page, x, y;
  char code;
  int width = kPicaWidth;
  // The letters stand in the order in which placed adds them; a row written "wb" would fail though
  // the modes are right.
  std::string modes = "";  // b bold, w double width, u underline, i italic, h double height
  friend bool operator==(const Placed&, const Placed&) = default;
};
std::ostream& operator<<(std::ostream& out, const Placed& c) {
  return out << "{page " << c.page << " x " << c.x << " y " << c.y << " '" << c.code << "' width " << c.width
             << " " << c.modes << "}";
}

std::vector<Placed> placed(std::string_view stream) {
  std::vector<Placed> all;
  const StreamLayout layout = layOutStream(stream, 66);
  for (std::size_t page = 0; page < layout.pages.size(); ++page)
    for (const PrintedCharacter& c : layout.pages[page].characters) {
      std::string modes;
      if (c.bold) modes += 'b';
      if (c.doubleWidth) modes += 'w';
      if (c.underline) modes += 'u';
      if (c.italic) modes += 'i';
      if (c.doubleHeight) modes += 'h';
      all.push_back({static_cast<int>(page), c.x, c.y, static_cast<char>(c.code), c.width, modes});
    }
  return all;
}

struct CodeCase {
  const char* name;
  std::string stream;
  std::vector<Placed> expected;
};

class PrinterCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(PrinterCodes, AreCarriedOutNotPrinted) { EXPECT_EQ(placed(GetParam().stream), GetParam().expected); }

// Vertical positions are sums in 1/216 inch. A line is 36; Esc 0 makes it 27, so B lies at 27, and
// after Esc 2 C lies at 27 + 36 = 63. Esc 1 gives 21 and Esc A with 6 gives 6/72 inch or 18: 21 +
// 18 = 39. Across, pica is 12, elite 10 and condensed 7. Tab stops are 96 apart; from 924 the next
// would be 960, the end of the print line, so that tab does nothing.
INSTANTIATE_TEST_SUITE_P(
    NinePin, PrinterCodes,
    ::testing::Values(CodeCase{"underline_on_and_off_also_under_blanks",
                               "\x1b-\x01"
                               "A B\x1b-0C",
                               {{0, 0, 0, 'A', 12, "u"},
                                {0, 12, 0, ' ', 12, "u"},
                                {0, 24, 0, 'B', 12, "u"},
                                {0, 36, 0, 'C'}}},
                      CodeCase{"double_width_by_esc_w_lasts_past_the_line_end",
                               "\x1bW1A\r\nB\x1bW\x00"
                               "C"s,
                               {{0, 0, 0, 'A', 24, "w"}, {0, 0, 36, 'B', 24, "w"}, {0, 24, 36, 'C'}}},
                      CodeCase{"dc4_cancels_shift_out_but_not_esc_w",
                               "\x0e"
                               "A\x14"
                               "B\x1bW1\x14"
                               "C",
                               {{0, 0, 0, 'A', 24, "w"}, {0, 24, 0, 'B'}, {0, 36, 0, 'C', 24, "w"}}},
                      CodeCase{"condensed_by_shift_in_until_dc2",
                               "\x0f"
                               "AB\x12"
                               "C",
                               {{0, 0, 0, 'A', 7}, {0, 7, 0, 'B', 7}, {0, 14, 0, 'C'}}},
                      CodeCase{"elite_and_pica",
                               "\x1bMAB\x1bPC",
                               {{0, 0, 0, 'A', 10}, {0, 10, 0, 'B', 10}, {0, 20, 0, 'C'}}},
                      CodeCase{"elite_wins_over_condensed",
                               "\x1bM\x0f"
                               "A",
                               {{0, 0, 0, 'A', 10}}},
                      CodeCase{"italic",
                               "\x1b"
                               "4A\x1b"
                               "5B",
                               {{0, 0, 0, 'A', 12, "i"}, {0, 12, 0, 'B'}}},
                      CodeCase{"double_height", "\x1bw1A\x1bw0B", {{0, 0, 0, 'A', 12, "h"}, {0, 12, 0, 'B'}}},
                      CodeCase{"eighth_inch_lines",
                               "\x1b"
                               "0A\r\nB\x1b"
                               "2\r\nC",
                               {{0, 0, 0, 'A'}, {0, 0, 27, 'B'}, {0, 0, 63, 'C'}}},
                      CodeCase{"seven_seventy_seconds_and_n_seventy_seconds",
                               "\x1b"
                               "1\r\nA\x1b"
                               "A\x06\r\nB",
                               {{0, 0, 21, 'A'}, {0, 0, 39, 'B'}}},
                      CodeCase{"n_over_216_lines",
                               "\x1b"
                               "3\x14\r\nA",
                               {{0, 0, 20, 'A'}}},
                      CodeCase{"immediate_feed_keeps_the_column",
                               "AB\x1bJ\x09"
                               "C",
                               {{0, 0, 0, 'A'}, {0, 12, 0, 'B'}, {0, 24, 9, 'C'}}},
                      CodeCase{"backspace_overprints_the_last_character",
                               "AB\x08_",
                               {{0, 0, 0, 'A'}, {0, 12, 0, 'B'}, {0, 12, 0, '_'}}},
                      CodeCase{"backspace_stops_at_the_line_start",
                               "\x08\x08"
                               "A",
                               {{0, 0, 0, 'A'}}},
                      CodeCase{"tab_to_the_next_eighth_column",
                               "AB\tC\tD",
                               {{0, 0, 0, 'A'}, {0, 12, 0, 'B'}, {0, 96, 0, 'C'}, {0, 192, 0, 'D'}}},
                      CodeCase{"tab_past_the_carriage_is_ignored",
                               std::string(77, ' ') + "\tA",
                               {{0, 924, 0, 'A'}}},
                      CodeCase{"master_select",
                               "\x1b!\xf9"
                               "A\x1b!\x00"
                               "B"s,
                               {{0, 0, 0, 'A', 20, "bwui"}, {0, 20, 0, 'B'}}},
                      CodeCase{"reset_ends_every_mode_and_the_spacing",
                               "\x1b"
                               "0\x1b-1\x1b"
                               "4\x0f\x1bw1A\x1b@\r\nB",
                               {{0, 0, 0, 'A', 7, "uih"}, {0, 0, 36, 'B'}}},
                      CodeCase{
                          "condensed_fits_137_characters_a_line", std::string(138, 'x').insert(0, "\x0f"),
                          [] {
                            // The print line is 960 units: 137 condensed characters of 7 take 959,
                            // and the 138th would end at 966, so it starts the next line, 36 down.
                            // The shift in put before the text takes no room itself.
                            std::vector<Placed> expected;
                            for (int i = 0; i < 137; ++i) expected.push_back({0, 7 * i, 0, 'x', 7});
                            expected.push_back({0, 0, 36, 'x', 7});
                            return expected;
                          }()},
                      CodeCase{"parameters_of_other_commands_are_not_text",
                               "\x1b"
                               "C\x42"
                               "A\x1b"
                               "C\x00\x0b"
                               "B\x1bl\x05"
                               "C\x1bK\x03\x00xyzD\x1b*\x00\x02\x00xyE\x1b"
                               "D\x08\x10\x00"
                               "F\x1b$\x10\x00G"s,
                               {{0, 0, 0, 'A'},
                                {0, 12, 0, 'B'},
                                {0, 24, 0, 'C'},
                                {0, 36, 0, 'D'},
                                {0, 48, 0, 'E'},
                                {0, 60, 0, 'F'},
                                {0, 72, 0, 'G'}}},
                      CodeCase{
                          "bit_image_cut_off_by_the_end_is_dropped", "A\x1bK\x10\x00xyz", {{0, 0, 0, 'A'}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterCodes, EveryCommandNotCarriedOutIsCounted) {
  // A command counts once whatever its parameters: Esc l with 5 and with 0 makes 2. Esc K is
  // followed by a two-byte count, low byte first, and that many data bytes, here just the x.
  const StreamLayout layout = layOutStream(
      "\x1b"
      "C\x42\x1bl\x05"
      "A\x1bl\x00\x1bK\x01\x00x\x1bW1\x1b@"s,
      66);
  // The counters are indexed by the command byte. The whole array is compared, so Esc W and Esc @,
  // which are carried out, have to stay at 0.
  std::array<int, 256> expected{};
  expected['C'] = 1;
  expected['l'] = 2;
  expected['K'] = 1;
  EXPECT_EQ(layout.skippedCommands, expected);
}

TEST(PrintHead, LongLineGoesOnAtColumnOneOfTheNextLine) {
  // 79 blanks move the head to column 79, the last of 80, where A still fits. B goes on in column
  // 0 of the next line although the stream has no line end.
  const std::vector<Struck> line = struck(std::string(79, ' ') + "AB");
  EXPECT_EQ(line, (std::vector<Struck>{{0, 0, 79, 'A'}, {0, 1, 0, 'B'}}));
}

TEST(PrintHead, DoubleWidthCharacterThatDoesNotFitGoesToTheNextLine) {
  // One column is left and the character needs two, so it moves whole and leaves nothing in column
  // 79. Double width survives this automatic line end, while a line feed in the stream would have
  // ended it.
  const std::vector<Struck> line = struck(std::string(79, ' ') +
                                          "\x0e"
                                          "A");
  EXPECT_EQ(line, (std::vector<Struck>{{0, 1, 0, 'A', false, true}}));
}

struct PitchCase {
  const char* name;
  std::string stream;
  int linesPerPage;
  int pages;
};

class FormPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(FormPitch, CutsTheStreamIntoPages) {
  EXPECT_EQ(pageCount(GetParam().stream, GetParam().linesPerPage), GetParam().pages);
}

// Line ends and a form feed after the last ink add no page, but a blank page between two printed
// ones is kept. At 6 lines a page, 12 line ends put B at the top of the third page. After a form
// feed the lines are counted afresh, so 5 line ends leave B on the last line of the second page.
INSTANTIATE_TEST_SUITE_P(
    Streams, FormPitch,
    ::testing::Values(PitchCase{"empty_stream_is_one_blank_page", "", 66, 1},
                      PitchCase{"trailing_line_ends_feed_no_page", "A" + repeat("\r\n", 6), 6, 1},
                      PitchCase{"seventh_line_is_on_the_second_label", repeat("A\r\n", 7), 6, 2},
                      PitchCase{"trailing_form_feed_makes_no_page", "A\r\n\x0c\r\n", 66, 1},
                      PitchCase{"blank_sheet_between_two_form_feeds_is_kept",
                                "A\x0c\x0c"
                                "B",
                                66, 3},
                      PitchCase{"form_feed_mid_form_restarts_the_pitch",
                                "A\r\n\x0c" + repeat("\r\n", 5) + "B", 6, 2},
                      PitchCase{"blank_label_between_labels_is_kept", "A" + repeat("\r\n", 12) + "B", 6, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormPitch, LineAfterThePerforationIsTheNextPagesFirst) {
  EXPECT_EQ(struck(repeat("\r\n", 21) + "A", 21), (std::vector<Struck>{{1, 0, 0, 'A'}}));
}

TEST(FormPitch, RunawayStreamOfFormFeedsIsCut) {
  // The A matters, since form feeds at the end of a stream make no pages of their own. The last
  // check shows that a hundred blank sheets in a row are still let through.
  const StreamLayout layout = layOutStream(std::string(kMostPages + 10, '\x0c') + "A", 66);
  EXPECT_TRUE(layout.cutAtMostPages);
  EXPECT_LE(layout.pages.size(), static_cast<std::size_t>(kMostPages));
  EXPECT_FALSE(layOutStream(std::string(100, '\x0c') + "A", 66).cutAtMostPages);
}

// The programs' own layouts, read back from the laid-out pages.
std::string lineText(const PrintedPage& page, int line) {
  std::string text;
  for (const PrintedCharacter& c : page.characters) {
    if (c.line() != line) continue;
    // Plain blanks leave no ink, so the gap before a character is filled up to its column: a first
    // one at column 39 gets 39 blanks in front. This needs a line's characters from left to right;
    // one struck after a carriage return would just be appended.
    if (text.size() < static_cast<std::size_t>(c.column()))
      text.resize(static_cast<std::size_t>(c.column()), ' ');
    text += static_cast<char>(c.code);
  }
  return text;
}

TEST(SystemLayouts, EnvelopeWithReturnAddressTakesTwentyOneLines) {
  const StreamLayout layout =
      layOutStream(streams::envelopeRun(streams::kAddressees, &streams::kLetterhead), 21);
  // Fatal, because the lines below index the pages.
  ASSERT_EQ(layout.pages.size(), 3u);
  for (const PrintedPage& page : layout.pages) {
    EXPECT_EQ(lineText(page, 0), "ACME");
    EXPECT_EQ(lineText(page, 2), "Springfield, IL 62701");
  }
  EXPECT_EQ(lineText(layout.pages[0], 11), std::string(39, ' ') + "Mary Jones");
  EXPECT_EQ(lineText(layout.pages[1], 11), std::string(39, ' ') + "Bob Smith");
  // The two blanks before the postal code have to survive, as the line is rebuilt from the
  // columns.
  EXPECT_EQ(lineText(layout.pages[1], 12), std::string(39, ' ') + "Fargo, ND  58102");
}

TEST(SystemLayouts, DirectoryNameIsBoldAndTheNumberAtPaperColumn38) {
  const StreamLayout layout =
      layOutStream(streams::telephoneDirectory({{"Jones", "Mary", "555-0123"}}, "01-02-1986"), 66);
  ASSERT_EQ(layout.pages.size(), 1u);
  // 5 blanks, the 11 characters of the name and 21 more blanks put the number at column 37 counted
  // from 0, which is 38 on paper.
  EXPECT_EQ(lineText(layout.pages[0], 4), "     Jones, Mary" + std::string(21, ' ') + "555-0123");
  for (const PrintedCharacter& c : layout.pages[0].characters)
    if (c.line() == 4) {
      // Jones takes columns 5 to 9. The comma in column 10, the first name and the number have to
      // be plain, so bold that ends late fails as well as bold that starts late.
      EXPECT_EQ(c.bold, c.column() >= 5 && c.column() < 10) << "column " << c.column();
    }
}

}  // namespace
}  // namespace quil::print
