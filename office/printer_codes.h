#pragma once
// The printer control codes more than one printed layout sends.

namespace quil::printer_codes {

// Shift-out: double width for the rest of the line.
constexpr char kDoubleWidth = 14;

}  // namespace quil::printer_codes
