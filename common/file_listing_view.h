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

// The rows of a listing: six names to a row, 13 columns each (the name and
// the blank after it; the last row's last name keeps its blank, the sixth
// of a row has none). Fails with code 53 when there is no name.
std::vector<std::string> listingRows(const std::vector<std::string>& names);

// Writes the rows from the cursor, which stands at column 1, each followed
// by a line end; the screen scrolls as they need.
void writeDirectoryListing(Screen& screen, const std::vector<std::string>& names);

}  // namespace quil
