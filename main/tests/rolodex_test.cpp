// Rolodex cards through their screens, from the records in memory.

#include <gtest/gtest.h>

#include "main/tests/print_test_support.h"

namespace quil::test {
namespace {

// Each record lacks something different: the first is complete, the second has a company but no
// name, and the third has a name but no company and no street. This decides who gets a card of
// which kind.
std::vector<Record> cardRecords() {
  return {addressee("1", "Ms.", "Alice M.", "Abernathy", "Abernathy Floral", "12 Rose Lane",
                    "Springfield, IL", "62704"),
          addressee("2", "", "", "", "Zenith Supply", "1 Dock Rd", "Peoria, IL", "61602"),
          addressee("3", "", "Bob", "Baker", "", "", "Decatur, IL", "62521")};
}

// Five lines of text and eight empty ones make 13 lines. At six lines to the inch that is the
// 2-1/6 inches of a card, and each card below has the same 13 so that the next one starts at its
// top edge.
const std::string kSampleCard = lineAt(20, "Telephone Number") + lineAt(5, "Last Name, First Name") +
                                lineAt(5, "Company Name") + lineAt(5, "Street address") +
                                lineAt(5, "City, State, Zip") + emptyLines(8);

// Zenith Supply has no person's name and gets no card. Baker's missing company and street still
// take up their lines, which keeps the city on the same line of the card as Abernathy's.
const std::string kNameCards =
    lineAt(20, "(217) 555-0111") + emptyLines(1) + lineAt(5, "Abernathy, Alice M.") + emptyLines(1) +
    lineAt(5, "Abernathy Floral") + lineAt(5, "12 Rose Lane") + lineAt(5, "Springfield, IL  62704") +
    emptyLines(6) +  //
    lineAt(20, "(217) 555-0133") + emptyLines(1) + lineAt(5, "Baker, Bob") + emptyLines(2) + lineAt(5, "") +
    lineAt(5, "Decatur, IL  62521") + emptyLines(6);

// Baker has no company and gets no card here. Zenith Supply has nobody to contact, so an empty
// line stands in place of the contact and the length stays at 13.
const std::string kCompanyCards =
    lineAt(20, "(217) 555-0111") + emptyLines(1) + lineAt(5, "Abernathy Floral") + lineAt(5, "12 Rose Lane") +
    lineAt(5, "Springfield, IL  62704") + emptyLines(1) + lineAt(5, "Contact: Alice M. Abernathy") +
    emptyLines(6) +  //
    lineAt(20, "(217) 555-0122") + emptyLines(1) + lineAt(5, "Zenith Supply") + lineAt(5, "1 Dock Rd") +
    lineAt(5, "Peoria, IL  61602") + emptyLines(2) + emptyLines(6);

TEST(RolodexCards, TheNoticeIsWrittenOverThePrintMenu) {
  PrintSession s(cardRecords());
  // The clock is fixed before the screen is drawn, so a date or time on it can't make the golden
  // comparison vary.
  s.clock.set(2026, 12, 20, 14, 5, 9);
  s.keys({"5", "7"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "rolodex_notice");
  EXPECT_EQ(s.screen().attributeAt(11, 30), 0x0E) << "yellow on black";
  EXPECT_EQ(s.screen().attributeAt(8, 25), 0x60);
}

TEST(RolodexCards, NameAndCompanyCardsWithTheSampleFirst) {
  struct Case {
    const char* key;
    std::string cards;
  };
  // N picks name cards and C company cards. The "x" case shows that another key also gives name
  // cards.
  for (const Case& c : {Case{"n", kNameCards}, Case{"x", kNameCards}, Case{"C", kCompanyCards}}) {
    SCOPED_TRACE(c.key);
    PrintSession s(cardRecords());
    s.keys({"5", "7", c.key});
    EXPECT_EQ(s.text(12, 25, 48), "Insert continuous 4in. X 2-1/6in.  Rolodex Cards");
    EXPECT_EQ(s.text(18, 30, 24), "<S> to print Sample Card");
    s.keys({"S"});
    EXPECT_EQ(s.printer.output, kSampleCard);
    EXPECT_EQ(s.text(16, 30, 25), "Press any key to continue");
    s.keys({" "});
    EXPECT_EQ(s.printer.output, kSampleCard + c.cards);
    // Two cards of 13 lines each. A wrong total would push later cards off their edges.
    EXPECT_EQ(lineCount(c.cards), 26);
    ASSERT_EQ(s.printer.jobs, 2) << "the sample card is a job before the cards'";
    EXPECT_EQ(s.printer.printed[1].bytes, c.cards);
    EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  }
}

// Swaps the first and third positions and renames the new first record in memory only. The cards
// must follow the table as it stands, neither sorted nor read from the file.
TEST(RolodexCards, ComeFromTheTableInMemoryInItsOrder) {
  PrintSession s(cardRecords());
  auto& table = s.block().recordTable;
  std::swap(table[1], table[3]);
  table[1].lastName = "Unfiled";
  s.keys({"5", "7", "n", " "});
  EXPECT_TRUE(
      s.printer.output.starts_with(lineAt(20, "(217) 555-0133") + emptyLines(1) + lineAt(5, "Unfiled, Bob")));
  EXPECT_EQ(lineCount(s.printer.output), 26);
}

// The same letter means two things: at the notice S leads to the Sort/Select menu, and at the
// paper prompt it prints the sample card. Esc after the sample leaves just that one card printed.
TEST(RolodexCards, EscapeAndSort) {
  PrintSession atNotice(cardRecords());
  atNotice.keys({"5", "7", keys::esc});
  EXPECT_EQ(atNotice.text(11, 30, 18), "1  Enter Addresses");
  EXPECT_EQ(atNotice.text(1, 14, 3), "▄██");

  PrintSession atPrompt(cardRecords());
  atPrompt.keys({"5", "7", "c", "s", keys::esc});
  EXPECT_EQ(atPrompt.printer.output, kSampleCard);
  EXPECT_EQ(atPrompt.text(11, 30, 18), "1  Enter Addresses");

  PrintSession sort(cardRecords());
  sort.keys({"5", "7", "S"});
  EXPECT_EQ(sort.text(8, 25, 35), "            Sort/Select            ");
}

// The failure is set before any printing. The error box must take the place of the cards, and the
// next key must bring back the main menu with nothing printed.
TEST(RolodexCards, APrinterFailureGoesToTheErrorBox) {
  PrintSession s(cardRecords());
  s.printer.failure = 68;
  s.keys({"5", "7", "n", " "});
  EXPECT_EQ(s.text(12, 24, 27), "  DEVICE IS NOT AVAILABLE  ");
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  EXPECT_EQ(s.printer.output, "");
}

}  // namespace
}  // namespace quil::test
