// The boxed message for a failure of a file, a device or memory.

#include "main/error_box.h"

#include "common/failure.h"
#include "common/numbers.h"
#include "main/next_screen.h"

namespace quil {
namespace {

std::string messageFor(int code) {
  switch (code) {
    case 7:
    case 14:
      return " NOT ENOUGH MEMORY LEFT ";
    case 15:
    case 23:
      return "  YOU INPUT TOO MANY CHARACTERS  ";
    case 24:
    case 25:
    case 57:
      return "  CHECK YOUR PRINTER OR MODEM  ";
    case 52:
    case 53:
    case 55:
    case 64:
      return "  BAD FILE NAME. PLEASE TRY AGAIN ";
    case 67:
      return " TOO MANY FILES ON DISKETTE!  ";
    case 54:
      return " THIS FILE CANNOT BE USED     ";
    case 62:
      return " THIS FILE HAS NO DATA IN IT     ";
    case 61:
      return " YOUR DISK IS FULL. CHANGE DISKS ";
    case 68:
      return "  DEVICE IS NOT AVAILABLE  ";
    case 58:
      return "  FILE ALREADY EXISTS      ";
    case 27:
      return "  PRINTER IS OUT OF PAPER  ";
    case 70:
      return " PLEASE REMOVE WRITE PROTECT TAB! ";
    case 71:
      return " PLEASE CHECK DISK DRIVE! ";
    case 72:
      return " TROUBLE READING/WRITING DISK. ";
    default:
      return {};
  }
}

}  // namespace

void showFailure(MainContext& c, int code, int location) {
  Screen& s = c.screen();
  s.clear();
  const std::string colons(48, ':');
  for (int row : {11, 12, 13, 15}) {
    s.writeAt(row, 20, colons);
  }
  s.writeAt(14, 20, ":::::      PRESS ANY KEY TO CONTINUE      ::::::");
  s.locate(12, 24);
  const std::string message = messageFor(code);
  if (!message.empty()) {
    s.writeLine(message);
  } else {
    s.write(" PLEASE REPORT THAT ERROR " + screenNumber(code) + " HAS");
    s.locate(13, 24);
    s.writeLine(" OCCURED AT LINE " + screenNumber(location));
  }
  c.keyboard().waitKey();
  c.files().closeAllQuietly();
}

Next ErrorBox::show(MainContext& c) const {
  showFailure(c, code, location);
  return MainMenu{MainMenu::Draw::Full};
}

}  // namespace quil
