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
  EXPECT_EQ(screen.row(), 12);
  EXPECT_EQ(screen.column(), 1);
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
