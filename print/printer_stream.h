#pragma once
// What a dot-matrix printer puts on paper for a stream of bytes: each
// printed character with its page, its place and the print mode it was
// struck in. No fonts and no PDF here, so the layout can be checked byte
// by byte.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quil::print {

// The print head moves in 1/120 inch across and the paper in 1/216 inch:
// every pitch and line spacing of a 9-pin printer is a whole number of them.
inline constexpr int kUnitsAcrossPerInch = 120;
inline constexpr int kUnitsDownPerInch = 216;
inline constexpr int kPicaWidth = 12;        // 10 characters an inch
inline constexpr int kEliteWidth = 10;       // 12 an inch
inline constexpr int kCondensedWidth = 7;    // 17.1 an inch
inline constexpr int kLineSpacing = 36;      // 6 lines an inch, at power-on
inline constexpr int kCarriageColumns = 80;  // at pica
inline constexpr int kCarriageWidth = kCarriageColumns * kPicaWidth;

struct PrintedCharacter {
  int x = 0;                        // from the print line's left end, 1/120 inch
  int y = 0;                        // the top of its line from the page's top, 1/216 inch
  std::uint8_t code = 0;            // code page 437; a blank only when underlined
  std::uint8_t width = kPicaWidth;  // how far it moves the head, 1/120 inch
  bool bold = false;                // emphasized or double-strike
  bool doubleWidth = false;         // stretched to twice its pitch
  bool underline = false;
  bool italic = false;
  bool doubleHeight = false;  // twice as tall, from the top of its line down

  // At the power-on pitch and spacing: the column and line, from 0.
  int column() const { return x / kPicaWidth; }
  int line() const { return y / kLineSpacing; }

  friend bool operator==(const PrintedCharacter&, const PrintedCharacter&) = default;
};

struct PrintedPage {
  // Only characters that leave ink; blanks only move the print head.
  std::vector<PrintedCharacter> characters;
};

// Lays a stream out on a form of linesPerPage lines (of 1/6 inch) from one
// perforation to the next, as a 9-pin printer of the common command set
// prints it:
// - carriage return back to the line's start; line feed down one line
//   without returning; form feed to the next page's top; backspace back
//   one character; tab to the next stop of eight characters;
// - Esc @ reset; Esc E/F emphasized and Esc G/H double-strike on and off;
//   Esc - n underline; Esc 4/5 italic; Esc w n double height; Esc W n,
//   shift-out (to the line's end) and DC4 double width; shift-in, Esc
//   shift-in and DC2 condensed; Esc M elite and Esc P pica; Esc ! n the
//   master select of these; Esc 0, 1, 2, 3 n and A n line spacing and
//   Esc J n an immediate feed.
// A line longer than the carriage goes on at the start of the next line.
// Every other Esc command is consumed with its parameters and counted;
// other control bytes are skipped; an escape cut off at the end of the
// stream is dropped.
//
// Always at least one page; pages after the last one with ink (what a
// final form feed or line ends feed out) are not kept. A stream that runs
// past kMostPages is cut there: no print job of the system comes near it,
// and a runaway stream of form feeds should not fill the memory.
inline constexpr int kMostPages = 20000;
struct StreamLayout {
  std::vector<PrintedPage> pages;
  bool cutAtMostPages = false;
  // How many times each Esc command that is not carried out came, by the
  // byte after the Esc.
  std::array<int, 256> skippedCommands{};
};
StreamLayout layOutStream(std::string_view stream, int linesPerPage);

// Whether a character strikes dots: blank and the code page's non-breaking
// blank do not.
inline bool leavesInk(std::uint8_t code) { return code != ' ' && code != 255; }
// Whether anything at all reaches the paper: a stream of resets, line ends
// and blanks only moves the paper.
bool leavesInk(const StreamLayout& layout);

}  // namespace quil::print
