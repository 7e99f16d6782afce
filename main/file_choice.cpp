// Choosing, creating and loading an address file.

#include "main/file_choice.h"

#include <memory>
#include <optional>

#include "common/address_file.h"
#include "common/failure.h"
#include "common/file_listing_view.h"
#include "common/line_entry.h"
#include "common/numbers.h"
#include "main/error_box.h"
#include "main/next_screen.h"

namespace quil {
namespace {

using namespace standard_text;

std::string askFileName(MainContext& c) {
  Screen& s = c.screen();
  for (;;) {
    s.writeAt(
        15, 20,
        fixedField("Which Data File would you like to use today \\        \\.DAT", c.block.fieldBackground));
    s.writeAt(17, 30, "Enter DOS to Exit to System");
    s.locate(15, 64);
    std::string name = questionEntry(c.platform, "", kLastNameColumn);
    if (name == "DOS" || name == "dos") {
      // A clean end: whatever the copy held was filed or turned down. Not
      // while another copy of the system works here, whose copy it may be.
      if (c.platform.folderLock.heldHere()) c.platform.recovery.remove();
      c.platform.end();
    }
    // Only a plain DOS name is taken, so that nothing outside this folder is
    // ever read or created.
    if (isDosBaseName(name)) return name;
    c.beep();
    s.writeAt(13, 20, kFileNameRule);
  }
}

enum class NewFileAnswer { Created, AlreadyThere, NotNew, Failed };

NewFileAnswer askNewDataFile(MainContext& c) {
  Screen& s = c.screen();
  s.writeAt(16, 25, "Is " + c.fileInUse() + " a new datafile (Y/N)? ");
  if (!c.keyboard().waitKey().isLetter('Y')) {
    c.beep();
    c.files().closeAll();
    s.writeAt(13, 25, c.fileInUse() + kNotFound);
    return NewFileAnswer::NotNew;
  }
  try {
    if (!c.files().create(c.fileInUse())) return NewFileAnswer::AlreadyThere;
  } catch (const Failure& failure) {
    // A full or protected disk: say so, then ask for a name again.
    showFailure(c, failure.code(), failure.location());
    return NewFileAnswer::Failed;
  }
  s.clear();
  c.platform.recovery.loaded(c.block);
  return NewFileAnswer::Created;
}

// What the table, the count and the file in use were before a file was
// chosen: a file that cannot be loaded whole leaves them so.
struct BeforeTheChoice {
  explicit BeforeTheChoice(const SharedBlock& block)
      : table(std::make_unique<RecordTable>(block.recordTable)),
        count(block.recordCount),
        fileName(block.fileName) {}
  void putBack(SharedBlock& block) const {
    block.recordTable = *table;
    block.recordCount = count;
    block.fileName = fileName;
  }
  std::unique_ptr<RecordTable> table;
  float count;
  std::string fileName;
};

void closeQuietly(MainContext& c) {
  try {
    c.files().closeAll();
  } catch (const Failure&) {
    // Only a file read from is open here; nothing of it is lost.
  }
}

// The file in use opened for reading; the failure when it cannot be.
std::optional<Failure> openForLoading(MainContext& c) {
  try {
    c.files().open(kDataFile, c.fileInUse(), FileSystem::Mode::Input);
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

enum class Loading { Loaded, TooLong };

// A failure while reading leaves the table as it was before the choice and
// is thrown on: the records read so far are no file to work with, since a
// later filing would write the file short.
Loading loadRecords(MainContext& c, const BeforeTheChoice& before) {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(12, 17, "OK--Stand by while I read records into memory!");
  RecordReading reading;
  try {
    reading =
        readRecords(c.files(), kDataFile, c.block.recordTable, 1, RecordTable::kCapacity, [&](int position) {
          s.writeAt(14, 30, "READING RECORD " + screenNumber(position));
          c.block.recordCount += 1;
        });
    c.files().close(kDataFile);
  } catch (const Failure&) {
    closeQuietly(c);
    before.putBack(c.block);
    throw;
  }
  s.clear();
  if (!reading.moreWaiting) {
    c.platform.recovery.loaded(c.block);
    return Loading::Loaded;
  }
  // The record table holds 300 records. A longer file is refused whole rather
  // than loaded in part, so that filing can never drop the rest of it; and
  // none of it stays behind, where a later list or entry would meet it.
  before.putBack(c.block);
  return Loading::TooLong;
}

}  // namespace

void chooseAndLoadFile(MainContext& c, bool atStartUp) {
  Screen& s = c.screen();
  if (atStartUp) s.setColours(c.palette.yellow, colour::kBlack);
  bool drawListing = true;
  bool refusedTooLong = false;
  for (;;) {
    if (drawListing) {
      s.clear();
      s.locate(10, 1);
      // With no address file in the folder yet the listing is simply empty:
      // the prompt below is where the first file is named.
      const auto names = c.files().list("*.DAT");
      if (!names.empty()) writeDirectoryListing(s, names);
      drawListing = false;
    }
    if (refusedTooLong) {
      s.writeAt(13, 20, "That file holds more than 300 records. Please choose another.");
      refusedTooLong = false;
    }
    const BeforeTheChoice before(c.block);
    c.block.fileName = askFileName(c) + ".DAT";
    c.block.recordCount = 0;
    std::optional<Failure> refused = openForLoading(c);
    if (refused && refused->code() == failure::kFileNotFound) {
      const NewFileAnswer answer = askNewDataFile(c);
      if (answer == NewFileAnswer::Created) return;
      if (answer != NewFileAnswer::AlreadyThere) {
        if (answer == NewFileAnswer::Failed) before.putBack(c.block);
        drawListing = answer == NewFileAnswer::Failed;
        continue;
      }
      // Missing a moment ago, there now (an automounted or syncing folder):
      // it is loaded like any file named, never made anew over its records.
      refused = openForLoading(c);
    }
    if (refused) {
      // A file that is there but cannot be read (no permission, a drive not
      // ready, not a plain file) is not new: offering to make it anew would
      // replace its records with an empty file.
      before.putBack(c.block);
      showFailure(c, refused->code(), refused->location());
      drawListing = true;
      continue;
    }
    try {
      if (loadRecords(c, before) == Loading::Loaded) return;
      drawListing = refusedTooLong = true;
    } catch (const Failure& failure) {
      showFailure(c, failure.code(), failure.location());
      drawListing = true;
    }
  }
}

Next FileChoice::show(MainContext& c) const {
  chooseAndLoadFile(c, false);
  return MainMenu{MainMenu::Draw::Full};
}

}  // namespace quil
