/*
 * Checks the exact bytes that a TerminalWriter sends to bring a terminal from the frame it last
 * showed to the current Screen. Tests change a Screen, call update and compare what a recording
 * sink collected; since the writer remembers cells, attribute and cursor between updates, each
 * expected string depends on the steps before it. Other tests cover the pieces around this: the
 * encoding of a shown frame for a following program, the colour and cursor codes, the pacing of
 * frames and the notice for a terminal that is too small.
 */
#include "common/real/terminal_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/text.h"

namespace quil {
namespace {

std::string frameBytes(const ShownFrame& frame) {
  CarryWriter writer;
  writeFrame(writer, frame);
  return writer.take();
}

// Succeeds only when the frame is read and no byte is left over, so both missing and surplus bytes
// give nullopt.
std::optional<ShownFrame> frameFrom(std::string_view bytes) {
  CarryReader reader(bytes);
  ShownFrame frame;
  if (!readFrame(reader, frame) || !reader.done()) return std::nullopt;
  return frame;
}

class RecordingSink : public OutputSink {
 public:
  // Copies each view into an entry of its own, so a test can count the writes as well as compare
  // their bytes.
  void write(std::string_view bytes) override { writes.emplace_back(bytes); }
  // Everything written since the last call.
  std::string take() {
    std::string all;
    for (const std::string& write : writes) all += write;
    writes.clear();
    return all;
  }
  std::vector<std::string> writes;
};

// Attributes are reset before the erase because some terminals erase in the current background
// colour.
const std::string kFullRedrawStart = "\x1b[0m\x1b[H\x1b[2J";

// A writer that has sent the blank screen already, so that each test sees
// only the bytes for its own change.
class TerminalWriterTest : public testing::Test {
 protected:
  // The first update sends a full redraw; taking it empties the sink and leaves the writer knowing
  // a blank screen in attribute 0x07. That is why later tests expect no colour code for text in
  // the default colours.
  void SetUp() override {
    writer.update(screen);
    sink.take();
  }
  std::string updateBytes() {
    writer.update(screen);
    return sink.take();
  }

