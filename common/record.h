#pragma once
// The address record and the record table. A record is 15 texts; a field is
// named by its number in the file order (1 number ... 15 salutation), which
// is also the order of the lines in an address file. The table has
// positions 1 to 300 for records and a position 0 that holds none: a new
// record's number is read from the position of the record count, which is
// position 0 while the table is empty.

#include <array>
#include <string>

namespace quil {

namespace field {
// Field numbers in file order.
enum Field : int {
  kNumber = 1,
  kTitle,
  kFirstName,
  kLastName,
  kCompany,
  kStreet,
  kCityState,
  kTelephone,
  kZipCode,
  kRecordType,
  kSubType,
  kVariable,
  kExpirationDate,
  kNotes,
  kSalutation,
};
}  // namespace field
using field::Field;

constexpr int kRecordFields = 15;

// Every field in file order, for reading and writing a record line by line.
constexpr std::array<Field, kRecordFields> kFileOrder = {
    field::kNumber,  field::kTitle,     field::kFirstName,      field::kLastName, field::kCompany,
    field::kStreet,  field::kCityState, field::kTelephone,      field::kZipCode,  field::kRecordType,
    field::kSubType, field::kVariable,  field::kExpirationDate, field::kNotes,    field::kSalutation,
};

struct Record {
  std::string number;
  std::string title;
  std::string firstName;  // and initial
  std::string lastName;
  std::string company;
  std::string street;
  std::string cityState;
  std::string telephone;
  std::string zipCode;
  std::string recordType;
  std::string subType;
  std::string variable;
  std::string expirationDate;  // MM-DD-YY
  std::string notes;
  std::string salutation;

  // A field by its number; throws std::out_of_range outside 1 to 15.
  std::string& operator[](int fieldNumber);
  const std::string& operator[](int fieldNumber) const;

  // Live while the numeric value of the number is above 0; a deleted record
  // keeps its other fields until it is filed.
  bool isLive() const;
  void clear() { *this = Record{}; }

  bool operator==(const Record&) const = default;
};

class RecordTable {
 public:
  static constexpr int kCapacity = 300;
  static constexpr int kPositions = kCapacity + 1;  // 0 to 300

  // Positions 0 to 300; throws std::out_of_range outside them.
  Record& operator[](int position) { return records_.at(static_cast<std::size_t>(position)); }
  const Record& operator[](int position) const { return records_.at(static_cast<std::size_t>(position)); }

  auto begin() { return records_.begin(); }
  auto end() { return records_.end(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  bool operator==(const RecordTable&) const = default;

 private:
  // Default-initialised: a brace initialiser of this 144 KB array once
  // crashed a compiler.
  std::array<Record, kPositions> records_;
};

// A record number as stored: the digits without the sign blank, at most 3.
std::string recordNumberText(double number);

// The cells a field has on the entry form (3 for the number's digits). The
// width guides the user but does not limit the stored text; a longer value
// runs past its field on the screens that show it.
int formWidth(Field field);

}  // namespace quil
