// quil-data sync on real folders: an address file in a data folder and a
// vdir address book beside it, changed by hand between runs as a phone or
// vdirsyncer would change them.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "common/harness/fake_devices.h"
#include "common/harness/scratch_folder.h"
#include "data/data_folder.h"
#include "data/data_program.h"
#include "data/vcard.h"
#include "data/vdir_card.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;

// Runs the sync command in this process through runDataProgram, then checks its exit status, its
// printed counts and the files it leaves on both sides. The tests build records with person() and
// cards with cardText(), write them through the fixture, call sync() and read both folders back
// from disk. What one run leaves in .CLIENTS.sync is what the next run measures changes against,
// so the order of edits and runs within a test matters: an edit made before the first sync is not
// a change.
RecordFields person(const std::string& first, const std::string& last, const std::string& phone) {
  RecordFields record;
  record[field::kFirstName] = first;
  record[field::kLastName] = last;
  record[field::kStreet] = "1 Main St";
  record[field::kCityState] = "Springfield, IL";
  record[field::kTelephone] = phone;
  record[field::kZipCode] = "62701";
  record[field::kSalutation] = first;
  return record;
}

// The family name goes first in N and last in FN: "Ann", "Abbot" gives N:Abbot;Ann;;; and FN:Ann
// Abbot. `extra` is put in directly before END:VCARD, so it must be whole lines, each with its own
// CRLF, or the end of the card runs into it.
std::string cardText(const std::string& uid, const std::string& given, const std::string& family,
                     const std::string& extra = "") {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + family + ";" + given + ";;;\r\nFN:" + given +
         " " + family + "\r\nTEL;TYPE=WORK:555-0150\r\n" + extra + "END:VCARD\r\n";
}

// GoogleTest makes a new fixture object for each test, so folders, sync state and the fake lock
// never carry over from one test to the next.
class Sync : public ::testing::Test {
 protected:
  Sync() {
    fs::create_directories(data());
    fs::create_directories(book());
  }

  fs::path data() const { return root_ / "data"; }
  fs::path book() const { return root_ / "book"; }

  // Returns the program's exit status. `more` goes after the fixed arguments, which is how a test
  // adds --category.
  int sync(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"sync", "CLIENTS", "../book"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::istringstream in;
    // Both streams are emptied before the run, so out() and errors() hold the text of the latest
    // sync() alone and a count from an earlier run cannot satisfy a later check.
    out_.str("");
    errors_.str("");
    // The lock callback ignores the folder it is given and asks the fake, so a test decides
    // through lock_.heldElsewhere whether the run gets the folder.
    DataFolderLock lock([this](const fs::path&) { return lock_.acquire(); });
    DataContext context{{}, lock, in, out_, errors_, 2026, 1798761600, data(), {data().string(), "", ""}};
    return runDataProgram(arguments, context);
  }

  // Only empty numbers are filled in, by position from 1; numbers already set stay and are not
  // checked for duplicates. A record deleted by emptying its number would come back to life here,
  // so tests that need one call writeAddressFile themselves.
  void writeRecords(std::vector<RecordFields> records) {
    for (std::size_t i = 0; i < records.size(); ++i)
      if (records[i][field::kNumber].empty()) records[i][field::kNumber] = std::to_string(i + 1);
    writeAddressFile(data(), "CLIENTS.DAT", records);
  }
  // A file that cannot be read gives an empty list, the same as a file with no records. Deleted
  // records that are still in the file are included.
  std::vector<RecordFields> records() const {
    const auto contents = readAddressFile(data(), "CLIENTS.DAT");
    return contents ? contents->records : std::vector<RecordFields>{};
  }
  std::vector<std::string> lastNames() const {
    std::vector<std::string> names;
    for (const RecordFields& record : records()) names.push_back(record[field::kLastName]);
    return names;
  }

