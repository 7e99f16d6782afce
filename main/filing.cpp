// Filing the records of the table to the address file, optionally under a
// new name. The records leave the table only once the file is safely on
// disk: a failure on the way leaves the old file whole and every record in
// memory.

#include "common/address_file.h"
#include "common/failure.h"
#include "common/line_entry.h"
#include "common/numbers.h"
#include "common/text.h"
#include "main/main_program.h"

namespace quil {
bool MainProgram::fileRecords() {
  Screen& s = p_.screen;
  s.clear();
  s.writeAt(10, 25, "The file you are using is called " + p_.block.fileName);
  s.writeAt(12, 25, "Would you like to CHANGE the File Name? [N]");
  const char answer = p_.keyboard.wait();
  if (answer == key::kEsc) return false;
  if (isKey(answer, 'Y')) p_.block.fileName = askNewFileName() + ".DAT";

  s.clear();
  s.writeAt(12, 30, "OK, I'M COPYING OUT NOW!");
  p_.files.close(kDataFile);
  p_.files.open(kDataFile, p_.block.fileName, FileSystem::Mode::Output);
  std::vector<int> written;
  int counter = 1;
  for (int position = 1; position <= p_.block.recordsInUse(); ++position) {
    if (!p_.block.recordTable[position].isLive()) continue;
    p_.block.field(position, field::kNumber) = recordNumberText(counter);
    writeRecord(p_.files, kDataFile, p_.block.recordTable[position]);
    written.push_back(position);
    ++counter;
    s.writeAt(14, 30, "Filing Record " + screenNumber(counter));
  }
  s.clear();
  p_.files.closeAll();
  for (const int position : written)
    for (int f = 1; f <= kRecordFields; ++f) p_.block.field(position, f).clear();

  if (isKey(mainChoice_[0], 'E')) {
    s.setColours(colour::kWhite, colour::kBlack, colour::kBlack);
    p_.end();
  }
  return true;
}

std::string MainProgram::askNewFileName() {
  Screen& s = p_.screen;
  for (;;) {
    s.writeAt(14, 25, fixedField("What is the NEW File name?\\        \\.DAT", p_.block.fieldBackground));
    s.locate(14, 50);
    const std::string name = questionEntry(p_);
    if (isDosBaseName(name)) return name;
    p_.speaker.shortBeep();
    s.clear();
    s.writeAt(12, 20, kFileNameRule);
  }
}

}  // namespace quil
