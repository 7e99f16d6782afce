/*
 * Checks reading a single contact card, writing a new one and updating one in place. The update
 * tests follow one path: read the card, change some fields of its record, update the card and read
 * it again. The result must read as the changed record, while lines the change does not concern
 * stay as they were. That covers properties a record cannot hold, such as the photo and the e-mail
 * address. Labels and unusual line ends are tested apart.
 */
#include "data/vdir_card.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace quil::data {
namespace {

RecordFields recordOf(std::map<int, std::string> values) {
  RecordFields record;
  for (auto& [f, value] : values) record[f] = std::move(value);
  return record;
}

// The card's content lines, unfolded, so that a test can say which of them
// an update touched.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline splits at LF, so the CR of a CR LF pair is still at the end and is taken off. A line
  // that starts with a blank continues the one before it and loses that blank.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!lines.empty() && !line.empty() && line[0] == ' ')
      lines.back() += line.substr(1);
    else
      lines.push_back(line);
  }
  return lines;
}

// A phone's card: more than a record holds, folded lines, a group.
const std::string kPhoneCard =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:7f3c-phone-1\r\n"
    "PRODID:-//Phone//Contacts//EN\r\n"
    "N:Abernathy;Alice;M;Ms.;\r\n"
    "FN:Alice M. Abernathy\r\n"
    "ORG:Abernathy Floral Design\r\n"
    "EMAIL;TYPE=INTERNET:alice@example.org\r\n"
    "TEL;TYPE=CELL:(217) 555-0199\r\n"
    "TEL;TYPE=WORK,VOICE:(217) 555-0142\r\n"
    "ADR;TYPE=HOME:;;9 Elm Rd;Chatham;IL;62629;USA\r\n"
    "ADR;TYPE=WORK:;;12 Orchard Lane;Springfield;IL;62704;USA\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD/"
    "2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDh\r\n"
    " IQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQU\r\n"
    "item1.X-ABLABEL:assistant\r\n"
    "CATEGORIES:Friends,Mailing\r\n"
    "END:VCARD\r\n";

// What kPhoneCard reads as, and the starting point of several tests. The middle name M becomes the
// initial "M.", the work number and work address win over the cell and home ones, and the
// salutation comes from the given name. The e-mail address, the photo and the country have no
// place in it.
RecordFields phoneRecord() {
  return recordOf({{field::kTitle, "Ms."},
                   {field::kFirstName, "Alice M."},
                   {field::kLastName, "Abernathy"},
                   {field::kCompany, "Abernathy Floral Design"},
                   {field::kStreet, "12 Orchard Lane"},
                   {field::kCityState, "Springfield, IL"},
                   {field::kTelephone, "(217) 555-0142"},
                   {field::kZipCode, "62704"},
                   {field::kSalutation, "Alice"}});
}

TEST(VdirCard, ReadsTheUidTheCategoriesAndWhatARecordHolds) {
  const VdirCard card = readVdirCard(kPhoneCard);
  EXPECT_EQ(card.uid, "7f3c-phone-1");
  EXPECT_EQ(card.categories, (std::vector<std::string>{"Friends", "Mailing"}));
  ASSERT_TRUE(card.fields) << card.problem;
  EXPECT_EQ(*card.fields, phoneRecord());
  // The case of a label does not matter, but the whole label has to match.
  EXPECT_TRUE(hasCategory(card, "mailing"));
  EXPECT_FALSE(hasCategory(card, "Mail"));

  // An escaped comma belongs to the label, while a plain one separates two. Labels from several
  // CATEGORIES lines are gathered in their order.
  const VdirCard escaped = readVdirCard(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:a\\,b\r\nFN:X\r\nCATEGORIES:Walk\\, Talk\r\n"
      "CATEGORIES:Two\r\nEND:VCARD\r\n");
  EXPECT_EQ(escaped.uid, "a,b");
  EXPECT_EQ(escaped.categories, (std::vector<std::string>{"Walk, Talk", "Two"}));

  const VdirCard onlyMail =
      readVdirCard("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:m\r\nEMAIL:a@b.example\r\nEND:VCARD\r\n");
  // A card can be well formed and still give no record; problem then says why.
  EXPECT_FALSE(onlyMail.fields);
  EXPECT_EQ(onlyMail.problem, "nothing in it that an address record holds");
  EXPECT_FALSE(readVdirCard("no card at all").fields);
}

