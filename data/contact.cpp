/*
 * Text helpers for reading contacts: trimming, letter case, line ends, and the joining and
 * splitting of names and of city with state. They keep no state between calls and can be used in
 * any order. Only takeFullName changes the contact it is given.
 */
#include "data/contact.h"

#include <cctype>

namespace quil::data {

// The result points into the caller's text and lasts only as long as that does. The casts matter
// because isspace is undefined for the negative chars that UTF-8 bytes may be.
std::string_view trimmedView(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::size_t lineEndLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  // A run of CRs counts as one line end only when an LF closes it: CR CR LF gives 3, while CR CR A
  // gives 1, so each CR there ends a line.
  std::size_t end = at;
  while (end < text.size() && text[end] == '\r') ++end;
  return end < text.size() && text[end] == '\n' ? end + 1 - at : 1;
}

std::string trimmed(std::string_view text) { return std::string(trimmedView(text)); }

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string firstNameAndInitial(std::string_view given, std::string_view additional) {
  const std::string middle = trimmed(additional);
  if (middle.empty()) return std::string(given);
  // The initial is the whole first character, which may take several bytes.
  std::size_t length = 1;
  while (length < middle.size() && (static_cast<unsigned char>(middle[length]) & 0xC0) == 0x80) ++length;
  const std::string initial = middle.substr(0, length) + ".";
  return given.empty() ? initial : std::string(given) + " " + initial;
}

std::string cityAndState(std::string_view city, std::string_view state) {
  if (city.empty()) return std::string(state);
  if (state.empty()) return std::string(city);
  return std::string(city) + ", " + std::string(state);
}

std::pair<std::string, std::string> splitCityAndState(std::string_view field) {
  const std::size_t comma = field.rfind(", ");
  // A side that would be empty is not split off, so ", IL" stays whole as the city and joins back
  // unchanged.
  if (comma == std::string_view::npos || comma == 0 || comma + 2 == field.size())
    return {std::string(field), ""};
  return {std::string(field.substr(0, comma)), std::string(field.substr(comma + 2))};
}

void takeFullName(std::string_view fullName, Contact& contact) {
  const std::string name = trimmed(fullName);
  const std::size_t blank = name.rfind(' ');
  // A single word goes to the last name and leaves the first name as it was.
  if (blank == std::string::npos) {
    contact.fields[field::kLastName] = name;
    return;
  }
  contact.fields[field::kLastName] = name.substr(blank + 1);
  contact.fields[field::kFirstName] = trimmed(name.substr(0, blank));
}

bool hasNothingToFile(const Contact& contact) {
  for (int f = 1; f <= kRecordFields; ++f)
    if (!trimmed(contact.fields[f]).empty()) return false;
  return true;
}

}  // namespace quil::data
