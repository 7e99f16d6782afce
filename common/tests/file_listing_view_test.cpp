/*
 * Checks a file listing in three steps: one name padded to an entry, entries joined into rows, and
 * rows written to the screen from the cursor's row on. An entry is always twelve characters wide,
 * which keeps the columns in line.
 */
#include "common/file_listing_view.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "common/screen.h"

namespace quil {
namespace {

TEST(DirectoryListing, EntriesAreTwelveCharactersAsTheFileSystemStoresThem) {
  struct Case {
    const char* name;
    const char* entry;
  };
  // Name and extension are padded separately, to 8 and 3. Without an extension the dot goes too,
  // so "README." looks like a name that never had one.
  const Case cases[] = {
      {"A.DAT", "A       .DAT"}, {"LONGNAME.TXT", "LONGNAME.TXT"}, {"NOEXT", "NOEXT       "},
      {"x.y", "x       .y  "},   {"README.", "README      "},      {"", "            "},
  };
  for (const Case& c : cases) EXPECT_EQ(listingEntry(c.name), c.entry) << c.name;
}

TEST(DirectoryListing, SixNamesARowOfThirteenColumnsEach) {
  Screen screen;
  screen.locate(10, 1);
  writeDirectoryListing(screen, {"A.DAT", "BB.DAT", "CCC.DAT", "D.DAT", "E.DAT", "F.DAT", "NOEXT"});
  EXPECT_EQ(screen.rowText(10).substr(0, 77),
            "A       .DAT BB      .DAT CCC     .DAT D       .DAT E       .DAT F       .DAT");
  EXPECT_EQ(screen.rowText(11).substr(0, 13), "NOEXT        ");
  // Two rows were written from row 10, so the cursor waits at the start of the next.
  EXPECT_EQ(screen.row(), 12);
  EXPECT_EQ(screen.column(), 1);
}

TEST(DirectoryListing, RowsHoldSixNames) {
  const struct {
    int names;
    std::vector<std::size_t> lengths;
  } cases[] = {{1, {13}}, {5, {65}}, {6, {77}}, {7, {77, 13}}, {12, {77, 77}}, {13, {77, 77, 13}}};
  // A name takes 13 columns with its blank, so five give 65. The sixth has no blank after it: 6 x
  // 13 - 1 = 77.
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (int i = 0; i < c.names; ++i) names.push_back("F" + std::to_string(i) + ".LTR");
    const std::vector<std::string> rows = listingRows(names);
    std::vector<std::size_t> lengths;
    for (const std::string& row : rows) lengths.push_back(row.size());
    EXPECT_EQ(lengths, c.lengths) << c.names << " names";
    EXPECT_NE(rows.back().find(listingEntry(names.back())), std::string::npos) << c.names;
  }
}

TEST(DirectoryListing, NoNameFailsWithCode53) {
  Screen screen;
  try {
    writeDirectoryListing(screen, {});
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), 53);
  }
}

}  // namespace
}  // namespace quil