  Screen screen;
  RecordingSink sink;
  // Declared after the sink because it is constructed with it; members are built in the order of
  // declaration.
  TerminalWriter writer{sink};
};

// The parameters of every SGR sequence in bytes.
std::vector<std::string> sgrParameters(const std::string& bytes) {
  // Captures what stands between the bracket and the final m, so a reset written as ESC[0m yields
  // "0". Sequences that end in another letter, such as cursor moves, do not match.
  static const std::regex kSgr("\x1b\\[([0-9;]*)m");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kSgr); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

TEST_F(TerminalWriterTest, FirstFrameClearsAndSendsEveryCell) {
  RecordingSink fresh;
  TerminalWriter first(fresh);
  screen.locate(25, 80);
  screen.write("Z");
  first.update(screen);
  ASSERT_EQ(fresh.writes.size(), 1u) << "a frame is one write";
  const std::string& bytes = fresh.writes[0];
  EXPECT_TRUE(bytes.starts_with(kFullRedrawStart + "\x1b[?25l"));
  // All 2000 cells are sent, and the one holding Z is not a space, which leaves 1999.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), ' '), 25 * 80 - 1);
  EXPECT_NE(bytes.find("Z"), std::string::npos);
  // The first is the reset of the redraw, the second the colours of the cells; one attribute over
  // the whole screen needs no more.
  EXPECT_EQ(sgrParameters(bytes), (std::vector<std::string>{"0", "0;37;40"}));
}

// A terminal that erases in the current background (terminfo's bce) is
// cleared with the background set; only the cells that are not blank on it
// are sent. Elsewhere every blank is painted, so that a terminal whose own
// background is not black still shows black.
TEST(TerminalWriterBackgroundErase, ClearsWithTheBackgroundAndSendsOnlyWhatIsNotBlank) {
  Screen screen;
  screen.setColours(7, 1);
  screen.clear();
  screen.writeAt(3, 10, "MENU");
  // These two cells are blank too, but on black, so a clear to blue cannot produce them.
  screen.setColours(0, 0);
  screen.writeAt(25, 1, "  ");
  for (const bool erases : {false, true}) {
    SCOPED_TRACE(erases ? "bce" : "no bce");
    RecordingSink sink;
    TerminalWriter writer(sink);
    writer.setBackgroundErase(erases);
    writer.update(screen);
    const std::string bytes = sink.take();
    const auto blanks = std::count(bytes.begin(), bytes.end(), ' ');
    if (erases) {
      EXPECT_TRUE(bytes.starts_with("\x1b[0;37;44m\x1b[H\x1b[2J")) << "the most common blank: on blue";
      // Of the 2000 cells, 4 hold MENU and 2 are blank on black; the other 1994 come from the
      // clear and cost no bytes.
      EXPECT_EQ(blanks, 2) << "only the two blanks on black";
      EXPECT_NE(bytes.find("MENU"), std::string::npos);
    } else {
      EXPECT_TRUE(bytes.starts_with(kFullRedrawStart));
      // Without background erase the 1994 blue and 2 black blanks are all painted, 1996 spaces in
      // all.
      EXPECT_EQ(blanks, 25 * 80 - 4);
    }
    // Either way the writer knows what is shown: nothing more to send.
    writer.update(screen);
    EXPECT_EQ(sink.take(), "");
  }
}

TEST(TerminalWriterBackgroundErase, AScreenMostlyBlankedIsClearedNotPainted) {
  Screen screen;
  // Fills 24 rows of 79 cells, 1896 in all, so that blanking them one by one would cost far more
  // than a clear.
  for (int row = 1; row <= 24; ++row) screen.writeAt(row, 1, std::string(79, 'x'));
  RecordingSink sink;
  TerminalWriter writer(sink);
  writer.setBackgroundErase(true);
  writer.update(screen);
  sink.take();
  // The clear before a chain, and a screen that keeps one line.
  screen.clear();
  screen.writeAt(12, 30, "DONE!");
  writer.update(screen);
  const std::string bytes = sink.take();
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(bytes.size(), 60u) << bytes;
  // A small change is not worth a clear.
  screen.writeAt(5, 5, "    ");
  screen.writeAt(6, 5, "abc");
  writer.update(screen);
  // The four blanks fall on cells that are blank already, so only the three letters differ.
  EXPECT_EQ(sink.take().find("\x1b[2J"), std::string::npos);
}

TEST(TerminalWriterRepeat, RunsOfOneCellGoOutAsTheCharacterAndACount) {
  Screen screen;
  screen.writeAt(6, 2, cp(repeat("▒", 78)));
  screen.writeAt(7, 1, "aaab");
  RecordingSink sink;
  TerminalWriter writer(sink);
  writer.update(screen);
  sink.take();
  // Switched on after the first frame, so that only the redrawing in yellow is sent with counts.
  writer.setRepeat(true);
  screen.setColours(14, 0);
  screen.writeAt(6, 2, cp(repeat("▒", 78)));
  screen.writeAt(7, 1, "aaaab");
  writer.update(screen);
  // One character plus a repeat of 77 makes the 78 cells. The shade takes three bytes in UTF-8, so
  // 8 bytes replace 234. For "aaaa" the counted form would be the letter and ESC[3b, 5 bytes
  // against 4, so the letters are written out.
  EXPECT_EQ(sink.take(), "\x1b[6;2H\x1b[0;93;40m▒\x1b[77b\r\naaaab")
      << "four one-byte characters are shorter than a count";
  writer.update(screen);
  EXPECT_EQ(sink.take(), "");
}

TEST_F(TerminalWriterTest, NothingChangedSendsNothing) {
  writer.update(screen);
  // Looks at the list of writes, not at joined bytes, so that even an empty write would fail.
  EXPECT_TRUE(sink.writes.empty());
}

TEST_F(TerminalWriterTest, OnlyChangedCellsAreSent) {
  screen.locate(5, 10);
  screen.write("XY");
  EXPECT_EQ(updateBytes(), "\x1b[5;10HXY");
  screen.locate(5, 10);
  screen.write("XZ");
  // X is unchanged at column 10, so drawing starts at column 11.
  EXPECT_EQ(updateBytes(), "\x1b[5;11HZ");
}

TEST_F(TerminalWriterTest, MovesAcrossLongGapsAndWritesOverShortOnes) {
  screen.locate(2, 1);
  screen.write("a");
  screen.locate(2, 3);
  screen.write("b");
  screen.locate(2, 20);
  screen.write("d");
  screen.locate(3, 1);
  screen.write("c");
  // The blank at column 2 is rewritten, as one space is shorter than a move. From column 4 to
  // column 20 are 16 cells, and ESC[16C takes 5 bytes instead of 16 spaces.
  EXPECT_EQ(updateBytes(), "\x1b[2;1Ha b\x1b[16Cd\r\nc")
      << "along the row and to the next by their shortest forms";
  // A gap whose cells show in another attribute is moved across.
  screen.setColours(14, 1);
  screen.locate(5, 2);
  screen.write("q");
  updateBytes();
  screen.setColours(7, 0);
  screen.locate(5, 1);
  screen.write("x");
  screen.locate(5, 3);
  screen.write("z");
  const std::string bytes = updateBytes();
  // Writing over the yellow-on-blue cell between x and z would need a change of attribute there
  // and back, so the writer steps over it. The last six bytes are x, the four-byte move and z.
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "x\x1b[1Cz") << bytes;
}

TEST_F(TerminalWriterTest, BlanksThatLookAlikeAreWrittenOver) {
  // Blanks in another foreground on the same background look the same, so
  // the gap between two words is written over, not moved across.
  screen.setColours(14, 0);
  screen.writeAt(5, 1, "abcde");
  updateBytes();
  screen.writeAt(5, 1, "     ");
  updateBytes();
  screen.setColours(7, 0);
  screen.writeAt(5, 1, "x");
  screen.writeAt(5, 3, "z");
  // Column 2 is still yellow on black in the screen, yet goes out as a grey-on-black space,
  // because a blank shows nothing but its background.
  EXPECT_EQ(updateBytes(), "\x1b[5;1H\x1b[0;37;40mx z");
  // What was written over now shows in the new attribute: writing there in
  // it again sends nothing.
  screen.writeAt(5, 2, " ");
  EXPECT_EQ(updateBytes(), "");
  // On another background a blank looks different: moved across.
  screen.setColours(7, 1);
  screen.writeAt(6, 2, "q");
  updateBytes();
  screen.writeAt(6, 2, " ");
  updateBytes();
  screen.setColours(7, 0);
  screen.writeAt(6, 1, "x");
  screen.writeAt(6, 3, "z");
  const std::string bytes = updateBytes();
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "x\x1b[1Cz") << bytes;
}

