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

// A text value with the backslash, the comma, the semicolon and line ends
// escaped, as versions 3.0 and 4.0 write it.
std::string escapedVcardText(std::string_view text);

// A content line ("TEL:555-0100", without its line end) folded at 75 bytes,
// never inside a character, and ended with CR LF.
std::string foldedVcardLine(std::string_view line);

// Where a content line's name and parameters end: its first colon outside
// quotes (npos when it has none).
std::size_t vcardValueColon(std::string_view line);

// Whether a content line's parameters say its value is quoted-printable, so
// that a value ending in "=" goes on on the next line.
bool isQuotedPrintableLine(std::string_view line);

}  // namespace quil::data
