#pragma once
// What a dot-matrix printer puts on paper for a stream of bytes: each
// printed character with its page, line and column and the print mode it
// was struck in. No fonts and no PDF here, so the layout can be checked
// byte by byte.

#include <cstdint>
#include <string_view>
#include <vector>

namespace quil::print {

inline constexpr int kCarriageColumns = 80;

struct PrintedCharacter {
  int line = 0;              // from 0, on its page
  int column = 0;            // from 0, in tenths of an inch
  std::uint8_t code = 0;     // code page 437
  bool bold = false;         // emphasized or double-strike
  bool doubleWidth = false;  // takes two columns

  friend bool operator==(const PrintedCharacter&, const PrintedCharacter&) = default;
};

struct PrintedPage {
  // Only characters that leave ink; blanks only move the print head.
  std::vector<PrintedCharacter> characters;
};

// Lays a stream out on a form of linesPerPage lines from one perforation to
// the next. Carriage return goes back to column 1, line feed advances a
// line without returning, form feed starts a new page at its top, Esc @
// resets the print modes, Esc E/F and Esc G/H switch emphasized and
// double-strike, shift-out makes the rest of the line double width. A line
// longer than the carriage goes on at column 1 of the next line. Other
// control bytes, and Esc with a command the printer lacks, are skipped; an
// escape cut off at the end of the stream is dropped.
//
// Always at least one page; pages after the last one with ink (what a
// final form feed or line ends feed out) are not kept. A stream that runs
// past kMostPages is cut there: no print job of the system comes near it,
// and a runaway stream of form feeds should not fill the memory.
inline constexpr int kMostPages = 20000;
struct StreamLayout {
  std::vector<PrintedPage> pages;
  bool cutAtMostPages = false;
};
StreamLayout layOutStream(std::string_view stream, int linesPerPage);

// Whether anything at all reaches the paper: a stream of resets, line ends
// and blanks only moves the paper.
bool leavesInk(const StreamLayout& layout);

}  // namespace quil::print
