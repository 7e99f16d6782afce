// quil-data's CSV reader on a contact export from anywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/contact_csv.h"
#include "data/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const quil::data::ContactReading reading =
        quil::data::readCsvContacts(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every value then goes into code page 437, as the import stores it.
    for (const quil::data::Contact& contact : reading.contacts)
      for (const std::string& value : contact.fields) quil::data::toCodePage437(value);
  } catch (const quil::data::SourceError&) {
    // An unusable header: quil-data says so and imports nothing.
  }
  return 0;
}
