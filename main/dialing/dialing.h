#pragma once
// Dialing a record's telephone number through a modem on the serial port,
// for a voice call: the modem dials and goes back to its command state, the
// user takes the call on the telephone set, and Esc hangs the modem up. The
// program only sends; it never reads what the modem answers.

#include <string>
#include <string_view>

#include "common/platform.h"

namespace quil {

// First serial port, 300 bits a second, no parity, 8 data bits, 1 stop bit,
// without waiting on the clear-to-send and data-set-ready lines.
constexpr std::string_view kModemSettings = "COM1:300,N,8,1,CS0,DS0";

// The telephone field as the modem gets it, and as the screen shows it: as
// typed, without what would end the dial string early.
std::string dialedNumber(std::string_view telephone);
// Tone dialing; the closing semicolon returns the modem to its command state
// after dialing and keeps the line. Each command ends with a carriage return.
std::string dialCommand(std::string_view telephone);
constexpr std::string_view kHangUpCommand = "AT H\r";

// The fields of the record on show that dialing uses.
struct DialedRecord {
  std::string telephone;
  std::string firstName;
  std::string lastName;
};

// Dials, waits for Esc as long as it takes, hangs up, and clears its lines.
// A modem that cannot be reached is reported on row 21 until a key is
// pressed, and the port is let go so that the next dial can open it. Either
// way the caller draws its command lines again.
void dialTelephone(Platform& platform, const DialedRecord& record);

}  // namespace quil
