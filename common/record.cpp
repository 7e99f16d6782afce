/*
 * Reaches a record's fields by number through one table of member pointers, so both index
 * operators share a single range check, and gives number text and form widths.
 */
#include "common/record.h"

#include <array>
#include <stdexcept>

#include "common/numbers.h"

namespace quil {
namespace {

// The one place where a field number meets its member.
constexpr std::array<std::string Record::*, kRecordFields> kMembers = {
    &Record::number,  &Record::title,     &Record::firstName,      &Record::lastName, &Record::company,
    &Record::street,  &Record::cityState, &Record::telephone,      &Record::zipCode,  &Record::recordType,
    &Record::subType, &Record::variable,  &Record::expirationDate, &Record::notes,    &Record::salutation,
};

std::string Record::*memberOf(int fieldNumber) {
  // Field numbers start at 1 and the array at 0: field 15 reads kMembers[14], and 0 or 16 throws.
  if (fieldNumber < 1 || fieldNumber > kRecordFields) throw std::out_of_range("no such record field");
  return kMembers[static_cast<std::size_t>(fieldNumber - 1)];
}

}  // namespace

std::string& Record::operator[](int fieldNumber) { return this->*memberOf(fieldNumber); }

const std::string& Record::operator[](int fieldNumber) const { return this->*memberOf(fieldNumber); }

bool Record::isLive() const { return textToNumber(number) > 0; }

std::string recordNumberText(double number) { return plainNumber(number).substr(0, 3); }

int formWidth(Field field) {
  // By field number, 1 to 15.
  static constexpr std::array<int, kRecordFields + 1> kWidths = {0,  3,  33, 25, 29, 45, 38, 41,
                                                                 17, 12, 3,  4,  30, 12, 62, 17};
  // Entry 0 is filler so that the field number indexes directly: kZipCode is 9 and gives 12. A
  // value above 15 throws from at().
  return kWidths.at(static_cast<std::size_t>(field));
}

}  // namespace quil
