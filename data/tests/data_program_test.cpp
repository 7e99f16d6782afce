/*
 * Runs whole quil-data commands against a scratch folder and checks the exit status, both output
 * streams and the bytes of the files left behind. Each run gets a fresh context built from the
 * fixture's folder, settings and lock, so a test steers the next command by changing those
 * members. Files stay from one run to the next, which lets an import read what an export wrote,
 * while the texts of out() and errors() belong to the last run alone. Status 1 stands for work
 * refused or failed, 2 for a command that cannot be carried out as given.
 */
#include "data/data_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "common/harness/fake_devices.h"
#include "common/harness/scratch_folder.h"
#include "common/real/real_devices.h"
#include "data/address_book.h"
#include "data/data_folder.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(QUIL_SOURCE_DIR) / "fixtures";

// Binary mode keeps CR LF and the end mark as they are. A missing file reads as an empty string,
// so tests that care whether it is there ask fs::exists.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An address file as filing writes it: 15 lines a record, CR LF, the end mark.
std::string filedFile(const std::vector<std::vector<std::string>>& records) {
  std::string bytes;
  for (const auto& record : records) {
    // EXPECT, not ASSERT, since the ASSERT macros return without a value and so work only in
    // functions returning void.
    EXPECT_EQ(record.size(), static_cast<std::size_t>(kRecordFields));
    for (const std::string& value : record) bytes += value + "\r\n";
  }
  return bytes + "\x1A";
}

// A whole record in the order of the file. Fields count from one and the vector from zero, so
// tests that change a value write record[field::kNotes - 1].
std::vector<std::string> person(int number, const std::string& last) {
  return {std::to_string(number),
          "",
          "Ann",
          last,
          "",
          "1 Main St",
          "Springfield, IL",
          "555-0100",
          "62701",
          "",
          "",
          "",
          "",
          "",
          "Ann"};
}

class DataProgram : public ::testing::Test {
 protected:
  // With the launcher's folder the same as the command's, a command works in folder_ whether or
  // not an address file is there yet.
  DataProgram() { settings_.quilHome = folder_.string(); }

  // The command given in folder_, with the launcher's folder in settings_.
  int run(std::vector<std::string> arguments, FolderLock* lock = nullptr, const std::string& input = "") {
    std::istringstream in(input);
    return run(arguments, in, lock);
  }
  int run(std::vector<std::string> arguments, std::istream& in, FolderLock* lock = nullptr) {
    // Cleared so that the checks after a run see the words and the locked folder of that run only.
    out_.str("");
    errors_.str("");
    lockedFolder_.clear();
    // The folder is noted before the lock is tried, so a test can see which one was asked for even
    // when the lock was refused.
    DataFolderLock folderLock([&](const fs::path& folder) {
      lockedFolder_ = folder;
      return (lock ? *lock : lock_).acquire();
    });
    // The year is fixed to keep the calendar's dates the same on any day: a reminder for 3/15 is
    // expected to start on 20260315.
    DataContext context{{}, folderLock, in, out_, errors_, 2026, 1798761600, folder_, settings_};
    return runDataProgram(arguments, context);
  }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const { return readBytes(folder_ / name); }
  std::vector<RecordFields> records(const std::string& name) const {
    auto contents = readAddressFile(folder_, name);
    // Returns an empty list after the failure, so callers check the size with ASSERT before they
    // index.
    EXPECT_TRUE(contents) << name;
    return contents ? contents->records : std::vector<RecordFields>{};
  }
  std::string out() const { return out_.str(); }
  std::string errors() const { return errors_.str(); }

  // Declared before folder_, which is initialised from its path; members are initialised in the
  // order of declaration.
  const test::ScratchFolder scratch_{"data-test"};
  // Where the command is given; the scratch folder unless a test moves.
  fs::path folder_ = scratch_.path();
  FolderSettings settings_;
  test::FakeFolderLock lock_;
  fs::path lockedFolder_;
  std::ostringstream out_;
  std::ostringstream errors_;
};

