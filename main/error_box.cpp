// The boxed message for a failure of a file, a device or memory.

#include "main/error_box.h"

#include "common/failure.h"
#include "common/numbers.h"
#include "main/next_screen.h"

namespace quil {
namespace {

// Gives the box text for a failure code, with related codes sharing one message. An empty result
// means the code has no message of its own, and showFailure then prints the numbers instead.
std::string messageFor(int code) {
  using namespace failure;
  switch (code) {
    case kOutOfMemory:
    case kOutOfStringSpace:
      return " NOT ENOUGH MEMORY LEFT ";
    case kTextTooLong:
    case kLineTooLong:
      return "  YOU INPUT TOO MANY CHARACTERS  ";
    case kDeviceTimeout:
    case kDeviceFault:
    case kDeviceIoError:
      return "  CHECK YOUR PRINTER OR MODEM  ";
    case kBadFileNumber:
    case kFileNotFound:
    case kFileAlreadyOpen:
    case kBadFileName:
      return "  BAD FILE NAME. PLEASE TRY AGAIN ";
    case kTooManyFiles:
      return " TOO MANY FILES ON DISKETTE!  ";
    case kBadFileMode:
      return " THIS FILE CANNOT BE USED     ";
    case kInputPastEnd:
      return " THIS FILE HAS NO DATA IN IT     ";
    case kDiskFull:
      return " YOUR DISK IS FULL. CHANGE DISKS ";
    case kDeviceUnavailable:
      return "  DEVICE IS NOT AVAILABLE  ";
    case kFileAlreadyExists:
      return "  FILE ALREADY EXISTS      ";
    case kOutOfPaper:
      return "  PRINTER IS OUT OF PAPER  ";
    case kDiskWriteProtected:
      return " PLEASE REMOVE WRITE PROTECT TAB! ";
    case kDiskNotReady:
      return " PLEASE CHECK DISK DRIVE! ";
    case kDiskMediaError:
      return " TROUBLE READING/WRITING DISK. ";
    default:
      return {};
  }
}

}  // namespace

// Every file is closed by the time this returns, so a caller that goes on must open again whatever
// it needs.
void showFailure(MainContext& c, int code, int location) {
  Screen& s = c.screen();
  s.clear();
  // The box is 48 columns wide, 20 to 67. Row 14 is left out of the loop because the key prompt
  // brings its own colons.
  const std::string colons(48, ':');
  for (int row : {11, 12, 13, 15}) {
    s.writeAt(row, 20, colons);
  }
  s.writeAt(14, 20, ":::::      PRESS ANY KEY TO CONTINUE      ::::::");
  // Starting at column 24 writes over the colons and leaves four of them as the left border.
  s.locate(12, 24);
  const std::string message = messageFor(code);
  if (!message.empty()) {
    s.writeLine(message);
  } else {
    // This text needs two rows, 12 and 13, where a known message takes only row 12.
    s.write(" PLEASE REPORT THAT ERROR " + screenNumber(code) + " HAS");
    s.locate(13, 24);
    s.writeLine(" OCCURED AT LINE " + screenNumber(location));
  }
  c.keyboard().waitKey();
  c.files().closeAllQuietly();
}

Next ErrorBox::show(MainContext& c) const {
  showFailure(c, code, location);
  // The box cleared the screen, so the menu has to be drawn in full.
  return MainMenu{MainMenu::Draw::Full};
}

}  // namespace quil