TEST_F(TerminalWriterTest, AfterTheLastColumnTheNextCellIsPlacedAnew) {
  // Whether the terminal wrapped is unknown: never rely on it.
  screen.locate(3, 79);
  screen.write("ab");
  screen.locate(4, 1);
  screen.write("c");
  // A return and line feed would reach row 4 if the wrap is still pending but row 5 if the
  // terminal has wrapped, so the move is absolute.
  EXPECT_EQ(updateBytes(), "\x1b[3;79Hab\x1b[4;1Hc");
}

TEST_F(TerminalWriterTest, BottomRightCellThenCursorIsPlacedAnew) {
  screen.locate(25, 80);
  screen.write("#");
  screen.locate(25, 80);
  screen.showCursor(true);
  // The cursor is placed although the # went to that same cell, since its position after the last
  // column is uncertain. It is shown last, so that it appears with its shape and place already
  // set.
  EXPECT_EQ(updateBytes(), "\x1b[25;80H#\x1b[3 q\x1b[25;80H\x1b[?25h");
}

TEST_F(TerminalWriterTest, SgrOnlyWhenTheAttributeChanges) {
  screen.setColours(14, 1);
  screen.locate(1, 1);
  screen.write("ab");
  screen.locate(2, 1);
  screen.write("c");
  screen.setColours(7, 0);
  screen.write("d");
  // No code is repeated for c, which shares the attribute of "ab", and d needs no move because it
  // follows c directly.
  EXPECT_EQ(updateBytes(), "\x1b[1;1H\x1b[0;93;44mab\r\nc\x1b[0;37;40md");
  // The terminal keeps the last attribute between frames.
  screen.locate(9, 9);
  screen.write("e");
  EXPECT_EQ(updateBytes(), "\x1b[9;9He");
}

