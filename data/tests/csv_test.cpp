/*
 * Checks CSV reading and writing on two levels. The first tests take the rows themselves: values,
 * the line a row starts on, faults and the choice of separator. The later ones go through
 * readCsvContacts, which matches header names to record fields, chooses among several addresses
 * and telephones, and reports the skipped rows and the values it had no field for. Every test
 * brings its own text and shares no state with the others.
 */
#include "data/csv.h"

#include <gtest/gtest.h>

#include "data/contact_csv.h"

namespace quil::data {
namespace {

using Values = std::vector<std::string>;

TEST(Csv, ReadsQuotedFieldsCommasQuotesAndLineEnds) {
  const auto rows = readCsv(
      "\xEF\xBB\xBF"
      "a,b,c\r\n"
      "\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n"
      "\n"
      "plain,,\"\"\n"
      "last,row,without end");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].values, (Values{"a", "b", "c"}));
  EXPECT_EQ(rows[1].values, (Values{"x, y", "say \"hi\"", "two\r\nlines"}));
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].values, (Values{"plain", "", ""}));
  EXPECT_EQ(rows[2].line, 5) << "the quoted line end and the blank line count";
  EXPECT_EQ(rows[3].values, (Values{"last", "row", "without end"}));
  for (const CsvRow& row : rows) EXPECT_FALSE(row.fault);
}

TEST(Csv, CrCrLfEndsALineOnce) {
  const auto rows = readCsv("a,b\r\r\n\"one\r\r\ntwo\",2\r\r\n3,4\r\r\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].values, (Values{"one\r\r\ntwo", "2"}));
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].values, (Values{"3", "4"}));
  EXPECT_EQ(rows[2].line, 4);
}

TEST(Csv, TheSeparatorIsTheOneTheHeaderUsesMost) {
  struct Case {
    const char* text;
    char separator;
  };
  // Only the header line counts, and only what stands outside quotes. In the first case the four
  // semicolons of the second line lose to the header's two commas; in "a;b;c",d the one bare comma
  // beats two quoted semicolons. A header with no separator gives the comma.
  const Case cases[] = {
      {"a,b,c\r\n1;2;3;4;5\r\n", ','},
      {"a;b;c\r\n", ';'},
      {"a\tb\tc\r\n", '\t'},
      {"\"a;b;c\",d\r\n", ','},
      {"\"a,b\";c;d\r\n", ';'},
      {"Name\r\n", ','},
      {"\xEF\xBB\xBF"
       "a;b\r\n",
       ';'},
  };
  for (const Case& c : cases) EXPECT_EQ(csvSeparatorOf(c.text), c.separator) << c.text;
  EXPECT_EQ(readCsv("a;\"b;c\"\r\n", ';').front().values, (Values{"a", "b;c"}));
  // Quoting follows the separator in use: with ";" the value d,e needs no quotes.
  EXPECT_EQ(csvRow({"a", "b;c", "d,e"}, ';'), "a;\"b;c\";d,e\r\n");
}

TEST(Csv, DamagedRowsSayWhy) {
  const auto rows = readCsv("a,b\r\n\"ok\"x,b\r\nfine,row\r\n\"open,quote\r\nruns,on\r\n");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_FALSE(rows[0].fault);
  ASSERT_TRUE(rows[1].fault);
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].values, (Values{"fine", "row"})) << "reading goes on after a damaged row";
  ASSERT_TRUE(rows[3].fault);
  EXPECT_NE(rows[3].fault->find("line 4"), std::string::npos) << *rows[3].fault;
}

TEST(Csv, WritesQuotesOnlyWhereNeeded) {
  // Blanks at the ends of a value bring quotes, a blank inside it does not.
  EXPECT_EQ(csvRow({"a", "b c", "x,y", "say \"hi\"", "", " padded "}),
            "a,b c,\"x,y\",\"say \"\"hi\"\"\",,\" padded \"\r\n");
  for (const Values& values : {Values{"a", "b"}, Values{"x,y", "\"", " ", "", "two\r\nlines"}}) {
    // The row after it shows that the written row ends where it should: a quote left open would
    // draw z into the values compared.
    const auto rows = readCsv(csvRow(values) + csvRow({"z"}));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].values, values);
  }
}

// at() throws when the contact is missing, which fails the test instead of reading past the end.
RecordFields fieldsOf(const ContactReading& reading, std::size_t index) {
  return reading.contacts.at(index).fields;
}