// Code page 437 bytes, commas, quotes, blanks at the ends, empty fields and
// a salutation that is not the first name.
const std::vector<std::vector<std::string>> kFiled = {
    {"1", "Dr.",
     "Ren\x82"
     "e Q.",
     "Fairbanks, Jr.", "Fairbanks, \"Lowe\" & Co.", "1 Wacker Dr; Floor 30", "Chicago, IL", "(312) 555-0100",
     "60606", "VIP", "A1", "$1,200", "03-15-27", "Likes \xc9\xcd\xbb boxes",
     "Dear Ren\x82"
     "e"},
    {"2", "", "", "", "Prairie Feed", "", "Chatham,IL", "", "", "", "", "", "", "", ""},
    {"3", "", "  Bob", "Ray  ", "", "12 Elm", "Peoria", "555-0107", "61602", "C", "", "", "12-31-26",
     "one \\ backslash", ""},
    // Entered and left with Esc at once: a number and nothing else.
    {"4", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
};

TEST_F(DataProgram, ARecordFileComesBackByteForByteThroughCsv) {
  write("FILED.DAT", filedFile(kFiled));
  ASSERT_EQ(run({"export", "filed", "out.csv"}), 0) << errors();
  EXPECT_EQ(read("out.csv").substr(0, 7), "Number,") << "a header of the field names";
  // An import numbers the records itself, so the bytes can only agree because the filed records
  // are numbered 1 to 4 without a gap. The name given, "BACK", gets the extension .DAT.
  ASSERT_EQ(run({"import", "out.csv", "BACK"}), 0) << errors();
  EXPECT_EQ(read("BACK.DAT"), read("FILED.DAT"));
  EXPECT_NE(out().find("Added 4 records"), std::string::npos) << out();
  // The code page 437 letters and box characters go out to the CSV and come back as the same
  // bytes; none had to be replaced by a near form.
  EXPECT_NE(out().find("Transliterated 0 values"), std::string::npos) << out();
}

TEST_F(DataProgram, ARecordFileComesBackByteForByteThroughVcard) {
  // The same records by way of cards: the expiration date, the salutation and the blanks at the
  // ends of Bob's name have to survive as well, though a card is not laid out like an address
  // record.
  write("FILED.DAT", filedFile(kFiled));
  ASSERT_EQ(run({"export", "FILED.DAT", "out.vcf"}), 0) << errors();
  EXPECT_EQ(read("out.vcf").substr(0, 25), "BEGIN:VCARD\r\nVERSION:4.0\r");
  ASSERT_EQ(run({"import", "out.vcf", "back"}), 0) << errors();
  EXPECT_EQ(read("back.DAT"), read("FILED.DAT"));
}

// An export is never written over a file the organizer keeps, and over any
// other only when asked.
TEST_F(DataProgram, ExportsWriteOverNoFileOfTheOrganizer) {
  write("CLIENTS.DAT", filedFile({person(1, "Kept")}));
  write("THANKS.LTR", "Dear friend,\r\n\x1A");
  const std::string before = read("CLIENTS.DAT");
  struct Case {
    std::vector<std::string> arguments;
  };
  // Names are compared without regard to case, so clients.dat stands for CLIENTS.DAT. OTHER.DAT
  // and QUIL7 do not exist: making such a file is refused as well, since it would stand under a
  // name the organizer uses. --force changes nothing here.
  const Case cases[] = {
      {{"export", "CLIENTS", "CLIENTS.DAT", "--format", "vcard"}},
      {{"export", "CLIENTS", "clients.dat", "--format", "csv", "--force"}},
      {{"export", "CLIENTS", "OTHER.DAT", "--format", "csv"}},
      {{"export", "CLIENTS", "thanks.ltr", "--format", "vcard", "--force"}},
      {{"export", "CLIENTS", "QUIL7", "--format", "csv", "--force"}},
      {{"calendar", "quil2", "--force"}},
      {{"calendar", "QUIL6"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.arguments), 1) << c.arguments[2];
    EXPECT_NE(errors().find("never writes over"), std::string::npos) << errors();
  }
  EXPECT_EQ(read("CLIENTS.DAT"), before);
  EXPECT_EQ(read("THANKS.LTR"), "Dear friend,\r\n\x1A");
  // A refused export must not leave even an empty file behind.
  for (const char* kept : {"OTHER.DAT", "QUIL7", "quil2", "QUIL6"})
    EXPECT_FALSE(fs::exists(folder_ / kept)) << kept;
  EXPECT_EQ(run({"calendar", "QUIL2"}), 1);
  EXPECT_EQ(
      errors(),
      "quil-data: QUIL2 is a name the organizer keeps its own files under (address files, letters, QUIL2, "
      "QUIL6, QUIL7); quil-data never writes over one or makes one, even with --force\n");

  // Any other name follows the milder rule: an existing file is kept until --force is given, for
  // exports and for the calendar alike.
  write("out.csv", "mine");
  EXPECT_EQ(run({"export", "CLIENTS", "out.csv"}), 1);
  EXPECT_NE(errors().find("out.csv is there already; give --force to replace it"), std::string::npos)
      << errors();
  EXPECT_EQ(read("out.csv"), "mine");
  ASSERT_EQ(run({"export", "CLIENTS", "out.csv", "--force"}), 0) << errors();
  EXPECT_NE(read("out.csv").find("Kept"), std::string::npos);
  write("dates.ics", "mine");
  EXPECT_EQ(run({"calendar", "dates.ics"}), 1);
  EXPECT_EQ(read("dates.ics"), "mine");
  EXPECT_EQ(run({"calendar", "dates.ics", "--force"}), 0) << errors();
}

TEST_F(DataProgram, ExportLeavesDeletedRecordsOutAndWritesToStandardOutput) {
  auto deleted = person(2, "Gone");
  // Only the number is changed. The other values stay in the file, so "Gone" is there to be read
  // and the export has to leave it out by itself.
  deleted[0] = "";
  write("MIXED.DAT", filedFile({person(1, "Kept"), deleted, person(3, "Also")}));
  ASSERT_EQ(run({"export", "mixed", "-", "--format", "csv"}), 0) << errors();
  EXPECT_NE(out().find("Kept"), std::string::npos);
  EXPECT_NE(out().find("Also"), std::string::npos);
  EXPECT_EQ(out().find("Gone"), std::string::npos);
  EXPECT_EQ(run({"export", "mixed", "-"}), 2) << "standard output needs --format";
  // A missing address file is status 1, as the command itself was well formed; the line above gets
  // 2 because "-" has no extension to tell the format from.
  EXPECT_EQ(run({"export", "none", "x.csv"}), 1);
  EXPECT_NE(errors().find("none.DAT is not in this folder"), std::string::npos) << errors();
}

TEST_F(DataProgram, APhonesVcardExport) {
  ASSERT_EQ(run({"import", (kFixtures / "phone-contacts.vcf").string(), "PHONE"}), 0) << errors();
  const auto r = records("PHONE.DAT");
  ASSERT_EQ(r.size(), 3u);
  // The damaged contact uses up no number: the three that are kept run from 1 to 3.
  EXPECT_EQ(r[0][field::kNumber], "1");
  EXPECT_EQ(r[0][field::kTitle], "Dr.");
  EXPECT_EQ(r[0][field::kFirstName], "Margaret A.");
  EXPECT_EQ(r[0][field::kLastName], "Whitfield");
  EXPECT_EQ(r[0][field::kCompany], "Whitfield & Sons Veterinary, Large Animals");
  EXPECT_EQ(r[0][field::kStreet], "2200 County Road 9, Suite 4")
      << "the work address over the preferred home";
  EXPECT_EQ(r[0][field::kCityState], "Springfield, IL");
  EXPECT_EQ(r[0][field::kZipCode], "62704");
  EXPECT_EQ(r[0][field::kTelephone], "+1 (217) 555-0199") << "the preferred voice line";
  EXPECT_EQ(r[0][field::kNotes].substr(0, 54), "Calls before eight in the morning are fine, she is up ");
  // The salutation takes the given name alone, while the first name field also holds the middle
  // initial.
  EXPECT_EQ(r[0][field::kSalutation], "Margaret");
  EXPECT_EQ(r[0][field::kRecordType], "");
  EXPECT_EQ(r[0][field::kExpirationDate], "");
  EXPECT_EQ(r[1][field::kNumber], "2");
  EXPECT_EQ(r[1][field::kStreet], "88 Elm St Apt 2") << "a line end in a value becomes a blank";
  EXPECT_EQ(r[2][field::kNumber], "3");
  EXPECT_EQ(r[2][field::kCompany], "Prairie Feed Supply");
  EXPECT_EQ(r[2][field::kLastName], "");
  // The damaged contact starts on line 31 and is the only one left out.
  EXPECT_NE(errors().find("phone-contacts.vcf line 31: contact skipped"), std::string::npos) << errors();
  EXPECT_NE(out().find("Skipped 1 contact."), std::string::npos) << out();
}

// One phone ends every line with CR CR LF: the cards read as with CR LF,
// folded and quoted-printable lines joined, and lines counted once.
TEST_F(DataProgram, APhonesExportWithCrCrLfLineEnds) {
  ASSERT_EQ(run({"import", (kFixtures / "crcrlf-phone.vcf").string(), "PHONE"}), 0) << errors();
  const auto r = records("PHONE.DAT");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][field::kLastName], "Okafor");
  EXPECT_EQ(r[0][field::kTelephone], "+1 217 555 0111");
  EXPECT_EQ(r[0][field::kNotes], "Orders feed in spring and in autumn");
  EXPECT_EQ(r[1][field::kLastName], "Bergstrom");
  EXPECT_EQ(r[1][field::kZipCode], "61401") << "a folded line";
  // The message gives two lines: 15, where the contact begins, and 18, the one that could not be
  // read. Were the extra CR counted as a line end, both would come out too high.
  EXPECT_NE(errors().find("crcrlf-phone.vcf line 15: contact skipped: line 18 is not a vCard property"),
            std::string::npos)
      << errors();
}

