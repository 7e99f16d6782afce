#pragma once
// The fields of a record that the printed layouts use, by name: a view of
// the record the main program prints (the print record, or a position of
// the record table for rolodex cards), read where it stands. The record
// must outlive the view, so none is made of a temporary one.

#include <string>
#include <string_view>

#include "common/record.h"

namespace quil {

class PrintedAddress {
 public:
  // Not explicit: a layout is handed the record itself.
  PrintedAddress(const Record& record) : record_(&record) {}
  PrintedAddress(const Record&& record) = delete;

  const std::string& title() const { return record_->title; }
  const std::string& firstName() const { return record_->firstName; }  // first name and initial
  const std::string& lastName() const { return record_->lastName; }
  const std::string& company() const { return record_->company; }
  const std::string& street() const { return record_->street; }
  const std::string& cityState() const { return record_->cityState; }
  const std::string& telephone() const { return record_->telephone; }
  const std::string& zipCode() const { return record_->zipCode; }

 private:
  const Record* record_;
};

// Whether a field prints as a line of its own: empty values and a single
// blank are left out; so is anything that compares below a blank byte by
// byte, as the address lines always were.
inline bool sortsAfterBlank(std::string_view text) { return text.compare(" ") > 0; }

}  // namespace quil