TEST_F(TerminalWriterTest, BoxAndShadeCharactersGoOutAsUtf8) {
  screen.locate(1, 1);
  screen.write(cp("╔═╗░▒▓█"));
  EXPECT_EQ(updateBytes(), "\x1b[1;1H╔═╗░▒▓█");
  screen.locate(2, 1);
  // The explicit length keeps the zero byte, at which a plain C string would end. Codes 1 and 127
  // have glyphs in code page 437, while code 0 goes out as a space.
  screen.write(std::string("\x01\x00\x7f", 3));
  EXPECT_EQ(updateBytes(), "\r\n☺ ⌂");
}

TEST_F(TerminalWriterTest, CursorShapePositionAndVisibility) {
  screen.setCursorShape(6, 7);
  screen.locate(10, 20);
  screen.showCursor(true);
  EXPECT_EQ(updateBytes(), "\x1b[3 q\x1b[10;20H\x1b[?25h");
  screen.setCursorShape(0, 7);
  EXPECT_EQ(updateBytes(), "\x1b[1 q");
  screen.locate(11, 1);
  // A cursor move alone also takes the shortest form: column 1 of the next row is a return and a
  // line feed.
  EXPECT_EQ(updateBytes(), "\r\n");
  screen.showCursor(false);
  EXPECT_EQ(updateBytes(), "\x1b[?25l");
  // A hidden cursor is not moved.
  screen.locate(1, 1);
  EXPECT_EQ(updateBytes(), "");
}

TEST_F(TerminalWriterTest, CursorGoesBackAfterDrawing) {
  screen.locate(10, 20);
  screen.showCursor(true);
  updateBytes();
  screen.locate(1, 1);
  screen.write("x");
  screen.locate(10, 21);
  // Drawing the x leaves the terminal's cursor in row 1, so a closing move brings it to where the
  // screen has it.
  EXPECT_EQ(updateBytes(), "\x1b[1;1Hx\x1b[10;21H");
}

TEST_F(TerminalWriterTest, CursorIsHiddenBeforeCellsAreDrawn) {
  screen.showCursor(true);
  updateBytes();
  screen.showCursor(false);
  screen.locate(3, 3);
  screen.write("q");
  // Hiding comes first and showing comes last, so the cursor is not seen running along while cells
  // are drawn.
  EXPECT_EQ(updateBytes(), "\x1b[?25l\x1b[3;3Hq");
}

TEST_F(TerminalWriterTest, RedrawSendsEverythingAgain) {
  screen.locate(1, 1);
  screen.write("k");
  updateBytes();
  // redraw sends at once, whereas forget below only drops what the writer knows and leaves the
  // sending to the next update.
  writer.redraw(screen);
  const std::string bytes = sink.take();
  EXPECT_TRUE(bytes.starts_with(kFullRedrawStart));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), ' '), 25 * 80 - 1);
  writer.forget();
  EXPECT_TRUE(updateBytes().starts_with(kFullRedrawStart));
}

TEST_F(TerminalWriterTest, AWriterGivenTheShownFrameSendsOnlyChanges) {
  screen.setColours(2, 0);
  screen.locate(4, 4);
  screen.write("chain");
  updateBytes();
  RecordingSink nextSink;
  // Sends the shown frame through its encoding, as a hand-over does, so the new writer knows only
  // what the bytes carry.
  TerminalWriter next(nextSink, ColourMode::Colour, *frameFrom(frameBytes(writer.shown())));
  next.update(screen);
  EXPECT_TRUE(nextSink.writes.empty());
  screen.locate(4, 9);
  screen.write("!");
  next.update(screen);
  // "chain" fills columns 4 to 8, so the terminal's cursor already stands at column 9 in the right
  // colours. A lost position or attribute would add a sequence before the exclamation mark.
  EXPECT_EQ(nextSink.take(), "!");
}