// cat a.vcf b.vcf c.vcf, where a.vcf ends without a line end and c.vcf
// starts with a byte order mark: every contact keeps its own values, and
// what lies outside any contact is reported.
TEST_F(DataProgram, ExportsJoinedWithCatStayApart) {
  ASSERT_EQ(run({"import", (kFixtures / "joined-exports.vcf").string(), "JOINED"}), 0) << errors();
  const auto r = records("JOINED.DAT");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1][field::kLastName], "Baker");
  EXPECT_EQ(r[1][field::kCompany], "Baker Feed & Grain");
  EXPECT_EQ(r[1][field::kNotes], "Delivers on Tuesdays");
  EXPECT_EQ(r[2][field::kLastName], "Cole");
  // These are fields Bob's card fills or could fill; a value still held from the card before would
  // show up here.
  for (const int f : {field::kCompany, field::kStreet, field::kTelephone, field::kNotes})
    EXPECT_EQ(r[2][f], "") << "Cora Cole has none of Bob Baker's values; field " << f;
  EXPECT_EQ(r[3][field::kLastName], "Diaz");
  EXPECT_NE(out().find("Added 4 records"), std::string::npos) << out();
  // Lines are counted through the joined file as a whole, and the stray properties are reported by
  // name.
  EXPECT_NE(errors().find("joined-exports.vcf lines 17 to 18: outside any contact (TEL, EMAIL), left out"),
            std::string::npos)
      << errors();
}

TEST_F(DataProgram, AWebMailCsvExport) {
  ASSERT_EQ(run({"import", (kFixtures / "webmail-contacts.csv").string(), "WEB"}), 0) << errors();
  const auto r = records("WEB.DAT");
  ASSERT_EQ(r.size(), 2u);
  // The literal is cut in two because a hex escape takes in every hex digit that follows: "\x82e"
  // would be one escape, not 0x82 and an "e". 0x82 is the e with an acute accent in code page 437.
  EXPECT_EQ(r[0][field::kFirstName],
            "Ren\x82"
            "e");
  EXPECT_EQ(r[0][field::kLastName], "Fairbanks");
  EXPECT_EQ(r[0][field::kCompany], "Fairbanks, Lowe & Co.");
  EXPECT_EQ(r[0][field::kStreet], "1 Wacker Dr, Floor 30") << "the address labelled work";
  EXPECT_EQ(r[0][field::kCityState], "Chicago, IL");
  EXPECT_EQ(r[0][field::kZipCode], "60606");
  EXPECT_EQ(r[0][field::kTelephone], "(312) 555-0100") << "the phone labelled work";
  EXPECT_EQ(r[0][field::kNotes], "Met at the \"Harvest Fair\".");
  EXPECT_EQ(r[1][field::kLastName], "?") << "a letter with no near form";
  // The second contact keeps its other values though its last name was reduced to "?"; a lost
  // letter does not cause a skip.
  EXPECT_EQ(r[1][field::kTelephone], "+86 10 5555 0101");
  EXPECT_EQ(r[1][field::kCityState], "Beijing");
  EXPECT_NE(out().find("Transliterated 2 values"), std::string::npos) << out();
}

TEST_F(DataProgram, ADesktopMailCsvExportWithLineEndsInItsNotes) {
  ASSERT_EQ(run({"import", (kFixtures / "desktop-contacts.csv").string(), "DESK"}), 0) << errors();
  const auto r = records("DESK.DAT");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][field::kTitle], "Mr.");
  EXPECT_EQ(r[0][field::kFirstName], "Harold J.");
  EXPECT_EQ(r[0][field::kStreet], "410 Main St., Rear entrance");
  EXPECT_EQ(r[0][field::kCityState], "Decatur, IL");
  EXPECT_EQ(r[0][field::kZipCode], "62523");
  EXPECT_EQ(r[0][field::kTelephone], "(217) 555-0131");
  // Line ends in the notes have become blanks. An address file gives each value a line of its own,
  // so a line end kept inside one would push every later value into the wrong field.
  EXPECT_EQ(r[0][field::kNotes], "Prefers invoices by mail. Closed Sundays.  Ask for \"Hal\".");
  EXPECT_EQ(r[1][field::kLastName], "Sorensen");
  EXPECT_EQ(r[1][field::kStreet], "55 Fjord Way") << "home when there is no work address";
  EXPECT_EQ(r[1][field::kTelephone], "815-555-0166");
  // The end mark must still be the last byte after records were written.
  EXPECT_EQ(read("DESK.DAT").back(), '\x1A');
}