TEST(VdirCard, ANewCardReadsAsItsRecordWithItsUidAndLabel) {
  RecordFields record = phoneRecord();
  record[field::kCompany] = "Fairbanks, \"Lowe\" & Co.; Ltd";
  // Record fields hold code page 437 bytes, not UTF-8: 82 is é, and the last three bytes are
  // box-drawing characters. They must survive the way through the card's text and back.
  record[field::kNotes] =
      "Ren\x82"
      "e likes \xc9\xcd\xbb boxes";
  record[field::kExpirationDate] = "03-15-27";
  const std::string text = newVdirCard("uid-1", record, "Mailing");
  const VdirCard card = readVdirCard(text);
  EXPECT_EQ(card.uid, "uid-1");
  EXPECT_EQ(card.categories, std::vector<std::string>{"Mailing"});
  ASSERT_TRUE(card.fields) << card.problem;
  EXPECT_EQ(*card.fields, record);
  // With no label given, the new card has no category at all.
  EXPECT_TRUE(readVdirCard(newVdirCard("uid-2", record, std::nullopt)).categories.empty());
}

// One row of the update test. The lines in gone and added are unfolded and complete, so a line
// that is changed appears in both lists, once in its old and once in its new form.
struct UpdateCase {
  const char* name;
  std::string card;
  std::map<int, std::string> change;  // fields of the record that differ from the card
  std::vector<std::string> gone;      // the old lines the update replaces or drops
  std::vector<std::string> added;     // the lines it writes instead
};

