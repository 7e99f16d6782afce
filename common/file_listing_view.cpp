#include "common/file_listing_view.h"

#include "common/failure.h"
#include "common/screen.h"

namespace quil {

std::string listingEntry(std::string_view name) {
  const std::size_t point = name.find('.');
  std::string base(name.substr(0, point));
  std::string extension(point == std::string_view::npos ? std::string_view() : name.substr(point + 1));
  base.resize(8, ' ');
  const char separator = extension.empty() ? ' ' : '.';
  extension.resize(3, ' ');
  return base + separator + extension;
}

void writeDirectoryListing(Screen& screen, const std::vector<std::string>& names) {
  if (names.empty()) throw Failure(failure::kFileNotFound);
  for (const std::string& name : names) {
    screen.write(listingEntry(name));
    if ((screen.column() - 1) + 13 < Screen::kColumns)
      screen.write(" ");
    else
      screen.writeLine();
  }
  if (screen.column() != 1) screen.writeLine();
}

}  // namespace quil
