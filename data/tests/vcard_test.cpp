/*
 * Checks how vCard text becomes contact records and how records become vCard text. The reading
 * tests pass small cards to readVcardContacts and look at single fields, mostly through only or
 * valueOfCard. They fix which of several telephones or addresses a record gets, how folding,
 * escapes and encodings are undone, and how a damaged card is reported without losing its
 * neighbours. The last test writes records, checks the line lengths and reads the text back.
 */
#include "data/vcard.h"

#include <gtest/gtest.h>

namespace quil::data {
namespace {

// Expects exactly one contact and nothing skipped. When there is none it returns an empty record,
// so the caller's checks fail instead of front() being called on an empty vector.
RecordFields only(const ContactReading& reading) {
  EXPECT_EQ(reading.contacts.size(), 1u);
  EXPECT_TRUE(reading.skipped.empty());
  return reading.contacts.empty() ? RecordFields{} : reading.contacts.front().fields;
}

// A field of the one contact of a card of these lines (each with its line
// end) and a name.
std::string valueOfCard(const char* version, const std::string& lines, int f) {
  // The N line gives the card a name, so that a case can consist of nothing but the property it is
  // about.
  return only(readVcardContacts(std::string("BEGIN:VCARD\r\nVERSION:") + version + "\r\nN:X;;;;\r\n" + lines +
                                "END:VCARD\r\n"))[f];
}

TEST(Vcard, NameOrganizationAddressTelephoneAndNote) {
  const RecordFields f =
      only(readVcardContacts("BEGIN:VCARD\r\nVERSION:3.0\r\n"
                             "N:Whitfield;Margaret;Anne,Louise;Dr.;PhD\r\n"
                             "ORG:Whitfield & Sons;Large Animals\r\n"
                             "ADR;TYPE=home:;;12 Orchard Lane;Petersburg;IL;62675;USA\r\n"
                             "ADR;TYPE=work:;Suite 4;2200 County Road 9;Springfield;IL;62704;USA\r\n"
                             "TEL;TYPE=cell:555-0199\r\n"
                             "TEL;TYPE=work,fax:555-0150\r\n"
                             "TEL;TYPE=work,voice:555-0142\r\n"
                             "NOTE:first\\, second\\; third\\nfourth \\\\ fifth\r\n"
                             "END:VCARD\r\n"));
  // A record has no place for a name suffix, so PhD joins the last name after a comma.
  EXPECT_EQ(f[field::kLastName], "Whitfield, PhD");
  // Further given names shrink to the first one's initial: from "Anne,Louise" just "A." remains.
  EXPECT_EQ(f[field::kFirstName], "Margaret A.");
  EXPECT_EQ(f[field::kTitle], "Dr.");
  // The card has no salutation of its own; the first given name serves as one, without the
  // initial.
  EXPECT_EQ(f[field::kSalutation], "Margaret");
  EXPECT_EQ(f[field::kCompany], "Whitfield & Sons, Large Animals");
  // The work address wins although the home address comes first. Its suite, the second part of
  // ADR, goes behind the street, and the country is not kept.
  EXPECT_EQ(f[field::kStreet], "2200 County Road 9, Suite 4");
  EXPECT_EQ(f[field::kCityState], "Springfield, IL");
  EXPECT_EQ(f[field::kZipCode], "62704");
  EXPECT_EQ(f[field::kTelephone], "555-0142");
  // An escaped n is a line end, and the doubled backslash is a single one.
  EXPECT_EQ(f[field::kNotes], "first, second; third\nfourth \\ fifth");
}

TEST(Vcard, TheTelephoneChosen) {
  struct Case {
    const char* lines;
    const char* telephone;
  };
  // A preferred voice number, else work voice, else mobile, else home,
  // else any that is no fax or pager; the first of equals.
  const Case cases[] = {
      {"TEL;TYPE=cell:1\r\nTEL;TYPE=work:2\r\n", "2"},
      {"TEL;TYPE=fax:1\r\nTEL:2\r\n", "2"},
      {"TEL;TYPE=work,fax:1\r\nTEL;TYPE=home:2\r\n", "2"},
      {"TEL;WORK;VOICE:1\r\nTEL;WORK;FAX:2\r\n", "1"},
      {"TEL;VALUE=uri;TYPE=\"voice,work\":tel:+1-217-555-0142\r\n", "+1-217-555-0142"},
      {"TEL;TYPE=home:1\r\nTEL;TYPE=cell:2\r\n", "2"},
      {"TEL;TYPE=work,voice:1\r\nTEL;TYPE=home,pref:2\r\n", "2"},
      {"TEL;TYPE=work:1\r\nTEL;VALUE=uri;PREF=1;TYPE=home:tel:2\r\n", "2"},
      {"TEL;TYPE=work:1\r\nTEL;PREF=2;TYPE=home:2\r\n", "1"},
      {"TEL;TYPE=fax,pref:1\r\nTEL;TYPE=home:2\r\n", "2"},
      {"TEL;TYPE=pager:1\r\nTEL;TYPE=work,fax:2\r\n", ""},
      {"TEL;PAGER:1\r\nTEL;TYPE=textphone:2\r\n", "2"},
      {"TEL:1\r\nTEL;TYPE=home:2\r\n", "2"},
      {"TEL;TYPE=home:1\r\nTEL;TYPE=home:2\r\n", "1"},
  };
  // A preference does not rescue a fax: of "fax,pref" and "home" the home number is taken. PREF=2
  // does not count as preferred, so a plain work number beats it. With a pager and a work fax
  // alone the field stays empty, while a textphone is accepted. A number without a type loses to a
  // home number.
  for (const Case& c : cases)
    EXPECT_EQ(valueOfCard("3.0", c.lines, field::kTelephone), c.telephone) << c.lines;
}

TEST(Vcard, TheAddressChosen) {
  struct Case {
    const char* lines;
    const char* street;
  };
  // A work or preferred address that says where (city, region or postal
  // code) before one that holds its text in the street alone.
  const Case cases[] = {
      {"ADR;TYPE=home,pref:;;1 Home;Town;IL;1;\r\nADR;TYPE=work:;;2 Work;Town;IL;2;\r\n", "2 Work"},
      {"ADR;TYPE=work:;;2 Work\\n Town IL 2;;;;\r\nADR;TYPE=home:;;1 Home;Town;IL;1;\r\n", "1 Home"},
      {"ADR;TYPE=home:;;1 Home;Town;IL;1;\r\nADR:;;3 Other;Town;IL;3;\r\n", "1 Home"},
      {"ADR;TYPE=home:;;1 Home;Town;IL;1;\r\nADR;TYPE=home,pref:;;4 Pref;Town;IL;4;\r\n", "4 Pref"},
      {"ADR;TYPE=home:;;1 Home;Town;IL;1;\r\nADR;TYPE=work:;;2 Work;Town;IL;2;\r\n", "2 Work"},
      // Only labels: the work one, else the first, as before.
      {"ADR;TYPE=home:;;1 Home Town;;;;\r\nADR;TYPE=work:;;2 Work Town;;;;\r\n", "2 Work Town"},
      {"ADR;TYPE=home:;;1 Home Town;;;;\r\nADR:;;3 Other Town;;;;\r\n", "1 Home Town"},
  };
  // Work outranks preferred: in the first row the preferred home address comes first and still
  // loses. An address without a type ranks no higher than a home one, so the earlier of the two
  // stays.
  for (const Case& c : cases) EXPECT_EQ(valueOfCard("3.0", c.lines, field::kStreet), c.street) << c.lines;
}

TEST(Vcard, EscapesAndTelephoneExtensionsAsPlainText) {
  struct Case {
    const char* line;
    int field;
    const char* value;
  };
  // An ext parameter is written out as "ext. 102", while phone-context is dropped. An extension
  // typed into the number as "x12" stays as it is.
  const Case cases[] = {
      {"NOTE:she said \\\"hi\\\" twice", field::kNotes, "she said \"hi\" twice"},
      {"TEL;VALUE=uri;TYPE=work:tel:+1-217-555-0100;ext=102", field::kTelephone, "+1-217-555-0100 ext. 102"},
      {"TEL;VALUE=uri:tel:+1-217-555-0100;phone-context=example.com", field::kTelephone, "+1-217-555-0100"},
      {"TEL;TYPE=work:+1 217 555 0100;EXT=7", field::kTelephone, "+1 217 555 0100 ext. 7"},
      {"TEL;TYPE=work:(217) 555-0100 x12", field::kTelephone, "(217) 555-0100 x12"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(valueOfCard("4.0", std::string(c.line) + "\r\n", c.field), c.value) << c.line;
}

// Property names, parameters and the BEGIN and END lines in any case, as
// some address books write them.
TEST(Vcard, CaseIsPassedOverInNamesAndParameters) {
  // The END line also carries a trailing blank, which must not keep the card from being closed.
  // TEL appears with typed and with bare parameters; the work voice number wins though it stands
  // second.
  const RecordFields f =
      only(readVcardContacts("begin:vcard\r\nVersion:3.0\r\nn:Okon;Chi;;;\r\n"
                             "tel;Type=HOME:2\r\ntel;type=Work,VOICE:1\r\nTEL;home:3\r\n"
                             "note;encoding=Quoted-Printable:a=3Db\r\nEnd:VCard \r\n"));
  EXPECT_EQ(f[field::kLastName], "Okon");
  EXPECT_EQ(f[field::kTelephone], "1");
  EXPECT_EQ(f[field::kNotes], "a=b");
}

TEST(Vcard, FoldedLinesAndSkippedPhotos) {
  // Unfolding removes the line end and one blank or tab. "Okon" and "kwo" therefore join without a
  // gap, whereas the note's folded line starts with two blanks and keeps one of them. The lines
  // here end in a bare LF.
  const RecordFields f =
      only(readVcardContacts("BEGIN:VCARD\nVERSION:4.0\n"
                             "N:Okon\n kwo;Chi\n\tdi;;;\n"
                             "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg\n ABAQEASABIAAD/2wBD\n AAMCAgMCAgMD\n"
                             "NOTE:a long note that a phone\n  folded\n"
                             "END:VCARD\n"));
  EXPECT_EQ(f[field::kLastName], "Okonkwo");
  EXPECT_EQ(f[field::kFirstName], "Chidi");
  EXPECT_EQ(f[field::kNotes], "a long note that a phone folded");
}

TEST(Vcard, VersionTwoQuotedPrintableAndCharacterSets) {
  // An equals sign at the end of a quoted-printable line joins the next line to it. The blank
  // before "on" belongs to the text there, because this is no fold. The second card names an
  // unknown character set, which costs that card but not the first.
  const auto reading = readVcardContacts(
      "BEGIN:VCARD\r\nVERSION:2.1\r\n"
      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:N=C3=BA=C3=B1ez;Ren=C3=A9e;;;\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE:First line=0D=0Asecond line, a long one that goes=\r\n"
      " on =\r\n"
      "here\r\n"
      "ADR;WORK;CHARSET=ISO-8859-1:;;Stra\xdf"
      "e 5;K\xf6ln;;50667;\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=NO-SUCH-SET:X;Y;;;\r\nEND:VCARD\r\n");
  ASSERT_EQ(reading.contacts.size(), 1u);
  const RecordFields f = reading.contacts[0].fields;
  EXPECT_EQ(f[field::kLastName], "Núñez");
  EXPECT_EQ(f[field::kFirstName], "Renée");
  EXPECT_EQ(f[field::kNotes], "First line\r\nsecond line, a long one that goes on here");
  EXPECT_EQ(f[field::kStreet], "Straße 5");
  // With no region in the address, no comma follows the city.
  EXPECT_EQ(f[field::kCityState], "Köln");
  ASSERT_EQ(reading.skipped.size(), 1u);
  EXPECT_EQ(reading.skipped[0].line, 9);
}

TEST(Vcard, AFullNameAloneGivesTheNameButNotWhenItIsTheCompany) {
  const auto reading = readVcardContacts(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Mary Ann Jones\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Prairie Feed\r\nORG:Prairie Feed\r\nEND:VCARD\r\n");
  ASSERT_EQ(reading.contacts.size(), 2u);
  EXPECT_EQ(reading.contacts[0].fields[field::kLastName], "Jones");
  // The last word of the full name is the last name, and the words before it are the first name.
  EXPECT_EQ(reading.contacts[0].fields[field::kFirstName], "Mary Ann");
  // The full name equals the organization, so it is not taken for a person's name.
  EXPECT_EQ(reading.contacts[1].fields[field::kLastName], "");
  EXPECT_EQ(reading.contacts[1].fields[field::kCompany], "Prairie Feed");
}

TEST(Vcard, DamagedContactsAreSkippedWithTheLineTheyStartOn) {
  const auto reading = readVcardContacts(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Good;One;;;\r\nEND:VCARD\r\n"     // lines 1-4
      "BEGIN:VCARD\r\nVERSION:3.0\r\nno property here\r\nEND:VCARD\r\n"  // 5-8
      "BEGIN:VCARD\r\nN:Unended;;;;\r\n"                                 // 9-10
      "BEGIN:VCARD\r\nN:Good;Two;;;\r\nEND:VCARD\r\n"                    // 11-13
      "BEGIN:VCARD\r\nN:Cut;Off;;;\r\n");                                // 14-15
  ASSERT_EQ(reading.contacts.size(), 2u);
  // Neither card that was read is affected by the damaged ones between and after them. The second
  // has no VERSION line and is accepted all the same.
  EXPECT_EQ(reading.contacts[0].fields[field::kLastName], "Good");
  EXPECT_EQ(reading.contacts[1].fields[field::kFirstName], "Two");
  EXPECT_EQ(reading.contacts[1].line, 11);
  ASSERT_EQ(reading.skipped.size(), 3u);
  EXPECT_EQ(reading.skipped[0].line, 5);
  // The entry's own line is where the card begins; the reason names the line that could not be
  // read.
  EXPECT_NE(reading.skipped[0].reason.find("line 7"), std::string::npos) << reading.skipped[0].reason;
  EXPECT_EQ(reading.skipped[1].line, 9);
  EXPECT_EQ(reading.skipped[2].line, 14);
  // Text without a single card is an error of the whole source, not a skipped contact.
  EXPECT_THROW(readVcardContacts("N:Smith;;;;\r\n"), SourceError);
}

RecordFields record(std::initializer_list<std::pair<int, std::string>> values) {
  RecordFields fields;
  for (const auto& [f, value] : values) fields[f] = value;
  return fields;
}

TEST(Vcard, WhatIsWrittenReadsBackAsTheRecords) {
  // The first record fills fields with separators, backslashes and accented letters placed around
  // a fold. The second has no blank after the comma in "Chatham,IL", which must not be added. The
  // third has a region without a city, and an empty salutation that must not come back as "Ann",
  // the value a reader would otherwise derive from the first name.
  const std::vector<RecordFields> records = {
      record({{field::kTitle, "Dr."},
              {field::kFirstName, "Margaret A."},
              {field::kLastName, "Whitfield, Jr."},
              {field::kCompany, "Whitfield; Sons & \\Co"},
              {field::kStreet, "2200 County Road 9, Suite 4"},
              {field::kCityState, "Springfield, IL"},
              {field::kTelephone, "217-555-0142"},
              {field::kZipCode, "62704"},
              {field::kRecordType, "VET"},
              {field::kSubType, "A1"},
              {field::kVariable, "$120"},
              {field::kExpirationDate, "03-15-27"},
              {field::kNotes, std::string(120, 'n') + " éèê ünïcödé at the fold " + std::string(60, 'x')},
              {field::kSalutation, "Maggie"}}),
      record({{field::kCompany, "Prairie Feed"}, {field::kCityState, "Chatham,IL"}}),
      record({{field::kFirstName, "Ann"}, {field::kCityState, ", IL"}, {field::kSalutation, ""}}),
  };
  const std::string text = writeVcardContacts(records);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
  const ContactReading reading = readVcardContacts(text);
  ASSERT_EQ(reading.contacts.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    for (int f = 2; f <= kRecordFields; ++f)
      EXPECT_EQ(reading.contacts[i].fields[f], records[i][f]) << "record " << i << " field " << f;
}

}  // namespace
}  // namespace quil::data
