#include "main/dialing/dialing.h"

#include "common/failure.h"
#include "common/keys.h"

namespace quil {
namespace {

constexpr const char* kHangUpPrompt = "PRESS <ESC> FOR SPEAKER OFF OR TO HANG UP";
constexpr const char* kModemProblem = "PROBLEM WITH YOUR MODEM! CHECK IT OUT!";
constexpr int kStatusRow = 21;
constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 20;

void normalColours(Screen& s) { s.setColours(colour::kWhite, colour::kBlack); }

void releasePort(SerialPort& port) {
  try {
    port.close();
  } catch (const Failure&) {
    // A port that will not close is reported by the next open.
  }
}

}  // namespace

std::string dialedNumber(std::string_view telephone) {
  // A telephone field is sent as typed, up to anything that would end the
  // dial string early: after a semicolon the modem takes the rest of the line
  // as commands of its own, and a control character edits or ends the line.
  std::string number;
  for (const char c : telephone) {
    const auto code = static_cast<unsigned char>(c);
    if (c == ';') break;
    if (code < 32 || code == 127) continue;
    number += c;
  }
  return number;
}

std::string dialCommand(std::string_view telephone) { return "AT DT" + dialedNumber(telephone) + ";\r"; }

void dialTelephone(Platform& platform, const DialedRecord& record) {
  Screen& s = platform.screen;
  normalColours(s);
  s.writeAt(kStatusRow, 1, std::string(78, ' '));
  s.writeAt(kPromptRow, 1, std::string(78, ' '));
  s.setColours(colour::kBrightWhite, colour::kBlack);
  // Up to the end of its row: a long name must not wrap onto the lines
  // below, let alone scroll the record off the screen.
  s.locate(kStatusRow, 25);
  s.writeClipped("DIALING " + dialedNumber(record.telephone) + " " + record.firstName + " " +
                 record.lastName);
  normalColours(s);
  try {
    platform.serial.open(kModemSettings);
    platform.serial.send(dialCommand(record.telephone));
    s.setColours(colour::kBlinkingBrightWhite, colour::kBlack);
    s.writeAt(kPromptRow, kPromptColumn, kHangUpPrompt);
    normalColours(s);
    while (platform.keyboard.wait() != key::kEsc) {
    }
    platform.serial.send(kHangUpCommand);
    platform.serial.close();
  } catch (const Failure&) {
    releasePort(platform.serial);
    // Over a blank row: the end of a longer dialing line would run on after it.
    s.writeAt(kStatusRow, 1, std::string(78, ' '));
    s.setColours(colour::kBlinkingBrightWhite, colour::kBlack);
    s.writeAt(kStatusRow, 20, kModemProblem);
    normalColours(s);
    platform.keyboard.wait();
  }
  // Once seen, the report goes with the dialing lines.
  s.writeAt(kStatusRow, 5, std::string(Screen::kColumns - 4, ' '));
  // The whole prompt, though the record view's command lines cover most of it.
  s.writeAt(kPromptRow, kPromptColumn, std::string(std::string_view(kHangUpPrompt).size(), ' '));
}

}  // namespace quil
