// quil-print's reading of a printer stream: the first byte picks the form
// length, the rest is the stream. Every character lands on its page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "print/printer_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int linesPerPage = data[0];
  const quil::print::StreamLayout layout = quil::print::layOutStream(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), linesPerPage);
  if (layout.pages.empty() || layout.pages.size() > quil::print::kMostPages) std::abort();
  for (const quil::print::PrintedPage& page : layout.pages)
    for (const quil::print::PrintedCharacter& c : page.characters)
      if (c.y < 0 || c.y >= std::max(1, linesPerPage) * quil::print::kLineSpacing || c.x < 0 ||
          c.x + c.width > quil::print::kCarriageWidth)
        std::abort();
  return 0;
}
