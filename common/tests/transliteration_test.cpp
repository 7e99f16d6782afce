/*
 * Checks the table that brings Unicode characters into code page 437. nearCodePage437 has three
 * outcomes to keep apart: bytes, an empty string for a mark that adds nothing, and no value;
 * needsNearForm tells a replacement from a character's own byte.
 */
#include "common/transliteration.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace quil {
namespace {

TEST(Transliteration, NearFormsOfWhatCodePage437Lacks) {
  struct Case {
    char32_t character;
    const char* utf8Form;  // as the code page 437 bytes read back in UTF-8
  };
  // As much as possible is kept: "ǘ" loses its accent but stays "ü", which the code page has. One
  // character may become several bytes, as "⅓" does.
  const Case cases[] = {
      {U'–', "-"},     {U'—', "-"},     {U'“', "\""},  {U'”', "\""}, {U'‘', "'"},      {U'’', "'"},
      {U'€', "EUR"},   {U'…', "..."},   {U'ő', "o"},   {U'Ł', "L"},  {U'ø', "o"},      {U'œ', "oe"},
      {U'ǘ', "ü"},     {U'ế', "ê"},     {U'Ä', "Ä"},   {U'é', "é"},  {U'ﬁ', "fi"},     {U'½', "½"},
      {U'⅓', "1/3"},   {U'™', "TM"},    {U'©', "(C)"}, {U'Ａ', "A"}, {U'\u2009', " "}, {U'a', "a"},
      {U'\u200B', ""}, {U'\u0301', ""},
  };
  for (const Case& c : cases) {
    const auto form = nearCodePage437(c.character);
    ASSERT_TRUE(form.has_value()) << static_cast<unsigned>(c.character);
    EXPECT_EQ(toUtf8(*form), c.utf8Form) << static_cast<unsigned>(c.character);
  }
}

TEST(Transliteration, NothingForCharactersWithoutAForm) {
  for (const char32_t character : {U'中', U'ж', U'😀', U'\uFFFD'}) {
    EXPECT_FALSE(nearCodePage437(character).has_value()) << static_cast<unsigned>(character);
    // Having no form at all also counts as not needing one.
    EXPECT_FALSE(needsNearForm(character));
  }
}

TEST(Transliteration, OwnBytesAreNotNearForms) {
  EXPECT_FALSE(needsNearForm(U'é'));
  EXPECT_FALSE(needsNearForm(U'x'));
  EXPECT_TRUE(needsNearForm(U'–'));
}

}  // namespace
}  // namespace quil
