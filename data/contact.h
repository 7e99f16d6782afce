#pragma once
// A contact read from a vCard or CSV file: the fields of an address record
// in UTF-8, before it is numbered and put into code page 437.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/address_book.h"

namespace quil::data {

// What a contact may hold that an address record has no field for.
enum class LeftOut { EmailAddress, FurtherTelephone, FurtherAddress, Country, JobTitle, Suffix };
constexpr int kLeftOutKinds = 6;

struct Contact {
  RecordFields fields;  // UTF-8; the number is given when the record is added
  int line = 0;         // where the contact starts in its file
  // A record of this system's own export: kept even when it holds nothing
  // but its number, as a record entered and left empty is filed.
  bool ownRecord = false;
  // How many values of each kind were left out.
  std::array<int, kLeftOutKinds> leftOut{};

  void leaveOut(LeftOut kind, int count = 1) { leftOut[static_cast<std::size_t>(kind)] += count; }
};

struct SkippedContact {
  int line = 0;
  std::string reason;
};

// Lines of a file that belong to no contact.
struct LeftOutLines {
  int firstLine = 0;
  int lastLine = 0;
  std::string what;
};

struct ContactReading {
  std::vector<Contact> contacts;
  std::vector<SkippedContact> skipped;
  std::vector<LeftOutLines> leftOut;
};

// The whole file is unusable (no header, no contact at all); the text says why.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "John" and "Quincy" give "John Q.": the form's field is the first name
// and the initial.
std::string firstNameAndInitial(std::string_view given, std::string_view additional);

// "Springfield" and "IL" give "Springfield, IL"; either alone stands alone.
std::string cityAndState(std::string_view city, std::string_view state);
// The reverse, so that the two give back the field exactly: split at the
// last ", " when both sides hold something, else the whole field as city.
std::pair<std::string, std::string> splitCityAndState(std::string_view field);

// A full name alone ("Mary Ann Jones"): the last word as the last name, the
// rest as the first name.
void takeFullName(std::string_view fullName, Contact& contact);

bool hasNothingToFile(const Contact& contact);

// The length of the line end at `at` in a contact file, 0 when there is
// none: LF, CR LF, or the CR CR LF one phone writes; a CR alone ends a line
// too.
std::size_t lineEndLength(std::string_view text, std::size_t at);

// Why a contact is left out that holds nothing an address record holds (an
// e-mail address alone, say); the sync counts such cards apart.
inline constexpr std::string_view kNothingToFile = "nothing in it that an address record holds";

std::string trimmed(std::string_view text);
std::string_view trimmedView(std::string_view text);
std::string lowerCase(std::string_view text);
// ASCII letters alone, as property and parameter names are compared.
std::string upperCase(std::string_view text);

}  // namespace quil::data
