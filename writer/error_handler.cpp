// The error handler: a message on row 25 for the printer and disk troubles
// the word processor knows, a second try at the file name for a bad one,
// and a notice for anything else, after which editing starts again at the
// top. The text in memory is never touched.

#include <array>

#include "common/numbers.h"
#include "writer/writer_program.h"

namespace quil {
namespace {

// What is wrong with the file a name stands for, for the failures that
// send the user back to the name: nothing for any other failure.
std::string_view fileNameMessage(int code) {
  switch (code) {
    case failure::kBadFileNumber:
    case failure::kFileNotFound:
    case failure::kBadFileName:
    case failure::kTooManyFiles:
    case failure::kPathNotFound:
      return " BAD FILE NAME, Please try again. ";
    // A FIFO, a device or a folder under the name: no letter can be kept
    // in it or read from it.
    case failure::kBadFileMode:
      return " THIS FILE CANNOT BE USED         ";
    default:
      return {};
  }
}

// The printer and disk troubles, each answered on row 25 and then back in
// the key loop.
struct RowMessage {
  std::array<int, 2> codes;
  int column;
  std::string_view text;
  enum class Beep { None, Before, After } beep;
  enum class Answer { Enter, AnyKey } answer;
};

using Beep = RowMessage::Beep;
using Answer = RowMessage::Answer;

constexpr RowMessage kRowMessages[] = {
    {{failure::kDeviceTimeout, failure::kDeviceFault},
     15,
     " [PRINTER NOT READY]  Press [RETURN] when ready. ",
     Beep::Before,
     Answer::Enter},
    {{failure::kOutOfMemory, failure::kOutOfStringSpace},
     4,
     " INSUFFICIENT MEMORY  ",
     Beep::After,
     Answer::AnyKey},
    {{failure::kOutOfPaper, 0},
     12,
     " YOUR PRINTER IS OUT OF PAPER. Press [RETURN] when ready. ",
     Beep::None,
     Answer::Enter},
    {{failure::kDiskMediaError, 0},
     4,
     " THERE IS A PROBLEM WITH YOUR ARCHIVE DRIVE. PRESS ANY KEY WHEN READY",
     Beep::None,
     Answer::AnyKey},
    {{failure::kDiskFull, 0},
     3,
     "Your DISK is full. Insert a new DISK .  Press [RETURN] when ready",
     Beep::Before,
     Answer::Enter},
    {{failure::kDiskNotReady, 0},
     17,
     "DISK DRIVE NOT READY.  Press RETURN when ready ",
     Beep::Before,
     Answer::Enter},
    {{failure::kDiskWriteProtected, 0},
     17,
     "WRITE PROTECTED DISK.  Press RETURN when ready ",
     Beep::Before,
     Answer::Enter},
};

const RowMessage* rowMessageFor(int code) {
  for (const RowMessage& message : kRowMessages)
    if (message.codes[0] == code || message.codes[1] == code) return &message;
  return nullptr;
}

}  // namespace

WriterProgram::Resume WriterProgram::handleFailure(const Failure& failure, FailedStep step) {
  // A command that failed is abandoned, and the file it had open must not
  // stand in the way of the next one. A letter whose writing failed is not
  // put in place: the file system drops what could not be written whole.
  p_.files.closeAllQuietly();
  // Messages come in the colours current when the failure happened.
  if (const RowMessage* message = rowMessageFor(failure.code())) {
    if (message->beep == Beep::Before) p_.speaker.standardBeep();
    p_.screen.writeAt(HelpRows::kLowerRow, message->column, message->text);
    if (message->beep == Beep::After) p_.speaker.standardBeep();
    if (message->answer == Answer::Enter) {
      waitForEnter();
    } else {
      help_.spoil();
      p_.keyboard.waitKey();
    }
    return Resume::KeyLoop;
  }
  const std::string_view nameMessage = fileNameMessage(failure.code());
  if (step == FailedStep::SaveNameCheck) {
    if (!nameMessage.empty()) showFileNameMessage(nameMessage);
    longPause();
    drawDoubleLine(palette_.green);
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    return Resume::SavePrompt;
  }
  if (!nameMessage.empty()) {
    showFileNameMessage(nameMessage);
    longPause();
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    drawDoubleLine(colour::kWhite);
    return Resume::LoadPrompt;
  }
  showUnexpectedError(failure);
  return Resume::KeyLoop;
}

void WriterProgram::showFileNameMessage(std::string_view message) {
  p_.speaker.standardBeep();
  p_.screen.writeAt(HelpRows::kLowerRow, 25, message);
}

void WriterProgram::drawDoubleLine(int colour) {
  p_.screen.setColours(colour, colour::kBlack);
  p_.screen.writeAt(HelpRows::kLowerRow, 2, std::string(75, '\xCD'));
}

void WriterProgram::waitForEnter() {
  while (p_.keyboard.waitKey().character() != key::kEnter) p_.speaker.standardBeep();
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  help_.spoil();
  p_.screen.locate(row_, column_);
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
