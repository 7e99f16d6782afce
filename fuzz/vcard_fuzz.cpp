// quil-data's vCard reader on a contact file from anywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/text_conversion.h"
#include "data/vcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const quil::data::ContactReading reading =
        quil::data::readVcardContacts(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every value then goes into code page 437, as the import stores it.
    for (const quil::data::Contact& contact : reading.contacts)
      for (const std::string& value : contact.fields) quil::data::toCodePage437(value);
  } catch (const quil::data::SourceError&) {
    // No contact in it: quil-data says so and imports nothing.
  }
  return 0;
}