// The formatted "Home Address" beside the structured home columns, and a
// company's own row, whose display name is the company.
TEST_F(DataProgram, AnOutlookCsvExport) {
  ASSERT_EQ(run({"import", (kFixtures / "outlook-contacts.csv").string(), "LOOK"}), 0) << errors();
  const auto r = records("LOOK.DAT");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][field::kStreet], "7 Birch Ct");
  EXPECT_EQ(r[0][field::kCityState], "Galesburg, IL");
  EXPECT_EQ(r[0][field::kZipCode], "61401");
  EXPECT_EQ(r[1][field::kFirstName], "");
  EXPECT_EQ(r[1][field::kLastName], "");
  EXPECT_EQ(r[1][field::kCompany], "Acme Corp");
  // With no given name there is nobody to greet, so the company's name is not used as a
  // salutation.
  EXPECT_EQ(r[1][field::kSalutation], "");
  EXPECT_EQ(r[1][field::kStreet], "1 Factory Rd");
  EXPECT_EQ(r[1][field::kTelephone], "(309) 555-0150");
}

// What Excel and LibreOffice write in much of the world: Windows-1252 text
// with ";" between the values.
TEST_F(DataProgram, ASpreadsheetsWindows1252SemicolonCsv) {
  const std::string source = (kFixtures / "excel-semicolon-1252.csv").string();
  // No --separator is given: the import finds the ";" from the header. The character set does have
  // to be named, as the second import below shows.
  ASSERT_EQ(run({"import", source, "EURO", "--charset", "windows-1252"}), 0) << errors();
  const auto r = records("EURO.DAT");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][field::kFirstName],
            "Ren\x82"
            "e");
  // Bytes of code page 437 again: 0x81 is u umlaut, 0x94 o umlaut, 0xE1 the sharp s and 0x90 a
  // capital E with an acute accent.
  EXPECT_EQ(r[0][field::kLastName], "M\x81ller");
  EXPECT_EQ(r[0][field::kCompany], "M\x81ller & S\x94hne");
  EXPECT_EQ(r[0][field::kStreet],
            "Hauptstra\xe1"
            "e 5");
  EXPECT_EQ(r[0][field::kCityState], "K\x94ln, NRW");
  EXPECT_EQ(r[0][field::kNotes], "Pays in EUR - \"on time\"");
  EXPECT_EQ(r[1][field::kStreet], "12 rue de l'\x90glise");
  EXPECT_EQ(r[1][field::kNotes], "Prefers letters; never calls") << "a quoted separator";
  // The umlauts, the sharp s and the accented letters have their own bytes in code page 437 and do
  // not count as transliterated, which leaves a single value.
  EXPECT_NE(out().find("Transliterated 1 value "), std::string::npos) << out();

  // Read as UTF-8, the rows say what would read them.
  run({"import", source, "UTF"});
  EXPECT_NE(errors().find("line 2: contact skipped: not UTF-8 text; give --charset"), std::string::npos)
      << errors();
  // With the comma forced, the header is one long name that matches no field. The import ends
  // there, before any address file is made.
  EXPECT_EQ(run({"import", source, "COMMA", "--separator", ","}), 1);
  EXPECT_NE(errors().find("names no column this program knows"), std::string::npos) << errors();
  EXPECT_FALSE(fs::exists(folder_ / "COMMA.DAT"));
}

TEST_F(DataProgram, BytesThatAreNoCharacterOfTheCharsetGiven) {
  EXPECT_EQ(run({"import", "-", "BAD", "--format", "csv", "--charset", "windows-1252"}, nullptr,
                "Last Name\r\nGood\r\nBad \x81 byte\r\n"),
            1);
  EXPECT_NE(errors().find("line 3: byte 0x81 is no windows-1252 character"), std::string::npos) << errors();
  EXPECT_FALSE(fs::exists(folder_ / "BAD.DAT"));
  // An unknown character set or a separator that is not offered is a mistake in the command, hence
  // 2 and not 1.
  EXPECT_EQ(
      run({"import", "-", "BAD", "--format", "csv", "--charset", "NO-SUCH-SET"}, nullptr, "Last Name\n"), 2);
  EXPECT_EQ(run({"import", "-", "BAD", "--format", "csv", "--separator", "|"}, nullptr, "Last Name\n"), 2);
}

// A spreadsheet reads back what it was given, in the set and with the
// separator it expects, and with the byte order mark Excel looks for.
TEST_F(DataProgram, CsvExportForSpreadsheets) {
  std::vector<std::string> renee = person(1, "Fairbanks");
  renee[field::kFirstName - 1] =
      "Ren\x82"
      "e";
  renee[field::kNotes - 1] = "Pays; on time";
  write("SHEET.DAT", filedFile({renee, person(2, "Lee")}));

  ASSERT_EQ(run({"export", "SHEET", "sheet.csv", "--charset", "windows-1252", "--separator", ";"}), 0)
      << errors();
  EXPECT_EQ(read("sheet.csv").substr(0, 7), "Number;");
  // 0xE9 is the same letter in windows-1252 that 0x82 is in the address file.
  EXPECT_NE(read("sheet.csv")
                .find("Ren\xe9"
                      "e"),
            std::string::npos);
  // Quoted because it holds the separator in use, a semicolon.
  EXPECT_NE(read("sheet.csv").find("\"Pays; on time\""), std::string::npos);
  // The set has to be given again, as the CSV does not say which one it is in; the separator is
  // found from the header.
  ASSERT_EQ(run({"import", "sheet.csv", "BACK", "--charset", "windows-1252"}), 0) << errors();
  EXPECT_EQ(read("BACK.DAT"), read("SHEET.DAT"));

  ASSERT_EQ(run({"export", "SHEET", "bom.csv", "--bom"}), 0) << errors();
  // Ten bytes: three of the byte order mark and the seven of "Number,".
  EXPECT_EQ(read("bom.csv").substr(0, 10), "\xEF\xBB\xBFNumber,");
  ASSERT_EQ(run({"import", "bom.csv", "BOM"}), 0) << errors();
  EXPECT_EQ(read("BOM.DAT"), read("SHEET.DAT"));

  std::vector<std::string> boxes = person(1, "Box");
  // Three box characters that windows-1252 lacks. Each becomes a "?", and the summary counts the
  // one value, not its three characters.
  boxes[field::kNotes - 1] = "\xc9\xcd\xbb";
  write("BOXES.DAT", filedFile({boxes}));
  ASSERT_EQ(run({"export", "BOXES", "boxes.csv", "--charset", "windows-1252"}), 0) << errors();
  EXPECT_NE(read("boxes.csv").find(",???,"), std::string::npos) << read("boxes.csv");
  EXPECT_NE(out().find("1 value had characters windows-1252 lacks"), std::string::npos) << out();

  // The byte order mark written is the UTF-8 one, so it does not go with another set, and neither
  // option applies to vCard output.
  EXPECT_EQ(run({"export", "SHEET", "x.csv", "--bom", "--charset", "windows-1252"}), 2);
  EXPECT_EQ(run({"export", "SHEET", "x.vcf", "--charset", "windows-1252"}), 2);
  EXPECT_EQ(run({"export", "SHEET", "x.vcf", "--bom"}), 2);
}

