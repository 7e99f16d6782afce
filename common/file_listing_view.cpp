/*
 * Lays file names out in fixed columns: listingEntry pads one name, listingRows packs the entries
 * into rows that fit the screen, and writeDirectoryListing writes those rows.
 */
#include "common/file_listing_view.h"

#include "common/failure.h"
#include "common/screen.h"

namespace quil {

std::string listingEntry(std::string_view name) {
  const std::size_t point = name.find('.');
  std::string base(name.substr(0, point));
  std::string extension(point == std::string_view::npos ? std::string_view() : name.substr(point + 1));
  // resize pads and also cuts, so an entry has 12 columns whatever the name: AB.TXT gives AB, six
  // blanks, then .TXT.
  base.resize(8, ' ');
  const char separator = extension.empty() ? ' ' : '.';
  extension.resize(3, ' ');
  return base + separator + extension;
}

std::vector<std::string> listingRows(const std::vector<std::string>& names) {
  if (names.empty()) throw Failure(failure::kFileNotFound);
  constexpr std::size_t kEntryColumns = 13;
  std::vector<std::string> rows;
  for (const std::string& name : names) {
    // Counts the blank before the name too: with five names a row has 64 columns, and a sixth
    // makes 77.
    if (rows.empty() || rows.back().size() + kEntryColumns > static_cast<std::size_t>(Screen::kColumns))
      rows.emplace_back();
    std::string& row = rows.back();
    if (!row.empty()) row += ' ';
    row += listingEntry(name);
  }
  // A row not filled up keeps the blank after its last name.
  if (rows.back().size() + kEntryColumns <= static_cast<std::size_t>(Screen::kColumns)) rows.back() += ' ';
  return rows;
}

void writeDirectoryListing(Screen& screen, const std::vector<std::string>& names) {
  for (const std::string& row : listingRows(names)) screen.writeLine(row);
}

}  // namespace quil
