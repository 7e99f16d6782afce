#pragma once
// Contacts in vCard files, versions 2.1, 3.0 and 4.0: folded lines,
// quoted-printable and escaped values, several contacts a file.

#include <string>
#include <string_view>
#include <vector>

#include "data/contact.h"
#include "data/text_conversion.h"

namespace quil::data {

// Throws SourceError when the file holds no contact at all. The values
// without a CHARSET of their own are in `charset` (an ASCII-keeping one),
// UTF-8 when none is given.
ContactReading readVcardContacts(std::string_view text, Charset* charset = nullptr);

// vCard 4.0, one contact a record (fields in UTF-8). The fields vCard has no
// property for travel in properties of this system's own, so that reading
// the file back gives the records again.
std::string writeVcardContacts(const std::vector<RecordFields>& records);

}  // namespace quil::data