// The summary says what the records could not hold, what will not fit the
// screen's fields and which names lost letters, so that nothing is lost
// unseen.
TEST_F(DataProgram, TheSummarySaysWhatDidNotFit) {
  struct Case {
    const char* fixture;
    std::vector<std::string> lines;  // each in the summary
    std::vector<std::string> absent;
  };
  // The wording is compared whole, with its singulars and plurals. The last column names headings
  // that must be missing, since a kind of loss with nothing to count gets no line.
  const Case cases[] = {
      {"phone-contacts.vcf",
       {"Left out, having no field in an address record: 1 e-mail address, 2 further telephones, 1 further "
        "address, 1 country, 1 job title.\n",
        "Wider than their fields on the entry form: 1 value, in record 1.\n"},
       {"Names that became"}},
      {"webmail-contacts.csv",
       {"Left out, having no field in an address record: 1 e-mail address, 2 further telephones, 1 further "
        "address, 1 job title.\n",
        "Names that became \"?\" in code page 437: 1, in record 2.\n"},
       {"Wider than"}},
      {"desktop-contacts.csv",
       {"Left out, having no field in an address record: 1 e-mail address, 1 further telephone, 1 further "
        "address.\n"},
       {"Wider than", "Names that became"}},
      {"outlook-contacts.csv",
       {"Left out, having no field in an address record: 2 e-mail addresses, 1 further telephone, 2 "
        "countries.\n"},
       {"Wider than", "Names that became"}},
  };
  for (const Case& c : cases) {
    // Each import must start a new file. Appended to the last one, the records would get higher
    // numbers and "in record 1" would no longer match.
    fs::remove(folder_ / "SUMMARY.DAT");
    ASSERT_EQ(run({"import", (kFixtures / c.fixture).string(), "SUMMARY"}), 0) << errors();
    for (const std::string& line : c.lines)
      EXPECT_NE(out().find(line), std::string::npos) << c.fixture << "\n" << out();
    for (const std::string& text : c.absent)
      EXPECT_EQ(out().find(text), std::string::npos) << c.fixture << "\n" << out();
  }
}

