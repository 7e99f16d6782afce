/*
 * Checks the conversions between UTF-8 and the character sets of records and contact files. Code
 * page 437 gives near forms for what it lacks and reports that it did so. A named Charset puts
 * question marks instead and counts them, and when decoding it stops at a byte the set does not
 * have.
 */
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
  // A near form may be longer than its source, as EUR is, or empty, as for the zero-width space.
  // What has no near form becomes a question mark. In Łódź the ó is kept as byte A2 while its
  // neighbours lose their marks.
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
    // No input here contains a question mark, so one in the output must stand for a character that
    // was lacking.
    EXPECT_EQ(text->lacking, text->bytes.find('?') != std::string::npos) << c.utf8;
  }
}

TEST(CodePageText, LineEndsAndControlsBecomeBlanks) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  // CR LF counts as one line end and gives one blank. The 1A byte becomes a blank between the two
  // around it, hence three in a row.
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
  // In order: a Latin-1 byte, a sequence cut short, bytes UTF-8 does not use, an overlong form, a
  // surrogate, and a value above U+10FFFF.
  for (const char* bad : {"Ren\xe9"
                          "e",
                          "\xc3", "ok \xff\xfe", "over\xc0\xaflong", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
    EXPECT_FALSE(toCodePage437(bad)) << bad;
}

TEST(CodePageText, EveryByteOfAFieldComesBackUnchanged) {
  // Starts at 32 because control characters turn into blanks and so could not come back.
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

TEST(Charsets, OtherCharacterSetsOfContactFiles) {
  struct Case {
    const char* charset;
    const char* text;
    const char* utf8;
  };
  const Case cases[] = {
      {"ISO-8859-1",
       "Ren\xe9"
       "e",
       "Renée"},
      {"windows-1252", "\x93hi\x94 \x80", "“hi” €"},
      {"utf-8", "Renée", "Renée"},
  };
  for (const Case& c : cases) {
    const auto charset = Charset::named(c.charset);
    ASSERT_TRUE(charset) << c.charset;
    const Charset::Decoded decoded = charset->toUtf8(c.text);
    EXPECT_EQ(decoded.utf8, c.utf8) << c.charset;
    EXPECT_FALSE(decoded.badByte) << c.charset;
    const Charset::Encoded encoded = charset->fromUtf8(c.utf8);
    EXPECT_EQ(encoded.text, c.text) << c.charset;
    EXPECT_EQ(encoded.lacking, 0u) << c.charset;
  }
  EXPECT_FALSE(Charset::named("NO-SUCH-SET"));
}

TEST(Charsets, WhatASetHasNot) {
  const auto charset = Charset::named("windows-1252");
  ASSERT_TRUE(charset);
  const Charset::Decoded decoded = charset->toUtf8("ok\r\nbad \x81 here");
  // Offset of the bad byte in the input: two letters, CR LF and four more characters come before
  // it. The text up to there is still returned.
  EXPECT_EQ(decoded.badByte, 8u);
  EXPECT_EQ(decoded.utf8, "ok\r\nbad ");
  const Charset::Encoded encoded = charset->fromUtf8("╔═╗ Renée 张");
  EXPECT_EQ(encoded.text,
            "??? Ren\xe9"
            "e ?");
  // Three box characters and one Chinese character; the é exists in this set.
  EXPECT_EQ(encoded.lacking, 4u);
  EXPECT_TRUE(charset->keepsAscii());
  const auto wide = Charset::named("UTF-16LE");
  ASSERT_TRUE(wide);
  // UTF-16 spends two bytes on an ASCII letter.
  EXPECT_FALSE(wide->keepsAscii());
}

}  // namespace
}  // namespace quil::data
