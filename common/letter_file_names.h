#pragma once
// The names of letter files as the user types them: at the form letters'
// letter choice and at the word processor's SAVE. Either way the name must
// end as a DOS name of the default folder; one that is not fails when the
// file is opened (64).

#include <optional>
#include <string>
#include <string_view>

namespace quil {

// The extension a letter file gets when the typed name has none.
constexpr std::string_view kLetterExtension = ".LTR";

// The form letters' choice: the letter's name without its extension, at
// most 8 characters, to which ".LTR" is added; none when it is longer.
std::optional<std::string> letterFileName(std::string_view typed);

// SAVE: the name as typed, with ".LTR" added when it has no point.
std::string letterFileNameToSave(std::string_view typed);

}  // namespace quil