TEST(CsvContacts, HeadersAreMatchedWithoutRegardToCase) {
  const auto reading = readCsvContacts(
      "FIRST NAME,last name,Company,ZIP,phone\r\n"
      "Ann,Lee,Lee Bakery,60601,555-0101\r\n");
  ASSERT_EQ(reading.contacts.size(), 1u);
  const RecordFields f = fieldsOf(reading, 0);
  EXPECT_EQ(f[field::kFirstName], "Ann");
  EXPECT_EQ(f[field::kLastName], "Lee");
  EXPECT_EQ(f[field::kCompany], "Lee Bakery");
  EXPECT_EQ(f[field::kZipCode], "60601");
  EXPECT_EQ(f[field::kTelephone], "555-0101");
  EXPECT_EQ(f[field::kSalutation], "Ann") << "the given name greets";
  EXPECT_EQ(f[field::kNumber], "") << "numbers come from the address file";
}

TEST(CsvContacts, TheWorkAddressComesFirstAndHomeServesWhenThereIsNone) {
  // Bob's row leaves the business columns blank, so street, city, state and postal code come from
  // the home columns together, and the telephone falls back in the same way. City and state are
  // joined into one field as "Home Town, WI".
  const char* header =
      "First Name,Last Name,Business Street,Business City,Business State,Business Postal Code,"
      "Home Street,Home City,Home State,Home Postal Code,Home Phone,Business Phone\r\n";
  const auto reading =
      readCsvContacts(std::string(header) +
                      "Ann,Lee,1 Work St,Work Town,IL,60601,2 Home St,Home Town,WI,53001,h,w\r\n"
                      "Bob,Ray,,,,,2 Home St,Home Town,WI,53001,h,\r\n");
  ASSERT_EQ(reading.contacts.size(), 2u);
  EXPECT_EQ(fieldsOf(reading, 0)[field::kStreet], "1 Work St");
  EXPECT_EQ(fieldsOf(reading, 0)[field::kCityState], "Work Town, IL");
  EXPECT_EQ(fieldsOf(reading, 0)[field::kTelephone], "w");
  EXPECT_EQ(fieldsOf(reading, 1)[field::kStreet], "2 Home St");
  EXPECT_EQ(fieldsOf(reading, 1)[field::kCityState], "Home Town, WI");
  EXPECT_EQ(fieldsOf(reading, 1)[field::kZipCode], "53001");
  EXPECT_EQ(fieldsOf(reading, 1)[field::kTelephone], "h");
}

TEST(CsvContacts, TheTelephoneChosen) {
  struct Case {
    const char* header;
    const char* row;
    const char* telephone;
  };
  // The order these cases fix: a number marked primary or with "*" comes first, business comes
  // before mobile or home, and mobile before home. Fax and pager numbers are not taken even when
  // nothing else is there. The place of a column does not matter, as the wanted number stands last
  // in most rows.
  const Case cases[] = {
      {"Last Name,Business Fax,Home Phone", "X,1,2", "2"},
      {"Last Name,Home Phone,Mobile Phone", "X,1,2", "2"},
      {"Last Name,Mobile Phone,Business Phone,Primary Phone", "X,1,2,3", "3"},
      {"Last Name,Pager,Business Fax", "X,1,2", ""},
      {"Last Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value", "X,Work Fax,1,Home,2", "2"},
      {"Last Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value", "X,Home,1,Mobile,2", "2"},
      {"Last Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value", "X,Work,1,* Home,2", "2"},
      {"Last Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value", "X,Pager,1,Other,2", "2"},
      {"Last Name,Home Phone,Business Phone", "X,1,2", "2"},
  };
  for (const Case& c : cases) {
    const auto reading = readCsvContacts(std::string(c.header) + "\r\n" + c.row + "\r\n");
    ASSERT_EQ(reading.contacts.size(), 1u) << c.header;
    EXPECT_EQ(fieldsOf(reading, 0)[field::kTelephone], c.telephone) << c.header << " / " << c.row;
  }
}

TEST(CsvContacts, HomeAddressIsTheStreetOnlyWhereThereIsNoHomeStreet) {
  // With no Home Street column, "Home Address" is the first street line and "Home Address 2" is
  // joined to it with a comma.
  const auto reading = readCsvContacts(
      "First Name,Last Name,Home Address,Home Address 2,Home City,Home State,Home ZipCode\r\n"
      "Ann,Lee,12 Elm,Apt 3,Peoria,IL,61602\r\n");
  ASSERT_EQ(reading.contacts.size(), 1u);
  EXPECT_EQ(fieldsOf(reading, 0)[field::kStreet], "12 Elm, Apt 3");
  EXPECT_EQ(fieldsOf(reading, 0)[field::kCityState], "Peoria, IL");
}