TEST_F(DataProgram, WideValuesAndLostLettersNameTheirFirstRecords) {
  std::string csv = "First Name,Last Name,Company\r\n";
  // Each of the eight rows has one company name of 46 characters, too wide for the form, and one
  // last name whose first letter code page 437 lacks. The summary names the first five records and
  // counts the other three.
  for (int n = 1; n <= 8; ++n) csv += "Ann,张" + std::to_string(n) + "," + std::string(46, 'c') + "\r\n";
  write("many.csv", csv);
  ASSERT_EQ(run({"import", "many.csv", "MANY"}), 0) << errors();
  EXPECT_NE(out().find("Wider than their fields on the entry form: 8 values, in records 1, 2, 3, 4, 5 and 3 "
                       "more.\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("Names that became \"?\" in code page 437: 8, in records 1, 2, 3, 4, 5 and 3 more.\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(out().find("Left out"), std::string::npos) << out();
}

TEST_F(DataProgram, ImportedRecordsGetTheNextNumbersAfterTheFile) {
  // The last number is 7 though there are only three records, so the new ones must become 8 and 9
  // and not 4 and 5.
  write("SMITH.DAT", filedFile({person(1, "One"), person(2, "Two"), person(7, "Transferred")}));
  const std::string before = read("SMITH.DAT");
  ASSERT_EQ(
      run({"import", "-", "smith", "--format", "csv"}, nullptr, "First Name,Last Name\nA,New\n,\nB,Newer\n"),
      0)
      << errors();
  EXPECT_NE(errors().find("line 3: contact skipped: nothing in it"), std::string::npos) << errors();
  EXPECT_NE(out().find("Skipped 1 contact."), std::string::npos) << out();
  const std::string after = read("SMITH.DAT");
  // The last byte is left out of the comparison: the end mark moves behind the new records, and
  // the bytes before it must not change.
  EXPECT_EQ(after.substr(0, before.size() - 1), before.substr(0, before.size() - 1))
      << "the old records as they were";
  const auto r = records("SMITH.DAT");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[3][field::kNumber], "8");
  EXPECT_EQ(r[4][field::kNumber], "9");
  EXPECT_NE(out().find("numbers 8 to 9"), std::string::npos) << out();
  EXPECT_TRUE(fs::exists(folder_ / "SMITH.DAT")) << "the file found without regard to case";
  EXPECT_FALSE(fs::exists(folder_ / "smith.DAT"));
}

// A stream of blanks that never ends, as a wrong device or pipe might be.
class EndlessInput : public std::streambuf {
 public:
  EndlessInput() { setg(piece_, piece_, piece_ + sizeof piece_); }
  std::size_t handedOut() const { return handedOut_; }

 protected:
  int_type underflow() override {
    // Counts refills only, not the first piece set up by the constructor, and never reports an
    // end: a reader without a limit of its own would not come back.
    handedOut_ += sizeof piece_;
    setg(piece_, piece_, piece_ + sizeof piece_);
    return traits_type::to_int_type(piece_[0]);
  }

 private:
  char piece_[4096] = {};
  std::size_t handedOut_ = 0;
};

// Contacts fit in a few megabytes; a larger input is refused before it is
// taken into memory whole.
TEST_F(DataProgram, AnInputOver64MiBIsRefusedAtOnce) {
  const fs::path huge = folder_ / "huge.vcf";
  std::ofstream(huge, std::ios::binary) << "BEGIN:VCARD\r\n";
  // One byte over the limit, the smallest size that must be refused.
  fs::resize_file(huge, 64 * 1024 * 1024 + 1);  // sparse: nothing is written
  EXPECT_EQ(run({"import", "huge.vcf", "HUGE"}), 1);
  EXPECT_NE(errors().find("huge.vcf is larger than 64 MiB"), std::string::npos) << errors();
  EXPECT_FALSE(fs::exists(folder_ / "HUGE.DAT"));

  EndlessInput endless;
  std::istream in(&endless);
  EXPECT_EQ(run({"import", "-", "HUGE", "--format", "vcard"}, in), 1);
  EXPECT_NE(errors().find("standard input is larger than 64 MiB"), std::string::npos) << errors();
  // The stream could go on for ever, so this shows that reading stopped soon after 64 MiB; the one
  // MiB more leaves room for reading in blocks.
  EXPECT_LE(endless.handedOut(), std::size_t{65 * 1024 * 1024});
}

// A new user imports from the home folder: the records go where quil will
// look for them, and every command after finds them there.
TEST_F(DataProgram, WithoutAnAddressFileHereTheLaunchersFolderIsUsed) {
  const fs::path home = folder_ / "home";
  fs::create_directories(home);
  std::ofstream(home / "contacts.csv") << "First Name,Last Name\r\nAnn,Lee\r\n";
  const fs::path launchers = folder_ / "xdg" / "quil";
  // The folder is built from the second setting, as xdg/quil, and does not exist yet: the import
  // has to make it.
  settings_ = {"", (folder_ / "xdg").string(), home.string()};
  folder_ = home;

  ASSERT_EQ(run({"import", "contacts.csv", "SMITH"}), 0) << errors();
  EXPECT_NE(out().find("Made the folder " + launchers.string()), std::string::npos) << out();
  EXPECT_NE(out().find("Added 1 record to SMITH.DAT in " + launchers.string()), std::string::npos) << out();
  // The lock belongs to the folder whose records change, not to the one the command is given in.
  EXPECT_EQ(lockedFolder_, launchers);
  EXPECT_EQ(readAddressFile(launchers, "SMITH.DAT")->records.size(), 1u);
  EXPECT_FALSE(fs::exists(home / "SMITH.DAT"));

  // The home folder still has no address file, so the export looks in the launcher's folder again
  // and finds what the import wrote.
  ASSERT_EQ(run({"export", "SMITH", "back.csv"}), 0) << errors();
  EXPECT_TRUE(fs::exists(home / "back.csv")) << "OUT is taken from where the command is given";
  EXPECT_NE(out().find("of SMITH.DAT in " + launchers.string()), std::string::npos) << out();
  EXPECT_EQ(run({"check", "SMITH"}), 1);
  EXPECT_NE(out().find("Checked 1 record of SMITH.DAT"), std::string::npos) << out();

  // --folder is taken from the folder of the command, so "." puts OWN.DAT beside contacts.csv.
  ASSERT_EQ(run({"import", "contacts.csv", "OWN", "--folder", "."}), 0) << errors();
  EXPECT_TRUE(fs::exists(home / "OWN.DAT"));
  EXPECT_EQ(run({"import", "contacts.csv", "OWN", "--folder", "nowhere"}), 2);
  EXPECT_NE(errors().find("--folder nowhere: there is no such folder"), std::string::npos) << errors();

  // Without HOME no folder can be told, which matters only to a command.
  settings_ = {};
  // OWN.DAT would make the home folder one with records. It has to go before the case where no
  // folder can be told.
  fs::remove(home / "OWN.DAT");
  // An unknown verb is reported as such: the arguments are judged before a folder is looked for.
  EXPECT_EQ(run({"frobnicate"}), 2);
  EXPECT_NE(errors().find("unknown verb \"frobnicate\""), std::string::npos) << errors();
  EXPECT_EQ(run({"check", "SMITH"}), 2);
  EXPECT_NE(errors().find("HOME is not set"), std::string::npos) << errors();
}

TEST(RecordNumbers, TheNextAsRecordEntryGivesIt) {
  struct Case {
    const char* last;
    const char* next;
  };
  // The last number is read as far as it is one and raised by 1: "12a" gives 13, " 5" gives 6,
  // "-3" gives -2. After 999 comes 100, which is 1000 cut to three characters. A blank number,
  // like a file without records, starts at 1.
  const Case cases[] = {{"", "1"},     {"7", "8"},  {"099", "100"}, {"998", "999"}, {"999", "100"},
                        {"12a", "13"}, {" 5", "6"}, {"-3", "-2"},   {"2.5", "3.5"}, {"0", "1"}};
  for (const Case& c : cases) {
    RecordFields last;
    last[field::kNumber] = c.last;
    EXPECT_EQ(nextRecordNumber({last}), c.next) << c.last;
  }
  EXPECT_EQ(nextRecordNumber({}), "1");
}

TEST_F(DataProgram, ImportRefusesWhileAnotherCopyHoldsTheFolder) {
  write("SMITH.DAT", filedFile({person(1, "One")}));
  const std::string before = read("SMITH.DAT");
  write("new.csv", "First Name,Last Name\nA,New\n");
  // Makes the fake lock refuse, as if another program held the folder.
  lock_.heldElsewhere = true;
  EXPECT_EQ(run({"import", "new.csv", "SMITH"}), 1);
  EXPECT_NE(errors().find("QUIL11 or another program of the system has this folder open"), std::string::npos)
      << errors();
  EXPECT_EQ(read("SMITH.DAT"), before);
}

// The lock is the one a running QUIL11 holds, on the data folder, wherever
// the command is given.
TEST_F(DataProgram, TheRealFolderLockOfARunningProgramRefusesTheImport) {
  write("new.csv", "First Name,Last Name\nA,New\n");
  const fs::path office = folder_ / "office";
  fs::create_directories(office);
  // An flock lock belongs to the open file, not to the process, so this test can hold the folder
  // through one descriptor and be refused through another.
  const int held = ::open(office.c_str(), O_RDONLY | O_DIRECTORY);
  // LOCK_NB makes a lock that cannot be had fail the test at once instead of hanging it.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  {
    RealFolderLock lock(office);
    EXPECT_EQ(run({"import", "new.csv", "SMITH", "--folder", "office"}, &lock), 1);
    EXPECT_NE(errors().find("has " + office.string() + " open"), std::string::npos) << errors();
  }
  EXPECT_EQ(lockedFolder_, office);
  EXPECT_FALSE(fs::exists(office / "SMITH.DAT"));
  ::close(held);
  {
    // The descriptor is closed by now, which gave up its lock, so the same command goes through.
    RealFolderLock lock(office);
    EXPECT_EQ(run({"import", "new.csv", "SMITH", "--folder", "office"}, &lock), 0) << errors();
  }
  EXPECT_EQ(readAddressFile(office, "SMITH.DAT")->records.size(), 1u);
}

