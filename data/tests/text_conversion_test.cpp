#include "data/text_conversion.h"

#include <gtest/gtest.h>

namespace quil::data {
namespace {

TEST(CodePageText, KeepsWhatTheCodePageHasAndGivesNearFormsForTheRest) {
  struct Case {
    const char* utf8;
    const char* bytes;
    bool transliterated;
  };
  const Case cases[] = {
      {"Smith, \"Jr.\"", "Smith, \"Jr.\"", false},
      {"Renée",
       "Ren\x82"
       "e",
       false},
      {"Núñez",
       "N\xa3\xa4"
       "ez",
       false},
      {"Straße ½",
       "Stra\xe1"
       "e \xab",
       false},
      {"“Harvest Fair”", "\"Harvest Fair\"", true},
      {"Łódź",
       "L\xa2"
       "dz",
       true},
      {"Sørensen", "Sorensen", true},
      {"张", "?", true},
      {"\xEF\xBF\xBD", "?", true},
      {"10–12 €", "10-12 EUR", true},
      {"zero\u200Bwidth", "zerowidth", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    const auto text = toCodePage437(c.utf8);
    ASSERT_TRUE(text) << c.utf8;
    EXPECT_EQ(text->bytes, c.bytes) << c.utf8;
    EXPECT_EQ(text->transliterated, c.transliterated) << c.utf8;
  }
}

TEST(CodePageText, LineEndsAndControlsBecomeBlanks) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  const Case cases[] = {
      {"one\r\ntwo", "one two"},
      {"one\ntwo\rthree", "one two three"},
      {"end of file \x1a mark", "end of file   mark"},
      {"tab\there", "tab here"},
  };
  for (const Case& c : cases) {
    const auto text = toCodePage437(c.utf8);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->bytes, c.bytes);
    EXPECT_FALSE(text->transliterated);
  }
}

TEST(CodePageText, TextThatIsNotUtf8IsRefused) {
  for (const char* bad : {"Ren\xe9"
                          "e",
                          "\xc3", "ok \xff\xfe", "over\xc0\xaflong", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
    EXPECT_FALSE(toCodePage437(bad)) << bad;
}

TEST(CodePageText, EveryByteOfAFieldComesBackUnchanged) {
  for (int byte = 32; byte < 256; ++byte) {
    const std::string original(1, static_cast<char>(byte));
    const std::string utf8 = fromCodePage437(original);
    const auto back = toCodePage437(utf8);
    ASSERT_TRUE(back) << byte;
    EXPECT_EQ(back->bytes, original) << byte;
    EXPECT_FALSE(back->transliterated) << byte;
  }
  EXPECT_EQ(fromCodePage437("\xc9\xcd\xbb"), "╔═╗");
}

TEST(CodePageText, OtherCharacterSetsOfContactFiles) {
  EXPECT_EQ(toUtf8From("ISO-8859-1",
                       "Ren\xe9"
                       "e"),
            "Renée");
  EXPECT_EQ(toUtf8From("windows-1252",
                       "\x93"
                       "hi"
                       "\x94"),
            "“hi”");
  EXPECT_FALSE(toUtf8From("NO-SUCH-SET", "x"));
}

}  // namespace
}  // namespace quil::data