TEST(CsvContacts, AFullNameThatIsTheCompanyIsNoPersonsName) {
  // The first row repeats the company as its name and so yields a company alone. In the second the
  // last word becomes the last name and the words before it the first name.
  const auto reading = readCsvContacts(
      "Name,Company\r\n"
      "Acme Corp,Acme Corp\r\n"
      "Mary Ann Jones,Acme Corp\r\n");
  ASSERT_EQ(reading.contacts.size(), 2u);
  EXPECT_EQ(fieldsOf(reading, 0)[field::kLastName], "");
  EXPECT_EQ(fieldsOf(reading, 0)[field::kFirstName], "");
  EXPECT_EQ(fieldsOf(reading, 0)[field::kCompany], "Acme Corp");
  EXPECT_EQ(fieldsOf(reading, 1)[field::kLastName], "Jones");
  EXPECT_EQ(fieldsOf(reading, 1)[field::kFirstName], "Mary Ann");
}

TEST(CsvContacts, WhatARowHoldsThatTheRecordHasNoFieldFor) {
  // The business telephone 1 is taken. That leaves the fax 2 and the two numbers that " ::: "
  // separates in one value, hence three further telephones. With no business street the home
  // address is used, and the other street is the one further address.
  const auto reading = readCsvContacts(
      "Last Name,Suffix,Job Title,E-mail Address,E-mail Type,E-mail 2 Address,Business Phone,Business Fax,"
      "Phone 1 - Type,Phone 1 - Value,Home Street,Home City,Home Country/Region,Other Street\r\n"
      "Lee,Jr.,Clerk,a@example.com,SMTP,b@example.com,1,2,Mobile,3 ::: 4,1 Elm,Peoria,USA,2 Oak\r\n");
  ASSERT_EQ(reading.contacts.size(), 1u);
  const auto& leftOut = reading.contacts[0].leftOut;
  // A kind of left-out value is the index of its count.
  const auto count = [&](LeftOut kind) { return leftOut[static_cast<std::size_t>(kind)]; };
  EXPECT_EQ(count(LeftOut::Suffix), 1);
  EXPECT_EQ(count(LeftOut::JobTitle), 1);
  EXPECT_EQ(count(LeftOut::EmailAddress), 2) << "the type is no address";
  EXPECT_EQ(count(LeftOut::FurtherTelephone), 3) << "the fax and the two mobiles beside the one taken";
  EXPECT_EQ(count(LeftOut::Country), 1);
  EXPECT_EQ(count(LeftOut::FurtherAddress), 1);
}

TEST(CsvContacts, ChosenColumnsWinAndMustExist) {
  const std::string text = "Nom,Famille,Tel\r\nJean,Dupont,01 23\r\n";
  EXPECT_THROW(readCsvContacts(text), SourceError) << "nothing known without --map";
  // Chosen columns are matched without regard to case too: "nom" finds "Nom" and "TEL" finds
  // "Tel".
  const auto reading = readCsvContacts(
      text, {{field::kFirstName, "nom"}, {field::kLastName, "Famille"}, {field::kTelephone, "TEL"}});
  ASSERT_EQ(reading.contacts.size(), 1u);
  EXPECT_EQ(fieldsOf(reading, 0)[field::kFirstName], "Jean");
  EXPECT_EQ(fieldsOf(reading, 0)[field::kLastName], "Dupont");
  EXPECT_EQ(fieldsOf(reading, 0)[field::kTelephone], "01 23");
  EXPECT_THROW(readCsvContacts(text, {{field::kNotes, "Remarques"}}), SourceError);
}

TEST(CsvContacts, RowsThatCannotBeTrustedAreSkippedWithTheirLine) {
  const auto reading = readCsvContacts(
      "First Name,Last Name\r\n"
      "Ann,Lee\r\n"
      "Bob,Ray,extra\r\n"
      "Cy,\"Open\r\n");
  ASSERT_EQ(reading.contacts.size(), 1u);
  ASSERT_EQ(reading.skipped.size(), 2u);
  EXPECT_EQ(reading.skipped[0].line, 3);
  EXPECT_EQ(reading.skipped[1].line, 4);
}

TEST(CsvContacts, FieldNamesForTheCommandLine) {
  struct Case {
    const char* name;
    int field;
  };
  // Several spellings lead to one field: "zip" and "Zip Code", "phone" and "Telephone".
  const Case cases[] = {{"Zip Code", field::kZipCode},       {"zip", field::kZipCode},
                        {"city, state", field::kCityState},  {"phone", field::kTelephone},
                        {"Telephone", field::kTelephone},    {"expiration", field::kExpirationDate},
                        {"Sub-Record Type", field::kSubType}};
  for (const Case& c : cases) EXPECT_EQ(fieldByName(c.name), c.field) << c.name;
  EXPECT_FALSE(fieldByName("email"));
}

}  // namespace
}  // namespace quil::data
