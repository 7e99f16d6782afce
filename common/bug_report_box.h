#pragma once
// The boxed failure report of the tools that know no failure by name: every
// failure is shown with its code and where it happened.

#include <string_view>

#include "common/failure.h"
#include "common/platform.h"

namespace quil {

// Draws the box at column 20, rows 11 to 16, in the current colours;
// moduleLine is its row 14 ("::::::IN THE ... MODULE ...:::::::").
void drawBugReportBox(Platform& platform, std::string_view moduleLine, const Failure& failure);

}  // namespace quil