TEST(VdirCard, AnUpdateTouchesOnlyWhatTheRecordChanged) {
  const std::string simple =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:s\r\nFN:Bob Ray\r\nN:Ray;Bob;;;\r\nTEL;TYPE=home:555-0107\r\n"
      "EMAIL:bob@example.org\r\nEND:VCARD\r\n";
  const std::string uriPhone =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u\r\nFN:Bob Ray\r\nN:Ray;Bob;;;\r\n"
      "TEL;VALUE=uri;TYPE=\"voice,work\";PREF=1:tel:+1-555-0107\r\nEND:VCARD\r\n";
  // An old card with bare parameters, quoted-printable text and a short N line, to show what an
  // update does to the version.
  const std::string oldStyle =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ray;Bob\r\nTEL;WORK;VOICE:555-0107\r\n"
      "ADR;WORK;ENCODING=QUOTED-PRINTABLE:;;12 Elm=0D=0ASt;Peoria;IL;61602\r\nNOTE:one\\; two\r\n"
      "X-OLD:keep me\r\nEND:VCARD\r\n";
  // An emptied work number keeps its line with an empty value when a cell number is present;
  // without that line the cell number would be read as the record's telephone. If it was the sole
  // number, the line goes. A changed first name writes X-QUIL-SALUTATION:Bob, because the
  // salutation would otherwise be derived as Robert. In the 2.1 card a new postal code raises the
  // version to 3.0, and the address is written again without its encoding, the line end in its
  // street now a blank.
  const std::vector<UpdateCase> cases = {
      {"nothing changed", kPhoneCard, {}, {}, {}},
      {"the work number",
       kPhoneCard,
       {{field::kTelephone, "(217) 555-0100"}},
       {"TEL;TYPE=WORK,VOICE:(217) 555-0142"},
       {"TEL;TYPE=WORK,VOICE:(217) 555-0100"}},
      {"the street, the country kept",
       kPhoneCard,
       {{field::kStreet, "14 Orchard Lane"}},
       {"ADR;TYPE=WORK:;;12 Orchard Lane;Springfield;IL;62704;USA"},
       {"ADR;TYPE=WORK:;;14 Orchard Lane;Springfield;IL;62704;USA"}},
      {"the number emptied while a cell number stays",
       kPhoneCard,
       {{field::kTelephone, ""}},
       {"TEL;TYPE=WORK,VOICE:(217) 555-0142"},
       {"TEL;TYPE=WORK,VOICE:"}},
      {"the only number emptied", simple, {{field::kTelephone, ""}}, {"TEL;TYPE=home:555-0107"}, {}},
      {"the last name",
       kPhoneCard,
       {{field::kLastName, "Abernathy-Cole"}},
       {"N:Abernathy;Alice;M;Ms.;", "FN:Alice M. Abernathy"},
       {"N:Abernathy-Cole;Alice;M;Ms.;", "FN:Alice M. Abernathy-Cole"}},
      {"the first name, the salutation kept",
       simple,
       {{field::kFirstName, "Robert"}},
       {"N:Ray;Bob;;;", "FN:Bob Ray"},
       {"FN:Robert Ray", "N:Ray;Robert;;;", "X-QUIL-SALUTATION:Bob"}},
      {"a given name and an initial",
       simple,
       {{field::kFirstName, "Robert J."}, {field::kSalutation, "Robert"}},
       {"N:Ray;Bob;;;", "FN:Bob Ray"},
       {"FN:Robert J. Ray", "N:Ray;Robert;J;;", "X-QUIL-SALUTATION:Robert"}},
      {"a company where there was none", simple, {{field::kCompany, "Ray & Co"}}, {}, {"ORG:Ray & Co"}},
      {"the notes and a record type",
       kPhoneCard,
       {{field::kNotes, "Calls, mornings"}, {field::kRecordType, "A"}},
       {},
       {"NOTE:Calls\\, mornings", "X-QUIL-RECORD-TYPE:A"}},
      {"a telephone given as a tel: address",
       uriPhone,
       {{field::kTelephone, "+1-555-0199"}},
       {"TEL;VALUE=uri;TYPE=\"voice,work\";PREF=1:tel:+1-555-0107"},
       {"TEL;VALUE=uri;TYPE=\"voice,work\";PREF=1:tel:+1-555-0199"}},
      {"a card of version 2.1",
       oldStyle,
       {{field::kZipCode, "61603"}},
       {"VERSION:2.1", "ADR;WORK;ENCODING=QUOTED-PRINTABLE:;;12 Elm=0D=0ASt;Peoria;IL;61602"},
       {"VERSION:3.0", "ADR;WORK:;;12 Elm St;Peoria;IL;61603;"}},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VdirCard before = readVdirCard(c.card);
    ASSERT_TRUE(before.fields) << before.problem;
    RecordFields record = *before.fields;
    for (const auto& [f, value] : c.change) record[f] = value;
    // Without a label the update concerns the fields alone.
    const std::optional<std::string> after = updatedVdirCard(c.card, record, std::nullopt);
    ASSERT_TRUE(after);
    const VdirCard read = readVdirCard(*after);
    ASSERT_TRUE(read.fields) << read.problem;
    EXPECT_EQ(*read.fields, record);
    if (c.change.empty()) {
      // Compares bytes, which is stricter than the line check below: linesOf would hide a change
      // in folding or line ends.
      EXPECT_EQ(*after, c.card) << "a card that reads as the record is left alone";
    }
    // The lines of the new card are the old ones but those gone, and the
    // added ones.
    std::vector<std::string> old = linesOf(c.card), added;
    // Each line of the new card strikes out one equal line of the old card. What remains in old
    // was replaced or dropped, and what found no partner was added. Because one copy is erased at
    // a time, repeated lines are counted correctly.
    for (const std::string& line : linesOf(*after)) {
      const auto kept = std::find(old.begin(), old.end(), line);
      if (kept != old.end())
        old.erase(kept);
      else
        added.push_back(line);
    }
    std::vector<std::string> gone = c.gone, wanted = c.added;
    // Sorted on both sides, so the test does not depend on where in the card a new line is placed.
    std::sort(old.begin(), old.end());
    std::sort(gone.begin(), gone.end());
    std::sort(added.begin(), added.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(old, gone);
    EXPECT_EQ(added, wanted);
  }
}

// One phone writes CR CR LF; its cards are updated as any other, read with
// the same line ends as the contact reader sees.
TEST(VdirCard, ACardWithCrCrLfLineEndsIsUpdatedAsAnother) {
  std::string card = kPhoneCard;
  // Puts a second CR before each CR LF. The step of three passes the CR CR LF just made; a step of
  // one would find the same CR LF again and not come to an end.
  for (std::size_t at = 0; (at = card.find("\r\n", at)) != std::string::npos; at += 3) card.insert(at, "\r");
  const VdirCard before = readVdirCard(card);
  ASSERT_TRUE(before.fields) << before.problem;
  RecordFields record = *before.fields;
  record[field::kTelephone] = "(217) 555-0100";
  const std::optional<std::string> after = updatedVdirCard(card, record, std::nullopt);
  ASSERT_TRUE(after);
  const VdirCard read = readVdirCard(*after);
  ASSERT_TRUE(read.fields) << read.problem;
  EXPECT_EQ(*read.fields, record);
  // The line written anew ends as vCard lines do; every other line, the
  // folded photo too, stays as it was, and no empty line comes in.
  std::string expected = card;
  // Includes its CR CR LF, since the update replaces the line together with its end.
  const std::string oldNumber = "TEL;TYPE=WORK,VOICE:(217) 555-0142\r\r\n";
  expected.replace(expected.find(oldNumber), oldNumber.size(), "TEL;TYPE=WORK,VOICE:(217) 555-0100\r\n");
  EXPECT_EQ(*after, expected);
}

TEST(VdirCard, TheLabelIsAddedAndTakenOff) {
  const RecordFields record = phoneRecord();
  const std::string simple = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:s\r\nFN:Alice\r\nEND:VCARD\r\n";
  // The card has no CATEGORIES line yet, so one has to be added. The result is used again further
  // down to take the label off.
  const std::optional<std::string> labelled = updatedVdirCard(simple, record, "Mailing");
  ASSERT_TRUE(labelled);
  EXPECT_EQ(readVdirCard(*labelled).categories, std::vector<std::string>{"Mailing"});
  // The label is there in another case, which counts as present, and the record matches the card.
  // Nothing is left to write, so the text comes back byte for byte.
  const std::optional<std::string> again = updatedVdirCard(kPhoneCard, record, "mailing");
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, kPhoneCard) << "a card that holds the label already keeps its line";
  const std::optional<std::string> more = updatedVdirCard(kPhoneCard, record, "Clients");
  ASSERT_TRUE(more);
  // A new label goes behind those already there.
  EXPECT_EQ(readVdirCard(*more).categories, (std::vector<std::string>{"Friends", "Mailing", "Clients"}));

  EXPECT_EQ(readVdirCard(vdirCardWithoutCategory(kPhoneCard, "MAILING")).categories,
            std::vector<std::string>{"Friends"});
  // Mailing was the one label of this card, so the line is removed instead of being left empty.
  const std::string alone = vdirCardWithoutCategory(*labelled, "Mailing");
  EXPECT_EQ(alone.find("CATEGORIES"), std::string::npos) << "a line left with no label goes";
  // Taking off a label the card does not have returns the text unchanged.
  EXPECT_EQ(vdirCardWithoutCategory(kPhoneCard, "Other"), kPhoneCard);

  // Lines ended by a lone CR, as some old programs write them.
  const std::string lone =
      "BEGIN:VCARD\rVERSION:3.0\rUID:m\rFN:Alice\rN:;Alice;;;\rCATEGORIES:Friends\rEND:VCARD\r";
  // Guards the dereference in the next statement.
  ASSERT_TRUE(readVdirCard(lone).fields);
  RecordFields alice = *readVdirCard(lone).fields;
  alice[field::kTelephone] = "555-0100";
  // Changes a field and adds a label in one update, on a card that contains no LF at all.
  const std::optional<std::string> updated = updatedVdirCard(lone, alice, "Mailing");
  ASSERT_TRUE(updated);
  const VdirCard read = readVdirCard(*updated);
  EXPECT_EQ(read.uid, "m");
  // Compares the optional with a plain record, so a card that gave no fields would fail here too.
  EXPECT_EQ(read.fields, alice);
  EXPECT_EQ(read.categories, (std::vector<std::string>{"Friends", "Mailing"}));
}

}  // namespace
}  // namespace quil::data