TEST_F(DataProgram, MoreThan300RecordsAreRefusedWholeAndTheFileIsUnchanged) {
  std::vector<std::vector<std::string>> many;
  // 295 records and 10 contacts make 305, over the 300 a file may hold. The import does not add
  // the five that would fit: it refuses all ten and says how many there is room for.
  for (int n = 1; n <= 295; ++n) many.push_back(person(n, "Filed"));
  write("BIG.DAT", filedFile(many));
  const std::string before = read("BIG.DAT");
  const auto contacts = [](int count) {
    std::string csv = "First Name,Last Name\r\n";
    for (int n = 0; n < count; ++n) csv += "New,Contact" + std::to_string(n) + "\r\n";
    return csv;
  };
  write("ten.csv", contacts(10));
  EXPECT_EQ(run({"import", "ten.csv", "BIG"}), 1);
  EXPECT_NE(errors().find("305"), std::string::npos) << errors();
  EXPECT_NE(errors().find("so 5 more fit"), std::string::npos) << errors();
  EXPECT_EQ(read("BIG.DAT"), before);

  write("five.csv", contacts(5));
  ASSERT_EQ(run({"import", "five.csv", "BIG"}), 0) << errors();
  EXPECT_EQ(records("BIG.DAT").size(), 300u) << "filling the file to the last place is allowed";
  EXPECT_EQ(records("BIG.DAT").back()[field::kNumber], "300");
}

// Export, check and the calendar read a file past the 300 of the record
// table whole, in order, each record with its own number.
TEST_F(DataProgram, EveryToolReadsAFileOfMoreThan300RecordsWhole) {
  std::vector<std::vector<std::string>> many;
  // Two past the limit, written straight to the file because an import would refuse them. Each
  // record has its own last name and an expiration date, so a record lost, repeated or out of
  // order can be told in the three outputs.
  for (int n = 1; n <= 302; ++n) {
    auto record = person(n, "Last" + std::to_string(n));
    record[field::kExpirationDate - 1] = "06-30-27";
    many.push_back(record);
  }
  write("BIG.DAT", filedFile(many));

  ASSERT_EQ(run({"export", "BIG", "big.csv"}), 0) << errors();
  EXPECT_NE(out().find("Exported 302 records"), std::string::npos) << out();
  const std::string csv = read("big.csv");
  for (const int n : {300, 301, 302})
    EXPECT_NE(csv.find(std::to_string(n) + ",,Ann,Last" + std::to_string(n) + ","), std::string::npos) << n;

  EXPECT_EQ(run({"check", "BIG", "--for", "directory"}), 1);
  // Records 301 and 302 are read and named one by one, and both still count among the 302 checked.
  EXPECT_NE(out().find("record 301 (Ann Last301): past the 300 records"), std::string::npos) << out();
  EXPECT_NE(out().find("record 302 (Ann Last302): past the 300 records"), std::string::npos) << out();
  EXPECT_NE(out().find("Checked 302 records"), std::string::npos) << out();

  ASSERT_EQ(run({"calendar", "dates.ics", "--records", "BIG"}), 0) << errors();
  // Every record has a date, so there are as many renewals as records.
  EXPECT_NE(out().find("and 302 renewals"), std::string::npos) << out();
  for (const int n : {301, 302})
    EXPECT_NE(read("dates.ics").find("SUMMARY:Renewal: Ann Last" + std::to_string(n)), std::string::npos)
        << n;
}

TEST_F(DataProgram, AFileThatEndsInsideARecordIsNotAppendedTo) {
  // Fifteen lines make the first record, then three lines of a second follow before the end mark.
  // Anything appended here would be read as the rest of Bob's record and shift every value after
  // it.
  write("CUT.DAT", "1\r\n\r\nAnn\r\nLee\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n2\r\n\r\nBob\r\n\x1A");
  const std::string before = read("CUT.DAT");
  EXPECT_EQ(run({"import", "-", "CUT", "--format", "csv"}, nullptr, "Last Name\nNew\n"), 1);
  EXPECT_NE(errors().find("3 lines after the last whole one"), std::string::npos) << errors();
  EXPECT_EQ(read("CUT.DAT"), before);
}

TEST_F(DataProgram, AnImportThatAddsNothingSaysSoAndFails) {
  // The only row has nothing in it, so no file is made, and the status is 1 because a contact was
  // skipped and none was added.
  EXPECT_EQ(run({"import", "-", "NONE", "--format", "csv"}, nullptr, "First Name,Last Name\n,\n"), 1);
  EXPECT_NE(out().find("Added 0 records; NONE.DAT was not made."), std::string::npos) << out();
  EXPECT_EQ(out().find("holds 0"), std::string::npos) << out();
  EXPECT_FALSE(fs::exists(folder_ / "NONE.DAT"));

  write("SOME.DAT", filedFile({person(1, "One")}));
  EXPECT_EQ(run({"import", "-", "SOME", "--format", "csv"}, nullptr, "First Name,Last Name\n,\n"), 1);
  EXPECT_NE(out().find("Added 0 records to SOME.DAT"), std::string::npos) << out();
  EXPECT_NE(out().find("it holds 1 of 300"), std::string::npos) << out();
  // Here the header stands alone: nothing was added, but nothing was lost either, so the status is
  // 0.
  EXPECT_EQ(run({"import", "-", "SOME", "--format", "csv"}, nullptr, "First Name,Last Name\n"), 0)
      << "a file of no contacts skips none";
}

