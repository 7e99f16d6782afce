#pragma once
// The masks the calculator writes its numbers in: one for each number of
// decimal places the user can choose, D1 to D9.

#include <optional>
#include <string_view>

namespace quil {

// Two decimals with thousands separated, until the user chooses otherwise.
inline constexpr std::string_view kStartMask = "###########,.##";

// The mask a decimals command (D1 ... D9, either case) chooses; nothing for
// any other text.
std::optional<std::string_view> maskForDecimalsCommand(std::string_view entry);

}  // namespace quil