  // The book's cards by UID, and the files they are in.
  std::map<std::string, fs::path> cardFiles() const {
    // Every entry of the folder is read, whatever its extension. Files that give the same UID fall
    // together into one entry, and which path remains depends on the directory's unspecified
    // order.
    std::map<std::string, fs::path> files;
    for (const auto& entry : fs::directory_iterator(book()))
      files[readVdirCard(readBytes(entry.path())).uid] = entry.path();
    return files;
  }
  std::map<std::string, VdirCard> cards() const {
    std::map<std::string, VdirCard> out;
    for (const auto& [uid, path] : cardFiles()) out[uid] = readVdirCard(readBytes(path));
    return out;
  }
  // Cards without readable fields are passed over. ADD_FAILURE marks the test failed but does not
  // stop it, so a caller that hands the result to at() may throw next.
  std::string uidOf(const std::string& lastName) const {
    for (const auto& [uid, card] : cards())
      if (card.fields && (*card.fields)[field::kLastName] == lastName) return uid;
    ADD_FAILURE() << "no card of " << lastName;
    return "";
  }
  // Binary mode keeps the CRLF line ends as given. The stream is a temporary, closed at the end of
  // the statement, so the whole card is on disk before the next sync reads it.
  void writeCard(const std::string& name, const std::string& text) const {
    std::ofstream(book() / name, std::ios::binary) << text;
  }

  std::string out() const { return out_.str(); }
  std::string errors() const { return errors_.str(); }

  std::string readBytes(const fs::path& path) const { return scratch_.get(path.string()); }

  test::ScratchFolder scratch_{"sync"};
  // Initialized from scratch_, so it must stay declared after it: members are built in the order
  // of declaration.
  const fs::path root_ = scratch_.path();
  test::FakeFolderLock lock_;
  std::ostringstream out_;
  std::ostringstream errors_;
};

