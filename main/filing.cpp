// Filing the records of the table to the address file, optionally under a
// new name. The records leave the table only once the file is safely on
// disk: a failure on the way leaves the old file whole and every record in
// memory.

#include "main/filing.h"

#include <optional>
#include <vector>

#include "common/address_file.h"
#include "common/failure.h"
#include "common/line_entry.h"
#include "common/numbers.h"
#include "common/text.h"
#include "main/next_screen.h"

namespace quil {
namespace {

// The whole records of an address file; none when there is no such file.
int recordsIn(MainContext& c, const std::string& name) {
  std::optional<FileReader> found = c.files().openIfThere(name);
  if (!found) return 0;
  RecordFileReader file(std::move(*found));
  int records = 0;
  for (Record record; file.readInto(record);) ++records;
  return records;
}

// Another address file with records is replaced only after a Y: one typo at
// the name would otherwise throw its records away.
bool mayReplace(MainContext& c, const std::string& name) {
  if (sameFileName(name, c.fileInUse())) return true;
  const int records = recordsIn(c, name);
  if (records == 0) return true;
  Screen& s = c.screen();
  const std::string question =
      name + " holds " + plural(records, "record", "records") + ". Replace it? (Y/N)";
  s.writeAt(16, 25, question);
  const bool yes = c.keyboard().waitKey().isLetter('Y');
  s.writeAt(16, 25, std::string(question.size(), ' '));
  return yes;
}

// The new name, with ".DAT".
std::string askNewFileName(MainContext& c) {
  Screen& s = c.screen();
  for (;;) {
    s.writeAt(14, 25, fixedField("What is the NEW File name?\\        \\.DAT", c.block.fieldBackground));
    s.locate(14, 50);
    const std::string name = questionEntry(c.platform, "", kLastNameColumn);
    if (!isDosBaseName(name)) {
      c.beep();
      s.clear();
      s.writeAt(12, 20, standard_text::kFileNameRule);
      continue;
    }
    if (mayReplace(c, name + ".DAT")) return name + ".DAT";
  }
}

void writeLiveRecords(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(12, 30, "OK, I'M COPYING OUT NOW!");
  FileWriter file = c.files().openToWrite(c.fileInUse());
  std::vector<int> written;
  int counter = 1;
  for (int position = 1; position <= c.block.recordsInUse(); ++position) {
    Record& record = c.block.recordTable[position];
    if (!record.isLive()) continue;
    record.number = recordNumberText(counter);
    writeRecord(file, record);
    written.push_back(position);
    ++counter;
    s.writeAt(14, 30, "Filing Record " + screenNumber(counter));
  }
  s.clear();
  file.close();
  for (const int position : written) c.block.recordTable[position].clear();
  c.platform.recovery.filed(c.block);
}

}  // namespace

Next Filing::show(MainContext& c) const {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(10, 25, "The file you are using is called " + c.fileInUse());
  s.writeAt(12, 25, "Would you like to CHANGE the File Name? [N]");
  const Key answer = c.keyboard().waitKey();
  if (answer.is(key::kEsc)) return MainMenu{MainMenu::Draw::Full};
  if (answer.isLetter('Y')) c.block.fileName = askNewFileName(c);

  writeLiveRecords(c);
  if (then == Then::EndProgram) {
    s.setColours(colour::kWhite, colour::kBlack, colour::kBlack);
    c.platform.end();
  }
  s.clear();
  return FileChoice{};
}

}  // namespace quil
