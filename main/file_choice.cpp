// Choosing, creating and loading an address file.

#include "common/address_file.h"
#include "common/failure.h"
#include "common/line_entry.h"
#include "common/numbers.h"
#include "common/text.h"
#include "main/main_program.h"

namespace quil {
void MainProgram::chooseAndLoadFile(bool atStartUp) {
  Screen& s = p_.screen;
  if (atStartUp) s.setColours(palette_.yellow, colour::kBlack);
  bool drawListing = true;
  bool refusedTooLong = false;
  for (;;) {
    if (drawListing) {
      s.clear();
      s.locate(10, 1);
      // With no address file in the folder yet the listing is simply empty:
      // the prompt below is where the first file is named.
      const auto names = p_.files.list("*.DAT");
      if (!names.empty()) writeDirectoryListing(s, names);
      drawListing = false;
    }
    if (refusedTooLong) {
      s.writeAt(13, 20, "That file holds more than 300 records. Please choose another.");
      refusedTooLong = false;
    }
    p_.block.fileName = askFileName() + ".DAT";
    p_.block.recordCount = 0;
    bool opened = true;
    try {
      p_.files.open(kDataFile, p_.block.fileName, FileSystem::Mode::Input);
    } catch (const Failure&) {
      opened = false;  // whatever kept it from opening, ask whether it is new
    }
    if (!opened) {
      const NewFileAnswer answer = askNewDataFile();
      if (answer == NewFileAnswer::Created) return;
      drawListing = answer == NewFileAnswer::Failed;
      continue;
    }
    if (loadRecords()) return;
    drawListing = refusedTooLong = true;
  }
}

std::string MainProgram::askFileName() {
  Screen& s = p_.screen;
  for (;;) {
    s.writeAt(
        15, 20,
        fixedField("Which Data File would you like to use today \\        \\.DAT", p_.block.fieldBackground));
    s.writeAt(17, 30, "Enter DOS to Exit to System");
    s.locate(15, 64);
    const std::string name = questionEntry(p_);
    if (name == "DOS" || name == "dos") p_.end();
    // Only a plain DOS name is taken, so that nothing outside this folder is
    // ever read or created.
    if (isDosBaseName(name)) return name;
    p_.speaker.shortBeep();
    s.writeAt(13, 20, kFileNameRule);
  }
}

MainProgram::NewFileAnswer MainProgram::askNewDataFile() {
  Screen& s = p_.screen;
  s.writeAt(16, 25, "Is " + p_.block.fileName + " a new datafile (Y/N)? ");
  if (!isKey(p_.keyboard.wait(), 'Y')) {
    p_.speaker.shortBeep();
    p_.files.closeAll();
    s.writeAt(13, 25, p_.block.fileName + kNotFound);
    return NewFileAnswer::NotNew;
  }
  try {
    // Opening to append makes the file, holding the end mark alone.
    p_.files.open(kDataFile, p_.block.fileName, FileSystem::Mode::Append);
    p_.files.close(kDataFile);
  } catch (const Failure& failure) {
    // A full or protected disk: say so, then ask for a name again.
    showFailure(failure.code(), failure.location());
    return NewFileAnswer::Failed;
  }
  s.clear();
  return NewFileAnswer::Created;
}

bool MainProgram::loadRecords() {
  Screen& s = p_.screen;
  s.clear();
  s.writeAt(12, 17, "OK--Stand by while I read records into memory!");
  const RecordReading reading = readRecords(p_.files, kDataFile, p_.block.recordTable, 1,
                                            SharedBlock::kRecordCapacity, [&](int position) {
                                              s.writeAt(14, 30, "READING RECORD " + screenNumber(position));
                                              p_.block.recordCount += 1;
                                            });
  p_.files.close(kDataFile);
  s.clear();
  if (!reading.moreWaiting) return true;
  // The record table holds 300 records. A longer file is refused whole rather
  // than loaded in part, so that filing can never drop the rest of it.
  p_.block.recordCount = 0;
  return false;
}

}  // namespace quil
