#pragma once
// The near forms of characters code page 437 lacks, one table for every
// program and tool: what a user types and what contacts bring in from the
// outside world become the same bytes everywhere ("–" as "-", "€" as "EUR").

#include <optional>
#include <string>

namespace quil {

// The code page 437 bytes that stand for a Unicode character: its own byte
// where the code page has one, else its near form ("“" as '"', "ő" as "o",
// "ǘ" as "ü"), which may be empty for a mark that adds nothing (a zero-width
// space, a lone combining accent); nothing when it has neither.
std::optional<std::string> nearCodePage437(char32_t character);

// Whether the character is written with a near form rather than its own byte.
bool needsNearForm(char32_t character);

}  // namespace quil
