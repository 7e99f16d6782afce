// quil-data's CSV reader on a contact export from anywhere.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/contact_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    quil::data::readCsvContacts(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const quil::data::SourceError&) {
    // An unusable header: quil-data says so and imports nothing.
  }
  return 0;
}
