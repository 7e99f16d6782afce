#pragma once
// The printer control codes more than one printed layout sends.

#include <string_view>

namespace quil::printer_codes {

// Shift-out: double width for the rest of the line.
constexpr char kDoubleWidth = 14;
// Emphasized (bold) print on and off.
constexpr std::string_view kEmphasizedOn =
    "\x1b"
    "E";
constexpr std::string_view kEmphasizedOff =
    "\x1b"
    "F";

}  // namespace quil::printer_codes
