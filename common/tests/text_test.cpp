/*
 * Pins down the case rules that names and single-key answers share: equality, endings and order
 * all fold A to Z alone. The tables lean on the edges, such as characters beside the letters,
 * bytes above 127, and texts that are empty or shorter than the ending.
 */
#include "common/text.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Case is A to Z against a to z alone: the punctuation beside the letters
// ("@" and "`", "[" and "{") and the code page's accented letters are
// themselves.
TEST(IgnoringCase, FoldsTheLettersAToZAndNothingElse) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  // The punctuation pairs lie 32 apart just as "A" and "a" do ("@" is 0x40, "`" is 0x60), so
  // folding by that one bit alone would wrongly match them.
  for (const Case& c : std::vector<Case>{{"SMITH.DAT", "smith.dat", true},
                                         {"Mixed", "mIXED", true},
                                         {"A", "a", true},
                                         {"Z", "z", true},
                                         {"@", "`", false},
                                         {"[", "{", false},
                                         {"~", "^", false},
                                         {"\x8e", "\x84", false},  // Ä and ä
                                         {"AB", "ABC", false},
                                         {"", "", true}}) {
    EXPECT_EQ(sameIgnoringCase(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(sameIgnoringCase(c.b, c.a), c.same) << c.b << " " << c.a;
  }
  EXPECT_TRUE(isKey('y', 'Y'));
  EXPECT_TRUE(isKey('Y', 'Y'));
  // '9' (0x39) and 'Y' (0x59) are also 32 apart.
  EXPECT_FALSE(isKey('9', 'Y'));
}

TEST(IgnoringCase, AnEndingIsTheLastCharactersOfTheText) {
  struct Case {
    std::string_view text, end;
    bool endsWith;
  };
  // "dat" and "" are shorter than ".DAT": the length has to be compared first, or the start of the
  // ending would wrap below zero.
  for (const Case& c : std::vector<Case>{{"smith.dat", ".DAT", true},
                                         {"SMITH.DAT", ".dat", true},
                                         {".Dat", ".DAT", true},
                                         {"dat", ".DAT", false},
                                         {"", ".DAT", false},
                                         {"smith.dat.bak", ".DAT", false},
                                         {"smith.da", ".DAT", false},
                                         {"smithXdat", ".DAT", false},
                                         {"smith.d\x84t", ".DAT", false},
                                         {"anything", "", true}})
    EXPECT_EQ(endsWithIgnoringCase(c.text, c.end), c.endsWith) << c.text << " " << c.end;
}

TEST(IgnoringCase, NameOrderPassesOverCaseAndTakesBytesUnsigned) {
  EXPECT_TRUE(lessIgnoringCase("apple", "BANANA"));
  EXPECT_FALSE(lessIgnoringCase("BANANA", "apple"));
  // Names that differ only in case are equal, so neither sorts before the other.
  EXPECT_FALSE(lessIgnoringCase("Same", "sAME"));
  EXPECT_TRUE(lessIgnoringCase("AB", "abc")) << "a name before the longer one it begins";
  EXPECT_TRUE(lessIgnoringCase("Z", "\x80")) << "a byte above 127 after every ASCII letter";
  // Letters fold to lower case, so "_" (0x5F) comes before "A" too, though its byte lies after 'Z'
  // (0x5A).
  EXPECT_TRUE(lessIgnoringCase("_", "a")) << "the underscore sorts before the lower-case letters";
}

}  // namespace
}  // namespace quil
