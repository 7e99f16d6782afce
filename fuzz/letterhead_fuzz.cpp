// The letterhead file QUIL6 as envelopes and letters read it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/failure.h"
#include "common/letterhead.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quil::FileSystem& files = quil::fuzz::folderHolding(
      quil::kLetterheadFileName, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    quil::readLetterheadFile(files);
  } catch (const quil::Failure&) {
    // Too short a file: the failure the set-up reports.
  }
  return 0;
}