TEST_F(DataProgram, NamesThatCouldLeaveTheFolderAreRefused) {
  // Paths, a name of eleven letters and one with a blank are refused, for reading as well as
  // writing. "-" means standard input or output elsewhere in a command, so it cannot be an address
  // file too.
  for (const char* name : {"../SMITH", "/tmp/x", "TOOLONGNAME", "", "a b", "-", "-.DAT"}) {
    EXPECT_EQ(run({"import", "-", name, "--format", "csv"}, nullptr, "Last Name\nX\n"), 2) << name;
    EXPECT_EQ(run({"export", name, "x.csv"}), 2) << name;
    EXPECT_EQ(run({"calendar", "x.ics", "--records", name}), 2) << name;
  }
  EXPECT_FALSE(fs::exists(folder_ / "-.DAT"));
  EXPECT_EQ(run({"import", "x.txt", "A"}), 2) << "no format from the extension";
  // The record number cannot be mapped to a column, as the import gives out the numbers itself.
  EXPECT_EQ(run({"import", "x.csv", "A", "--map", "number=Id"}), 2);
  EXPECT_EQ(run({"frobnicate"}), 2);
}

TEST_F(DataProgram, TheCalendarHoldsTheRemindersAndTheRenewals) {
  // A reminder line holds month, day, place on the day and the text, with quotes in the text
  // doubled. April 31 does not exist, so three of the four lines become events.
  write("QUIL2",
        "3,15,1,\"DENTIST\"\r\n3,15,2,\"CALL \"\"MOM\"\"\"\r\n2,29,1,\"LEAP\"\r\n4,31,1,\"NO SUCH "
        "DAY\"\r\n\x1A");
  auto expiring = person(1, "Lee");
  expiring[field::kExpirationDate - 1] = "06-30-27";
  // Ann Ray's record has a company, so the renewal is named after Prairie Feed; Ann Lee's has none
  // and goes by the person's name.
  auto company = person(2, "Ray");
  company[field::kCompany - 1] = "Prairie Feed";
  company[field::kExpirationDate - 1] = "12-31-26";
  // A date that cannot be read is reported with its record and left out, while record 4, without a
  // date, is passed over: two renewals remain.
  auto wrong = person(3, "Odd");
  wrong[field::kExpirationDate - 1] = "someday";
  write("CLUB.DAT", filedFile({expiring, company, wrong, person(4, "None")}));
  ASSERT_EQ(run({"calendar", "dates.ics", "--records", "club"}), 0) << errors();
  EXPECT_NE(out().find("Wrote 3 reminders and 2 renewals to dates.ics"), std::string::npos) << out();
  EXPECT_NE(errors().find("CLUB.DAT record 3: \"someday\""), std::string::npos) << errors();
  EXPECT_NE(errors().find("4/31"), std::string::npos) << errors();

  const std::string text = read("dates.ics");
  // Read back with libical, so that the check covers the format and its escaping and not only the
  // presence of some text.
  icalcomponent* calendar = icalparser_parse_string(text.c_str());
  ASSERT_TRUE(calendar);
  std::map<std::string, std::pair<std::string, bool>> events;  // summary: start date, yearly
  for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
       e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
    events[icalcomponent_get_summary(e)] = {
        icaltime_as_ical_string(icalcomponent_get_dtstart(e)),
        icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY) != nullptr};
  // Freed only after the loop, since the events belong to the calendar; the map holds its own
  // copies of the strings.
  icalcomponent_free(calendar);
  using Event = std::pair<std::string, bool>;
  // Three reminders and two renewals. The map is keyed by summary, so a repeated one would lower
  // the count.
  EXPECT_EQ(events.size(), 5u);
  EXPECT_EQ(events["DENTIST"], Event("20260315", true));
  EXPECT_EQ(events["CALL \"MOM\""], Event("20260315", true));
  // 2026 has no February 29, so the yearly event starts in 2024, a leap year.
  EXPECT_EQ(events["LEAP"], Event("20240229", true));
  // The two-digit year 27 is taken as 2027. A renewal falls due once, so unlike a reminder it has
  // no yearly rule.
  EXPECT_EQ(events["Renewal: Ann Lee"], Event("20270630", false));
  EXPECT_EQ(events["Renewal: Prairie Feed"], Event("20261231", false));
}

TEST_F(DataProgram, ReminderLinesTheCalendarHasNoPlaceForAreReported) {
  // One line each with a month, a day and a place out of range, then a good one, one without
  // numbers and an empty one. The bad lines cost only themselves: the good one is written and the
  // status stays 0.
  write("QUIL2",
        "13,1,1,\"THIRTEENTH\"\r\n3,0,1,\"DAY NAUGHT\"\r\n3,15,9,\"SLOT NINE\"\r\n"
        "3,15,1,\"KEPT\"\r\nno numbers\r\n\r\n\x1A");
  ASSERT_EQ(run({"calendar", "dates.ics"}), 0) << errors();
  EXPECT_NE(out().find("Wrote 1 reminder to dates.ics"), std::string::npos) << out();
  // The message repeats the line as it stands in the file, with its number counted from one, so
  // the user can find it.
  for (const char* line : {"QUIL2 line 1 (13,1,1,\"THIRTEENTH\")", "QUIL2 line 2 (3,0,1,\"DAY NAUGHT\")",
                           "QUIL2 line 3 (3,15,9,\"SLOT NINE\")", "QUIL2 line 5 (no numbers)"})
    EXPECT_NE(errors().find(std::string(line) + " is for no day and place of the calendar; left out"),
              std::string::npos)
        << line << "\n"
        << errors();
  EXPECT_EQ(errors().find("line 4"), std::string::npos) << errors();
  EXPECT_EQ(errors().find("line 6"), std::string::npos) << "an empty line is nothing: " << errors();
}

TEST_F(DataProgram, TheCalendarWithoutAReminderFileIsEmptyButValid) {
  ASSERT_EQ(run({"calendar", "-"}), 0) << errors();
  EXPECT_EQ(out().substr(0, 15), "BEGIN:VCALENDAR");
  // With the calendar itself on standard output, the summary goes to the error stream; mixed in,
  // it would spoil the calendar for whatever reads it.
  EXPECT_NE(errors().find("Wrote 0 reminders"), std::string::npos);
}

}  // namespace
}  // namespace quil::data