TEST_F(Sync, TheFirstSyncWritesACardForEveryLiveRecord) {
  std::vector<RecordFields> filed = {person("Ann", "Abbot", "555-0100"), person("Gone", "Away", "555-0000"),
                                     person("Bob", "Baker", "555-0101")};
  filed[0][field::kNumber] = "1";
  filed[2][field::kNumber] = "3";  // the second deleted, not yet filed
  // Written directly, because writeRecords would give the second record the number 2 and make it
  // live, and the run would then add three cards.
  writeAddressFile(data(), "CLIENTS.DAT", filed);
  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_NE(out().find("Address book: 2 cards added, 0 changed, 0 removed."), std::string::npos) << out();
  const auto files = cardFiles();
  ASSERT_EQ(files.size(), 2u);
  for (const auto& [uid, path] : files) {
    // The shape of a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or
    // b.
    EXPECT_TRUE(std::regex_match(
        uid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uid;
    EXPECT_EQ(path.filename().string(), uid + ".vcf");
  }
  EXPECT_TRUE(fs::exists(data() / ".CLIENTS.sync"));
  EXPECT_EQ(records().size(), 3u) << "the file is not rewritten when nothing comes into it";

  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_NE(out().find("CLIENTS.DAT: 0 records added, 0 changed, 0 removed"), std::string::npos) << out();
  EXPECT_NE(out().find("Address book: 0 cards added, 0 changed, 0 removed."), std::string::npos) << out();
  // Compares UIDs and paths together, so a second run that renamed a card or gave it a new UID
  // would fail here even with all counts at 0.
  EXPECT_EQ(cardFiles(), files);
}

TEST_F(Sync, ChangesOnEachSideReachTheOtherAndTheCardKeepsWhatTheRecordLacks) {
  writeRecords({person("Ann", "Abbot", "555-0100"), person("Bob", "Baker", "555-0101")});
  ASSERT_EQ(sync(), 0) << errors();
  // On the phone: Bob's number changes and he gets an e-mail address.
  const fs::path bobFile = cardFiles().at(uidOf("Baker"));
  std::string bob = readBytes(bobFile);
  bob = std::regex_replace(bob, std::regex("555-0101"), "555-0177");
  // Put inside the card, before its END line. The record has no place for this property, so it
  // survives only if the sync edits the card rather than writing it anew from the record.
  bob.insert(bob.find("END:VCARD"), "EMAIL;TYPE=work:bob@example.org\r\n");
  writeCard(bobFile.filename().string(), bob);
  // Here: Ann's notes, and the file sorted by last name descending and filed.
  std::vector<RecordFields> now = records();
  now[0][field::kNotes] = "Calls mornings";
  std::swap(now[0], now[1]);
  // The swap also trades the numbers: Ann goes from 1 to 2 and Bob from 2 to 1. Each side must
  // still report just 1 change, so neither a new position nor a new number may count as one, and
  // records cannot be matched to cards by number.
  now[0][field::kNumber] = "1";
  now[1][field::kNumber] = "2";
  writeRecords(now);

  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_NE(out().find("CLIENTS.DAT: 0 records added, 1 changed, 0 removed"), std::string::npos) << out();
  EXPECT_NE(out().find("Address book: 0 cards added, 1 changed, 0 removed."), std::string::npos) << out();
  const auto after = records();
  ASSERT_EQ(after.size(), 2u);
  // Baker still comes first: the sync takes in the new telephone without undoing the order the
  // file was sorted into.
  EXPECT_EQ(after[0][field::kLastName], "Baker");
  EXPECT_EQ(after[0][field::kTelephone], "555-0177");
  EXPECT_EQ((*cards().at(uidOf("Abbot")).fields)[field::kNotes], "Calls mornings");
  EXPECT_NE(readBytes(bobFile).find("EMAIL;TYPE=work:bob@example.org"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(book()))
    EXPECT_EQ(entry.path().extension(), ".vcf") << "no temporary file is left";
}

TEST_F(Sync, AConflictKeepsTheRecordOnBothSidesAndTheCardAside) {
  writeRecords({person("Ann", "Abbot", "555-0100")});
  ASSERT_EQ(sync(), 0) << errors();
  const fs::path annFile = cardFiles().at(uidOf("Abbot"));
  // A card whose last line has no line end, as some servers send it.
  std::string theirs = std::regex_replace(readBytes(annFile), std::regex("555-0100"), "555-0111");
  // Cuts everything after the last character that is not CR or LF, so the text ends in END:VCARD.
  // When a second card is added to the conflicts file, its BEGIN must still start on a new line.
  theirs.erase(theirs.find_last_not_of("\r\n") + 1);
  writeCard(annFile.filename().string(), theirs);
  std::vector<RecordFields> now = records();
  now[0][field::kTelephone] = "555-0122";
  writeRecords(now);

  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_NE(out().find("Conflicts: 1, changed on both sides. The record's version now stands on both;\n"
                       "the card's was kept in CLIENTS-conflicts.vcf:\n  Ann Abbot\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(records()[0][field::kTelephone], "555-0122");
  EXPECT_EQ((*cards().at(uidOf("Abbot")).fields)[field::kTelephone], "555-0122");
  // Byte for byte, with the line end still missing: the card set aside is kept as it came.
  EXPECT_EQ(readBytes(data() / "CLIENTS-conflicts.vcf"), theirs);
  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_NE(out().find("Conflicts: none."), std::string::npos) << "settled: " << out();

  // A second conflict adds its card to the first, each a card of its own.
  writeCard(annFile.filename().string(),
            std::regex_replace(readBytes(annFile), std::regex("555-0122"), "555-0133"));
  now = records();
  now[0][field::kTelephone] = "555-0144";
  writeRecords(now);
  ASSERT_EQ(sync(), 0) << errors();
  // Two contacts and nothing skipped show that the cards were not run together. The older conflict
  // comes first: 555-0111, then 555-0133, the card's number each time and not the record's.
  const ContactReading kept = readVcardContacts(readBytes(data() / "CLIENTS-conflicts.vcf"));
  ASSERT_EQ(kept.contacts.size(), 2u);
  EXPECT_TRUE(kept.skipped.empty());
  EXPECT_EQ(kept.contacts[0].fields[field::kTelephone], "555-0111");
  EXPECT_EQ(kept.contacts[1].fields[field::kTelephone], "555-0133");
}

TEST_F(Sync, DeletionsGoBothWaysAndFilingRenumbers) {
  writeRecords({person("Ann", "Abbot", "555-0100"), person("Bob", "Baker", "555-0101"),
                person("Cat", "Cole", "555-0102")});
  ASSERT_EQ(sync(), 0) << errors();
  // Removing the file is how a deletion in the book looks. Baker and Cole then move from numbers 2
  // and 3 to 1 and 2.
  fs::remove(cardFiles().at(uidOf("Abbot")));
  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_EQ(lastNames(), (std::vector<std::string>{"Baker", "Cole"}));
  EXPECT_EQ(records()[0][field::kNumber], "1");
  EXPECT_EQ(records()[1][field::kNumber], "2");
  // Looked up before the deletion, since uidOf finds only cards that are still in the book.
  const std::string cole = uidOf("Cole");
  // Deleted here as the record view deletes: the number emptied.
  std::vector<RecordFields> now = records();
  now[1][field::kNumber] = "";
  // Not through writeRecords, which would fill the emptied number with 2 again and undo the
  // deletion.
  writeAddressFile(data(), "CLIENTS.DAT", now);
  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_EQ(cardFiles().count(cole), 0u);
  EXPECT_EQ(cardFiles().size(), 1u);
  EXPECT_NE(out().find("Address book: 0 cards added, 0 changed, 1 removed."), std::string::npos) << out();
}

TEST_F(Sync, CardsAreKnownByTheirUidWhateverTheirFilesAreCalled) {
  writeCard("f81d4fae7dec11d0.vcf", cardText("dora-1234", "Dora", "Dunn"));
  writeCard("no-uid.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nobody\r\nEND:VCARD\r\n");
  writeCard("notes.txt", "not a card");
  // A card without a UID is reported on the error stream but does not fail the run, and the text
  // file beside it does no harm.
  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_EQ(lastNames(), std::vector<std::string>{"Dunn"});
  EXPECT_NE(errors().find("no-uid.vcf: left alone: the card has no UID"), std::string::npos) << errors();
  // Renamed by the server: still the same card.
  fs::rename(book() / "f81d4fae7dec11d0.vcf", book() / "other-name.vcf");
  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_EQ(lastNames(), std::vector<std::string>{"Dunn"});
  EXPECT_NE(out().find("0 records added, 0 changed, 0 removed"), std::string::npos) << out();

  // Deleted on the server while changed here: the card comes back, and not
  // over a file of the same name that holds another card.
  const std::string uid = uidOf("Dunn");
  fs::remove(book() / "other-name.vcf");
  const std::string nobody = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nobody\r\nEND:VCARD\r\n";
  // Takes the name a new card of this UID would get, since new cards are named by UID plus .vcf,
  // so the sync has to choose another.
  writeCard("dora-1234.vcf", nobody);
  std::vector<RecordFields> now = records();
  // This change is what brings the card back. Had the record stayed as it was, the card's deletion
  // would have removed it, as in the test of deletions.
  now[0][field::kNotes] = "changed here";
  writeRecords(now);
  ASSERT_EQ(sync(), 0) << errors();
  EXPECT_EQ(readBytes(book() / "dora-1234.vcf"), nobody);
  ASSERT_EQ(cards().count(uid), 1u);
  EXPECT_EQ((*cards().at(uid).fields)[field::kNotes], "changed here");
}

TEST_F(Sync, TheCategoryPicksTheCardsAndLabelsTheNewOnes) {
  writeCard("a.vcf", cardText("a", "Ann", "Abbot", "CATEGORIES:Mailing,Friends\r\n"));
  writeCard("b.vcf", cardText("b", "Bob", "Baker", "CATEGORIES:Friends\r\n"));
  writeRecords({person("Cat", "Cole", "555-0102")});
  // The option is in lower case and the card says Mailing, so categories are compared without
  // regard to case. Bob has only Friends and stays out; Abbot is added after the record already
  // there.
  ASSERT_EQ(sync({"--category", "mailing"}), 0) << errors();
  EXPECT_EQ(lastNames(), (std::vector<std::string>{"Cole", "Abbot"}));
  const std::string cole = uidOf("Cole");
  EXPECT_TRUE(hasCategory(cards().at(cole), "mailing"));
  EXPECT_NE(out().find("the cards of category mailing"), std::string::npos) << out();

  // Taken off the mailing list here: the card stays in the book, without the label.
  std::vector<RecordFields> now = records();
  // Index 1 is Abbot, as the order checked above shows. Without a category this would delete the
  // card; with one, only the label goes.
  now.erase(now.begin() + 1);
  writeRecords(now);
  ASSERT_EQ(sync({"--category", "mailing"}), 0) << errors();
  ASSERT_EQ(cards().count("a"), 1u);
  EXPECT_EQ(cards().at("a").categories, std::vector<std::string>{"Friends"});
  EXPECT_EQ(cards().at("b").categories, std::vector<std::string>{"Friends"});

  EXPECT_EQ(sync(), 1) << "the state belongs to the category";
  EXPECT_NE(errors().find("was last synced with the address book"), std::string::npos) << errors();
}

TEST_F(Sync, MoreThanTheFileHoldsIsRefusedWhole) {
  // Counts from 0 to 300, which makes 301 cards, one more than the file can hold.
  for (int i = 0; i < 301; ++i)
    writeCard("c" + std::to_string(i) + ".vcf",
              cardText("c" + std::to_string(i), "P", "Person" + std::to_string(i)));
  EXPECT_EQ(sync(), 1);
  EXPECT_NE(
      errors().find("the sync would leave 301 records in CLIENTS.DAT, and an address file holds at most 300; "
                    "301 cards of the address book"),
      std::string::npos)
      << errors();
  // Neither file exists, so the limit is checked before anything is written, not after the first
  // 300 records.
  EXPECT_FALSE(fs::exists(data() / "CLIENTS.DAT"));
  EXPECT_FALSE(fs::exists(data() / ".CLIENTS.sync"));
}

TEST_F(Sync, RefusalsLeaveBothSidesAsTheyWere) {
  writeRecords({person("Ann", "Abbot", "555-0100")});
  lock_.heldElsewhere = true;
  EXPECT_EQ(sync(), 1);
  EXPECT_NE(errors().find("QUIL11 or another program of the system has this folder open"), std::string::npos);
  // The book is still empty although a live record was waiting, so a refused lock stops the run
  // before any card is written.
  EXPECT_TRUE(fs::is_empty(book()));
  lock_.heldElsewhere = false;

  ASSERT_EQ(sync(), 0) << errors();
  // Kept so that the state can be put back after it is overwritten below; without it the later
  // runs would fail for the damage and not for their own reason.
  const std::string state = readBytes(data() / ".CLIENTS.sync");
  const auto files = cardFiles();
  const auto before = records();
  // The whole book gone (a folder not mounted, a server emptied by mistake).
  for (const auto& [uid, path] : files) fs::rename(path, root_ / path.filename());
  // A single missing card counts as a deletion, but a book with none left is refused, as otherwise
  // all the records would be removed along with it.
  EXPECT_EQ(sync(), 1);
  EXPECT_NE(errors().find("is empty, though 1 card was there after the last sync"), std::string::npos)
      << errors();
  EXPECT_EQ(records(), before);
  for (const auto& [uid, path] : files) fs::rename(root_ / path.filename(), path);

  std::ofstream(data() / ".CLIENTS.sync") << "garbage";
  EXPECT_EQ(sync(), 1);
  EXPECT_NE(errors().find(".CLIENTS.sync (what the last sync left) is damaged"), std::string::npos)
      << errors();
  std::ofstream(data() / ".CLIENTS.sync") << state;

  // The state was made without a category, so a run with one is refused, the reverse of the case
  // in the category test.
  EXPECT_EQ(sync({"--category", "x"}), 1);
  EXPECT_EQ(records(), before);
  EXPECT_EQ(cardFiles(), files);
  // With cards and state put back the same sync works again, so none of the refusals left anything
  // behind that blocks it.
  EXPECT_EQ(sync({}), 0) << errors();

  // Built by hand because sync() always names ../book.
  std::vector<std::string> missing = {"sync", "CLIENTS", "../nowhere"};
  std::istringstream in;
  DataFolderLock lock([this](const fs::path&) { return lock_.acquire(); });
  DataContext context{{}, lock, in, out_, errors_, 2026, 0, data(), {data().string(), "", ""}};
  EXPECT_EQ(runDataProgram(missing, context), 1);
  // Status 2 is for a command line that is wrong in itself, here a missing address book and then
  // an option that export does not take. Status 1 is for a well-formed command that could not be
  // carried out.
  EXPECT_EQ(runDataProgram({"sync", "CLIENTS"}, context), 2);
  EXPECT_EQ(runDataProgram({"export", "CLIENTS", "x.csv", "--category", "A"}, context), 2);
}

}  // namespace
}  // namespace quil::data
