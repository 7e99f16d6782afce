// The error handler: a message on row 25 for the printer and disk troubles
// the editor knows, a second try at the file name for a bad one, and a
// notice for anything else, after which editing starts again at the top.
// The text in memory is never touched.

#include "common/numbers.h"
#include "writer/writer_program.h"

namespace quil {
namespace {

bool isBadFileName(int code) {
  switch (code) {
    case failure::kBadFileNumber:
    case failure::kFileNotFound:
    case failure::kBadFileName:
    case failure::kTooManyFiles:
    case failure::kPathNotFound:
      return true;
    default:
      return false;
  }
}

}  // namespace

WriterProgram::Resume WriterProgram::handleFailure(const Failure& failure) {
  const bool atSaveCheck = checkingSaveName_;
  checkingSaveName_ = false;
  closeFilesAfterFailure();
  Screen& screen = p_.screen;
  // Messages come in the colours current when the failure happened.
  switch (failure.code()) {
    case failure::kDeviceTimeout:
    case failure::kDeviceFault:
      p_.speaker.standardBeep();
      screen.writeAt(kSecondHelpRow, 15, " [PRINTER NOT READY]  Press [RETURN] when ready. ");
      waitForEnter();
      return Resume::KeyLoop;
    case failure::kOutOfMemory:
    case failure::kOutOfStringSpace:
      screen.writeAt(kSecondHelpRow, 4, " INSUFFICIENT MEMORY  ");
      p_.speaker.standardBeep();
      help_.spoil();
      p_.keyboard.waitKey();
      return Resume::KeyLoop;
    case failure::kOutOfPaper:
      screen.writeAt(kSecondHelpRow, 12, " YOUR PRINTER IS OUT OF PAPER. Press [RETURN] when ready. ");
      waitForEnter();
      return Resume::KeyLoop;
    case failure::kDiskMediaError:
      help_.spoil();
      screen.writeAt(kSecondHelpRow, 4,
                     " THERE IS A PROBLEM WITH YOUR ARCHIVE DRIVE. PRESS ANY KEY WHEN READY");
      p_.keyboard.waitKey();
      return Resume::KeyLoop;
    case failure::kDiskFull:
      p_.speaker.standardBeep();
      screen.writeAt(kSecondHelpRow, 3, "Your DISK is full. Insert a new DISK .  Press [RETURN] when ready");
      waitForEnter();
      return Resume::KeyLoop;
    case failure::kDiskNotReady:
      p_.speaker.standardBeep();
      screen.writeAt(kSecondHelpRow, 17, "DISK DRIVE NOT READY.  Press RETURN when ready ");
      waitForEnter();
      return Resume::KeyLoop;
    case failure::kDiskWriteProtected:
      p_.speaker.standardBeep();
      screen.writeAt(kSecondHelpRow, 17, "WRITE PROTECTED DISK.  Press RETURN when ready ");
      waitForEnter();
      return Resume::KeyLoop;
    default:
      break;
  }
  const std::string doubleLine(75, '\xCD');
  if (atSaveCheck) {
    if (isBadFileName(failure.code())) {
      p_.speaker.standardBeep();
      screen.writeAt(kSecondHelpRow, 25, " BAD FILE NAME, Please try again. ");
    }
    longPause();
    screen.setColours(palette_.green, colour::kBlack);
    screen.writeAt(kSecondHelpRow, 2, doubleLine);
    screen.setColours(colour::kWhite, colour::kBlack);
    return Resume::Save;
  }
  if (isBadFileName(failure.code())) {
    p_.speaker.standardBeep();
    screen.writeAt(kSecondHelpRow, 25, " BAD FILE NAME, Please try again. ");
    longPause();
    screen.setColours(colour::kWhite, colour::kBlack);
    screen.writeAt(kSecondHelpRow, 2, doubleLine);
    return Resume::LoadPrompt;
  }
  showUnexpectedError(failure);
  return Resume::KeyLoop;
}

void WriterProgram::waitForEnter() {
  while (p_.keyboard.waitKey().character() != key::kEnter) p_.speaker.standardBeep();
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  help_.spoil();
  p_.screen.locate(row_, column_);
}

// A command that failed is abandoned, and the file it had open must not
// stand in the way of the next one. A letter whose writing failed is not
// put in place: the file system drops what could not be written whole.
void WriterProgram::closeFilesAfterFailure() {
  try {
    p_.files.closeAll();
  } catch (const Failure&) {
    // A file that cannot be put in place is left as it was on disk.
  }
}

// The text is never touched: after the notice editing goes on at its top.
void WriterProgram::showUnexpectedError(const Failure& failure) {
  const int location = failure.location();
  const std::string bars(42, '|');
  p_.screen.clear();
  p_.screen.writeAt(15, 15, bars);
  p_.screen.writeAt(16, 15, "||||   UNEXPECTED ERROR HAS OCCURED   ||||");
  p_.screen.writeAt(
      17, 15, "||||   ERROR # " + screenNumber(failure.code()) + "AT LOCATION " + screenNumber(location));
  p_.screen.writeAt(17, 53, "||||");
  p_.screen.writeAt(18, 15, bars);
  longPause();
  p_.screen.clear();
  help_.spoil();
  top();
}

}  // namespace quil