TEST(TerminalWriterColours, SgrForEveryForegroundAndBackground) {
  // The screen's colour numbers have blue as 1 and red as 4, the terminal's the reverse, so the
  // tables are not in numerical order: colour 1 becomes 34 and colour 4 becomes 31. Foregrounds 8
  // to 15 use the bright codes from 90.
  const int kForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int kBackground[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const auto attribute = attributeOf(foreground, background);
      SCOPED_TRACE(static_cast<int>(attribute));
      EXPECT_EQ(sgrFor(attribute, ColourMode::Colour), "\x1b[0;" + std::to_string(kForeground[foreground]) +
                                                           ';' + std::to_string(kBackground[background]) +
                                                           'm');
    }
  }
  // The top bit of the attribute is blink and adds code 5; in 0xCE the rest is foreground 14 on
  // background 4.
  EXPECT_EQ(sgrFor(0x87, ColourMode::Colour), "\x1b[0;37;40;5m");
  EXPECT_EQ(sgrFor(0xCE, ColourMode::Colour), "\x1b[0;93;41;5m");
}

TEST(TerminalWriterColours, MonochromeShowsBrightBackgroundAndBlinkOnly) {
  struct Case {
    std::uint8_t attribute;
    const char* sgr;
  };
  // The intensity bit of the foreground gives bold, a background other than 0 gives reverse, and
  // the top bit gives blink. So 0x1F, bright white on blue, becomes 1;7, and 0xF8 sets all three.
  const Case cases[] = {
      {0x07, "\x1b[0m"},     {0x02, "\x1b[0m"},   {0x0F, "\x1b[0;1m"},
      {0x08, "\x1b[0;1m"},   {0x70, "\x1b[0;7m"}, {0x17, "\x1b[0;7m"},
      {0x1F, "\x1b[0;1;7m"}, {0x87, "\x1b[0;5m"}, {0xF8, "\x1b[0;1;7;5m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attribute));
    EXPECT_EQ(sgrFor(c.attribute, ColourMode::Monochrome), c.sgr);
  }
}

TEST(TerminalWriterColours, MonochromeFrameHasNoColourCodes) {
  Screen screen;
  for (int foreground = 0; foreground < 32; ++foreground) {
    screen.setColours(foreground, foreground % 8);
    screen.write("x");
  }
  RecordingSink sink;
  TerminalWriter writer(sink, ColourMode::Monochrome);
  writer.update(screen);
  const std::set<std::string> allowed = {"0", "1", "5", "7"};
  // A sequence may carry several parameters, so each is split at the semicolons and checked by
  // itself.
  for (const std::string& parameters : sgrParameters(sink.take())) {
    std::stringstream split(parameters);
    for (std::string parameter; std::getline(split, parameter, ';');)
      EXPECT_TRUE(allowed.contains(parameter)) << parameters;
  }
}

TEST(TerminalWriterColours, MonochromeSkipsChangesThatLookTheSame) {
  Screen screen;
  RecordingSink sink;
  TerminalWriter writer(sink, ColourMode::Monochrome);
  writer.update(screen);
  sink.take();
  screen.setColours(7, 1);
  screen.write("a");
  screen.setColours(7, 2);
  screen.write("b");
  writer.update(screen);
  // Backgrounds 1 and 2 both come out as reverse, so b follows a without another code.
  EXPECT_EQ(sink.take(), "\x1b[1;1H\x1b[0;7mab");
}

// Changes made while a program works go out a frame after the first of them,
// never at once: a clear and the page drawn after it are one frame.
TEST(FramePacer, ChangesWaitAFrameAfterTheFirstUnsentOne) {
  using namespace std::chrono_literals;
  FramePacer pacer;
  // Times are passed in, not read from a clock, so the test needs no sleeping.
  const FramePacer::Clock::time_point start{};
  struct Step {
    std::chrono::milliseconds at;
    bool presented;  // the program presented (it waits for a key) first
    bool due;
  };
  // The steps share one pacer, so their order matters. The change at 0 starts a wait of 30 ms: 29
  // is too early, 30 is due. Presenting at 40 ends that frame, and the change at 40 starts the
  // next, due at 70.
  const Step steps[] = {
      {0ms, false, false},  // the first change after a quiet spell waits too
      {10ms, false, false}, {29ms, false, false},
      {30ms, false, true},  {31ms, false, true},  // nobody presented: still due
      {40ms, true, false},                        // presented at 40: the next change starts a frame
      {69ms, false, false}, {70ms, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at.count());
    if (step.presented) pacer.presented();
    EXPECT_EQ(pacer.changed(start + step.at), step.due);
  }
}

TEST(FramePacer, APageTurnPresentedOnceSendsOnlyTheCellsThatDiffer) {
  Screen screen;
  RecordingSink sink;
  TerminalWriter writer(sink);
  // Rows show 11 to 30 now and 31 to 50 after the page turn. Each number grows by 20, so only its
  // tens digit changes, one cell a row.
  for (int row = 1; row <= 20; ++row) screen.writeAt(row, 1, "Record " + std::to_string(row + 10) + " Smith");
  writer.update(screen);
  sink.take();
  // The page turn: the screen is cleared, then the next page is drawn. The
  // pacer holds the clear back, so both go out as one frame.
  FramePacer pacer;
  const FramePacer::Clock::time_point start{};
  screen.clear();
  EXPECT_FALSE(pacer.changed(start));
  for (int row = 1; row <= 20; ++row) screen.writeAt(row, 1, "Record " + std::to_string(row + 30) + " Smith");
  EXPECT_FALSE(pacer.changed(start + std::chrono::milliseconds(2)));
  writer.update(screen);
  pacer.presented();
  const std::string bytes = sink.take();
  EXPECT_EQ(bytes.find("Smith"), std::string::npos) << "unchanged cells are not sent again";
  EXPECT_NE(bytes.find("4"), std::string::npos);
  // Allows 12 bytes a row, enough for a move and a digit but not for a whole line of text.
  EXPECT_LT(bytes.size(), 20u * 12u) << bytes;
}

TEST(TerminalWriterCursor, ShapeByScanLines) {
  struct Case {
    int start, end, style;
  };
  // One or two scan lines give style 3, an underline; three or more give style 1, a block. So 6-7
  // is an underline and 5-7 a block. A start below the end, as in 7-0, also counts as a block.
  const Case cases[] = {
      {6, 7, 3}, {7, 7, 3}, {12, 13, 3}, {5, 7, 1}, {0, 7, 1}, {11, 13, 1}, {0, 13, 1}, {7, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
    EXPECT_EQ(cursorStyleFor(c.start, c.end), c.style);
  }
}

TEST(TerminalWriterFrame, EncodesAndDecodesEveryField) {
  ShownFrame frame;
  frame.cellsKnown = true;
  frame.cells[0][0] = Cell{0xC9, 0x1E};
  // The last cell of the 25 by 80 screen, with the lowest character code and the highest
  // attribute.
  frame.cells[24][79] = Cell{0x00, 0xFF};
  frame.attribute = 0x1E;
  frame.row = 25;
  frame.column = 80;
  frame.cursorVisible = 1;
  frame.cursorStyle = 3;
  EXPECT_EQ(frameFrom(frameBytes(frame)), frame);
  const ShownFrame unknown;
  EXPECT_EQ(frameFrom(frameBytes(unknown)), unknown);
}

TEST(TerminalWriterFrame, DamagedBytesAreRejected) {
  // A frame written field by field, so that one field can be out of range.
  struct Fields {
    // The defaults describe a terminal about which nothing is known: -1 for attribute, visibility
    // and style, 0 for row and column.
    int known = 0;
    int attribute = -1;
    int row = 0;
    int column = 0;
    int visible = -1;
    int style = -1;
  };
  // Repeats by hand the layout that readFrame expects when no cells are known, so it must change
  // together with writeFrame.
  const auto bytesOf = [](const Fields& f) {
    CarryWriter w;
    w.number(static_cast<std::uint64_t>(f.known), 1);
    for (const int value : {f.attribute, f.row, f.column, f.visible, f.style}) w.integer(value);
    return w.take();
  };
  // Without this check a change of layout would make every case below fail to decode for the wrong
  // reason, and the test would still pass.
  ASSERT_TRUE(frameFrom(bytesOf(Fields{}))) << "the table below starts from a good frame";
  const std::vector<std::pair<const char*, Fields>> damaged = {
      {"known neither 0 nor 1", {.known = 2}},
      {"cells said known but missing", {.known = 1}},
      {"attribute above a byte", {.attribute = 256}},
      {"attribute below unknown", {.attribute = -2}},
      {"row below the screen", {.row = 26, .column = 1}},
      {"column beside the screen", {.row = 1, .column = 81}},
      {"a row without a column", {.row = 5}},
      {"a column without a row", {.column = 5}},
      {"visible neither 0 nor 1", {.visible = 2}},
      {"no such cursor style", {.style = 7}},
  };
  for (const auto& [what, fields] : damaged) EXPECT_EQ(frameFrom(bytesOf(fields)), std::nullopt) << what;

  ShownFrame known;
  known.cellsKnown = true;
  const std::string good = frameBytes(known);
  // Samples the cuts at 0, 97, 194 and so on, beginning with empty input.
  for (std::size_t length = 0; length < good.size(); length += 97)
    EXPECT_EQ(frameFrom(good.substr(0, length)), std::nullopt) << "cut at " << length;
  EXPECT_EQ(frameFrom(good + "x"), std::nullopt);
}

struct Placed {
  int row;
  int column;
  std::string text;
};

// The lines of a notice and where they go.
std::vector<Placed> placedLines(const std::string& notice) {
  // Matches a move with both numbers and the text up to the next escape. The bare ESC[H of the
  // opening clear has no numbers and is passed over.
  static const std::regex kLine("\x1b\\[([0-9]+);([0-9]+)H([^\x1b]*)");
  std::vector<Placed> lines;
  for (auto it = std::sregex_iterator(notice.begin(), notice.end(), kLine); it != std::sregex_iterator();
       ++it)
    lines.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3]});
  return lines;
}

