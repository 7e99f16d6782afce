#pragma once
// The directory listing as the file prompts show it: the names the file
// system found (FileSystem::list), drawn at the cursor.

#include <string>
#include <string_view>
#include <vector>

namespace quil {

class Screen;

// A name as the listing shows it, 12 characters: the base name padded to 8,
// a point (a blank when there is no extension) and the extension padded to 3.
std::string listingEntry(std::string_view name);

// Writes the names in six columns of 13 at the cursor; fails with code 53
// when there is none.
void writeDirectoryListing(Screen& screen, const std::vector<std::string>& names);

}  // namespace quil
