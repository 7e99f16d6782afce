#pragma once
// quil-print as a whole: options, stream, layout, PDF, output. Errors are
// one line on standard error and a non-zero exit.

#include <string>
#include <vector>

namespace quil::print {

inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 1;

int runPrintCommand(const std::vector<std::string>& arguments);

}  // namespace quil::print