TEST(TerminalWriterNotice, FitsAndIsCentredInTheSmallTerminal) {
  // Each size falls short of 80 by 25 in at least one direction: 79x25 by a single column, 80x5 in
  // height alone, 12x40 in width alone.
  const std::pair<int, int> sizes[] = {{79, 25}, {60, 20}, {30, 10}, {80, 5}, {12, 40}};
  for (const auto& [columns, rows] : sizes) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    const std::string notice = smallTerminalNotice(columns, rows);
    EXPECT_TRUE(notice.starts_with("\x1b[0m\x1b[?25l\x1b[H\x1b[2J"));
    std::string joined;
    for (const Placed& line : placedLines(notice)) {
      EXPECT_GE(line.row, 1);
      EXPECT_LE(line.row, rows);
      EXPECT_GE(line.column, 1);
      // Strictly less, so the last column stays free and no line can trigger a wrap.
      EXPECT_LT(line.column + static_cast<int>(line.text.size()) - 1, columns);
      const int left = line.column - 1;
      const int right = columns - (left + static_cast<int>(line.text.size()));
      // An odd number of spare cells cannot be halved: 21 characters in 30 columns leave 9, split
      // as 4 and 5.
      EXPECT_LE(std::abs(left - right), 1) << line.text;
      // Joining the lines with spaces undoes the wrapping, so the sentence is found even where a
      // narrow terminal breaks it.
      joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_NE(joined.find("at least 80 columns and 25 rows (now " + std::to_string(columns) + "x" +
                          std::to_string(rows) + ")"),
              std::string::npos)
        << joined;
  }
}

}  // namespace
}  // namespace quil
