/*
 * Checks how events are kept as a folder with one .ics file each. The first test calls
 * writeCalendarFolder directly and follows the folder through several runs, comparing counts, file
 * names and bytes. The second drives the same work through the calendar command, from a reminder
 * file and an address file. What both guard is that a repeated run leaves unchanged events alone
 * and that files of other programs survive.
 */
#include "data/vdir_calendar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/harness/fake_devices.h"
#include "common/harness/scratch_folder.h"
#include "data/address_book.h"
#include "data/data_folder.h"
#include "data/data_program.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh scratch folder with an empty calendar in it. The member order matters:
// root_ is initialized from scratch_ and so has to be declared after it.
class CalendarFolder : public ::testing::Test {
 protected:
  CalendarFolder() { fs::create_directories(calendar()); }
  fs::path calendar() const { return root_ / "cal"; }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(calendar()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs one command line and returns its exit status. Both output streams are emptied first, so
  // out_ and errors_ hold the text of the latest run alone.
  int run(const std::vector<std::string>& arguments, int thisYear = 2026) {
    std::istringstream in;
    out_.str("");
    errors_.str("");
    DataFolderLock lock([this](const fs::path&) { return lock_.acquire(); });
    DataContext context{{}, lock, in, out_, errors_, thisYear, 1798761600, root_, {root_.string(), "", ""}};
    return runDataProgram(arguments, context);
  }

  std::string readBytes(const fs::path& path) const { return scratch_.get(path.string()); }

  test::ScratchFolder scratch_{"calendar-folder"};
  const fs::path root_ = scratch_.path();
  test::FakeFolderLock lock_;
  std::ostringstream out_, errors_;
};

TEST_F(CalendarFolder, OneFilePerEventAndOnlyWhatChangedIsWritten) {
  // Both files hold the same bytes. What tells them apart is the name: the one ending in
  // @quil-data is removed as a stale event, the other stays.
  std::ofstream(calendar() / "someone-else.ics") << "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
  std::ofstream(calendar() / "reminder-0101-1@quil-data.ics") << "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
  std::vector<CalendarEvent> events = {{"reminder-0315-1@quil-data", "Dentist", {2026, 3, 15}, true},
                                       {"renewal-X-1@quil-data", "Renewal: Ann Lee", {2027, 6, 30}, false}};
  CalendarFolderChanges changes = writeCalendarFolder(calendar(), events, 1798761600);
  EXPECT_EQ(changes.added, 2u);
  EXPECT_EQ(changes.removed, 1u) << "an event of this system that is gone";
  EXPECT_EQ(files(), (std::vector<std::string>{"reminder-0315-1@quil-data.ics", "renewal-X-1@quil-data.ics",
                                               "someone-else.ics"}));
  for (const CalendarEvent& event : events) {
    const std::vector<CalendarEvent> read = readCalendarEvents(readBytes(calendar() / (event.uid + ".ics")));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].uid, event.uid);
    EXPECT_EQ(read[0].summary, event.summary);
    EXPECT_EQ(read[0].date, event.date);
    EXPECT_EQ(read[0].yearly, event.yearly);
  }
  const std::string dentist = readBytes(calendar() / "reminder-0315-1@quil-data.ics");

  // A later run, in the next year: a yearly event that began last year says the same.
  events[0].date.year = 2027;
  changes = writeCalendarFolder(calendar(), events, 1830297600);
  EXPECT_EQ(changes.unchanged, 2u);
  EXPECT_EQ(changes.added + changes.changed + changes.removed, 0u);
  EXPECT_EQ(readBytes(calendar() / "reminder-0315-1@quil-data.ics"), dentist);

  // Done before the erase, which moves the renewal from index 1 to 0.
  events[1].summary = "Renewal: Ann Lee-Cole";
  events.erase(events.begin());
  changes = writeCalendarFolder(calendar(), events, 1830297600);
  EXPECT_EQ(changes.changed, 1u);
  EXPECT_EQ(changes.removed, 1u);
  EXPECT_EQ(files(), (std::vector<std::string>{"renewal-X-1@quil-data.ics", "someone-else.ics"}));
  // A folder that does not exist is refused with an exception rather than created.
  EXPECT_THROW(writeCalendarFolder(root_ / "none", events, 0), FileError);
}

TEST_F(CalendarFolder, RenewalsKeepTheirEventsWhenFilingRenumbers) {
  // Two reminders on the same day, told apart by their third value.
  std::ofstream(root_ / "QUIL2", std::ios::binary) << "3,15,1,\"DENTIST\"\r\n3,15,2,\"CALL MOM\"\r\n\x1A";
  RecordFields lee, ray;
  lee[field::kNumber] = "1";
  lee[field::kFirstName] = "Ann";
  lee[field::kLastName] = "Lee";
  lee[field::kExpirationDate] = "06-30-27";
  ray[field::kNumber] = "2";
  ray[field::kCompany] = "Prairie Feed";
  ray[field::kExpirationDate] = "12-31-26";
  writeAddressFile(root_, "CLUB.DAT", {lee, ray});
  ASSERT_EQ(run({"calendar", "--vdir", "cal", "--records", "club"}), 0) << errors_.str();
  EXPECT_NE(out_.str().find("Wrote 2 reminders and 2 renewals to the calendar cal: 4 added, 0 changed, 0 "
                            "unchanged, 0 removed."),
            std::string::npos)
      << out_.str();
  const std::vector<std::string> before = files();

  // Sorted and filed: the numbers swap.
  lee[field::kNumber] = "2";
  ray[field::kNumber] = "1";
  writeAddressFile(root_, "CLUB.DAT", {ray, lee});
  // Also runs as the following year, which must leave the yearly reminders unchanged.
  ASSERT_EQ(run({"calendar", "--vdir", "cal", "--records", "club"}, 2027), 0) << errors_.str();
  EXPECT_NE(out_.str().find("0 added, 0 changed, 4 unchanged, 0 removed."), std::string::npos) << out_.str();
  EXPECT_EQ(files(), before);

  std::ofstream(root_ / "QUIL2", std::ios::binary) << "3,15,1,\"DENTIST\"\r\n\x1A";
  ASSERT_EQ(run({"calendar", "--vdir", "cal"}), 0) << errors_.str();
  // CALL MOM is gone from the reminders, and without --records both renewals go too: three
  // removed, and the dentist stays.
  EXPECT_NE(out_.str().find("0 added, 0 changed, 1 unchanged, 3 removed."), std::string::npos) << out_.str();
  // An output file and --vdir exclude each other; the command ends with status 2.
  EXPECT_EQ(run({"calendar", "x.ics", "--vdir", "cal"}), 2);
}

}  // namespace
}  // namespace quil::data
