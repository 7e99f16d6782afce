/*
 * Builds letter file names from typed text without checking their characters.
 */
#include "common/letter_file_names.h"

namespace quil {
namespace {

constexpr std::size_t kLongestLetterName = 8;

}  // namespace

std::optional<std::string> letterFileName(std::string_view typed) {
  if (typed.size() > kLongestLetterName) return std::nullopt;
  return std::string(typed) + std::string(kLetterExtension);
}

std::string letterFileNameToSave(std::string_view typed) {
  std::string name(typed);
  // A point anywhere counts: "A.B" and "A." stay as typed, "A" becomes "A.LTR".
  if (name.find('.') == std::string::npos) name += kLetterExtension;
  return name;
}

}  // namespace quil
