// Alter, note, delete and transfer: the actions on the record in view.

#include "common/address_file.h"
#include "common/failure.h"
#include "common/line_entry.h"
#include "common/text.h"
#include "main/main_program.h"

namespace quil {
namespace {

constexpr int kTransferFile = 2;

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

Destination MainProgram::alterRecord() {
  p_.screen.locate(25, 25);
  p_.screen.write("Enter <*> to erase a field");
  if (!editAllFields()) return leaveEditor();
  return Destination::RecordView;
}

Destination MainProgram::noteRecord() {
  if (!editField(19, 11, field::kNotes)) return leaveEditor();
  return Destination::RecordViewCommands;
}

Destination MainProgram::deleteRecord() {
  Screen& s = p_.screen;
  p_.block.field(currentPosition_, field::kNumber).clear();
  s.clear();
  s.writeAt(12, 38, "DONE!");
  s.writeAt(13, 30, std::string("<A>nother or ") + kEscapeToMainMenu);
  if (isKey(p_.keyboard.wait(), 'A')) return Destination::NumberEntry;
  return Destination::MainMenuFull;
}

Destination MainProgram::transferRecord() {
  Screen& s = p_.screen;
  s.clear();
  s.locate(5, 1);
  const auto names = p_.files.list("*.DAT");
  if (!names.empty()) writeDirectoryListing(s, names);
  const std::string target = askTransferName() + ".DAT";

  // The record is written whole into the other file before it leaves the
  // table: a failure on the way leaves both as they were.
  p_.files.open(kTransferFile, target, FileSystem::Mode::Append);
  writeRecord(p_.files, kTransferFile, p_.block.recordTable[currentPosition_]);
  p_.files.close(kTransferFile);
  for (int f = 1; f <= kRecordFields; ++f) p_.block.field(currentPosition_, f).clear();
  return Destination::RecordListFirstPage;
}

std::string MainProgram::askTransferName() {
  Screen& s = p_.screen;
  for (;;) {
    s.writeAt(12, 25, "Which file do you want to transfer it into?         .DAT");
    s.locate(12, 69);
    const std::string name = lineEntry(p_, "", LineEntrySettings{true, false, true});
    // A plain DOS name only; and not the file in use, which the next filing
    // rewrites from memory and would lose the record from.
    if (isDosBaseName(name) && !sameName(name + ".DAT", p_.block.fileName)) return name;
    p_.speaker.shortBeep();
  }
}

}  // namespace quil
