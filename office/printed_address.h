#pragma once
// The fields of a record that the printed layouts use, by name. The main
// program fills it from the record it prints (the print record, or a
// position of the record table for rolodex cards).

#include <string>

namespace quil {

struct PrintedAddress {
  std::string title;
  std::string firstName;  // first name and initial
  std::string lastName;
  std::string company;
  std::string street;
  std::string cityState;
  std::string telephone;
  std::string zipCode;
};

}  // namespace quil
