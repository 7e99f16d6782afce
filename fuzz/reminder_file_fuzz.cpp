// The reminder file QUIL2 as the calendar reads it at start, and each line
// of it filed again and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "fuzz/scratch_folder.h"
#include "office/reminder_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    quil::readReminderFile(quil::fuzz::folderHolding(std::string(quil::kReminderFileName), bytes));
  } catch (const quil::Failure&) {
    // A failure the calendar reports.
  }
  if (const auto line = quil::parseReminderLine(bytes)) {
    if (quil::parseReminderLine(quil::formatReminderLine(*line)) != line) std::abort();
  }
  return 0;
}
