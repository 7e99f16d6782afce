#include "main/dialing/dialing.h"

#include <gtest/gtest.h>

#include "common/harness/session.h"

namespace quil::test {
namespace {

const DialedRecord kAbernathy{"(217) 555-0142", "Alice M.", "Abernathy"};

constexpr const char* kHangUpPrompt = "PRESS <ESC> FOR SPEAKER OFF OR TO HANG UP";
constexpr const char* kModemProblem = "PROBLEM WITH YOUR MODEM! CHECK IT OUT!";

// A record view reduced to its C key: every dial returns to a key wait, as
// the view returns to its command lines.
struct Dialing {
  explicit Dialing(DialedRecord record = kAbernathy) {
    // The record is captured by copy because the program goes on using it after the constructor's
    // parameter is gone.
    session.add("QUIL11", [record](Platform& p) {
      // Written once, outside the loop, so a later look at row 20 shows whether dialing left the
      // caller's row alone.
      p.screen.writeAt(20, 1, "TELEPHONE: " + record.telephone);
      for (;;) {
        p.screen.writeAt(24, 1, "record view");
        while (p.keyboard.wait() != 'C') {
        }
        // Blanks the eleven columns of "record view", so finding that text again proves that
        // dialTelephone returned.
        p.screen.writeAt(24, 1, "           ");
        dialTelephone(p, record);
      }
    });
    session.start("QUIL11");
  }
  Session session;
};

TEST(DialCommand, IsTheTelephoneAsTypedBetweenAtDtAndASemicolon) {
  struct Case {
    std::string telephone;
    std::string command;
  };
  // Commas, blanks and brackets pass through. A semicolon cuts off itself and all after it, so
  // "555-0142; ext 12" sends 555-0142, while control characters are dropped singly and the digits
  // around them close up.
  for (const Case& c : std::vector<Case>{
           {"(217) 555-0142", "AT DT(217) 555-0142;\r"},
           {"555-0142", "AT DT555-0142;\r"},
           {"", "AT DT;\r"},
           {"9,555 0142", "AT DT9,555 0142;\r"},
           // What would end the dial string early and hand the rest of the line
           // to the modem as commands is not sent.
           {"555-0142; ext 12", "AT DT555-0142;\r"},
           {"555\r0142", "AT DT5550142;\r"},
           {"555\x08\x08-0142\x7f", "AT DT555-0142;\r"},
       }) {
    EXPECT_EQ(dialCommand(c.telephone), c.command) << c.telephone;
  }
  EXPECT_EQ(kHangUpCommand, "AT H\r");
}

TEST(Dialing, SendsTheDialCommandAndWaitsForEscToHangUp) {
  Dialing d;
  Session& s = d.session;
  s.keys({"C"});
  EXPECT_EQ(s.serial.settings, "COM1:300,N,8,1,CS0,DS0");
  EXPECT_EQ(s.serial.output, "AT DT(217) 555-0142;\r");
  EXPECT_TRUE(s.serial.isOpen);
  // The whole row is compared: 24 blanks, 41 characters of text from column 25 and 15 blanks make
  // 80.
  EXPECT_EQ(s.text(21, 1, 80),
            std::string(24, ' ') + "DIALING (217) 555-0142 Alice M. Abernathy" + std::string(15, ' '));
  EXPECT_EQ(s.screen().attributeAt(21, 25), attributeOf(colour::kBrightWhite, colour::kBlack));
  EXPECT_EQ(s.text(22, 20, 41), kHangUpPrompt);
  EXPECT_EQ(s.screen().attributeAt(22, 20), attributeOf(colour::kBlinkingBrightWhite, colour::kBlack));
  // The prompt fills columns 20 to 60, so column 61 shows that the blinking stops with it.
  EXPECT_EQ(s.screen().attributeAt(22, 61), attributeOf(colour::kWhite, colour::kBlack));
  EXPECT_EQ(s.text(20, 1, 25), "TELEPHONE: (217) 555-0142");

  // Every key but Esc is ignored without a sound.
  s.keys({"x", "C", keys::enter, keys::up, " "});
  // C is among the keys just typed: during the wait it must not start a second dial.
  EXPECT_EQ(s.serial.output, "AT DT(217) 555-0142;\r");
  EXPECT_EQ(s.text(22, 20, 41), kHangUpPrompt);
  EXPECT_EQ(s.shortBeeps(), 0);

  s.keys({keys::esc});
  EXPECT_EQ(s.serial.output, "AT DT(217) 555-0142;\rAT H\r");
  EXPECT_FALSE(s.serial.isOpen);
  EXPECT_EQ(s.text(21, 5, 76), std::string(76, ' '));
  EXPECT_EQ(s.text(22, 20, 41), std::string(41, ' '));
  EXPECT_EQ(s.text(24, 1, 11), "record view");
  EXPECT_EQ(s.text(20, 1, 25), "TELEPHONE: (217) 555-0142");
}

TEST(Dialing, AnEmptyTelephoneFieldDialsNothing) {
  Dialing d({"", "Bob", "Baker"});
  Session& s = d.session;
  s.keys({"C", keys::esc});
  // Both commands still go out, only without digits between DT and the semicolon.
  EXPECT_EQ(s.serial.output, "AT DT;\rAT H\r");
}

// What is left out of the dial string is left out of the number shown too:
// the user sees the number the modem dials.
TEST(Dialing, ShowsTheNumberAsItIsSent) {
  struct Case {
    std::string telephone;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{{"555;1234", "DIALING 555 Ann Lee"},
                                         {"555\r0142", "DIALING 5550142 Ann Lee"},
                                         {"(217) 555-0142", "DIALING (217) 555-0142 Ann Lee"}}) {
    SCOPED_TRACE(c.shown);
    Dialing d({c.telephone, "Ann", "Lee"});
    Session& s = d.session;
    s.keys({"C"});
    // From column 25 to the edge there are 56 columns; the blanks after the name prove that
    // nothing cut from the number is shown.
    EXPECT_EQ(s.text(21, 25, 56), c.shown + std::string(56 - c.shown.size(), ' '));
    EXPECT_EQ(s.serial.output, dialCommand(c.telephone));
  }
}

TEST(Dialing, ALongRecordStaysOnItsRow) {
  Dialing d({"(217) 555-0142 or (217) 555-0143", "Bartholomew Maximilian", "Featherstonehaugh-Smythe"});
  Session& s = d.session;
  s.keys({"C"});
  // The 56 columns left hold the text up to "Max"; the rest of the name is clipped.
  EXPECT_EQ(s.text(21, 25, 56), "DIALING (217) 555-0142 or (217) 555-0143 Bartholomew Max");
  // Text running on past column 80 would show up here, left of the prompt.
  EXPECT_EQ(s.text(22, 1, 19), std::string(19, ' '));
  EXPECT_EQ(s.text(20, 1, 11), "TELEPHONE: ");
}

TEST(Dialing, AModemThatCannotBeReachedIsReportedAndTheNextDialTriesAgain) {
  struct Case {
    const char* failing;
    std::string sentBeforeFailure;
  };
  // Neither case leaves any output: one fails before the port opens, the other on the first send.
  for (const Case& c : std::vector<Case>{{"open", ""}, {"dial", ""}}) {
    Dialing d;
    Session& s = d.session;
    if (std::string(c.failing) == "open")
      s.serial.openFailure = failure::kDeviceUnavailable;
    else
      s.serial.sendFailure = failure::kDeviceTimeout;
    s.keys({"C"});
    EXPECT_EQ(s.text(21, 1, 80), std::string(19, ' ') + kModemProblem + std::string(23, ' ')) << c.failing;
    EXPECT_EQ(s.screen().attributeAt(21, 20), attributeOf(colour::kBlinkingBrightWhite, colour::kBlack));
    EXPECT_FALSE(s.serial.isOpen) << "the port is let go after the failure";
    EXPECT_EQ(s.serial.output, c.sentBeforeFailure);
    EXPECT_NE(s.text(22, 20, 41), kHangUpPrompt);

    // One key goes back to the record view.
    s.keys({"x"});
    EXPECT_EQ(s.text(24, 1, 11), "record view");
    EXPECT_EQ(s.text(21, 5, 76), std::string(76, ' '));
    EXPECT_EQ(s.text(20, 1, 25), "TELEPHONE: (217) 555-0142");

    s.serial.openFailure.reset();
    s.serial.sendFailure.reset();
    s.keys({"C"});
    EXPECT_EQ(s.text(21, 25, 22), "DIALING (217) 555-0142");
    EXPECT_EQ(s.text(22, 20, 41), kHangUpPrompt);
    s.keys({keys::esc});
    // An exact match, so the failed attempt added nothing ahead of the second dial.
    EXPECT_EQ(s.serial.output, "AT DT(217) 555-0142;\rAT H\r") << c.failing;
    EXPECT_FALSE(s.serial.isOpen);
  }
}

TEST(Dialing, AFailureOfTheHangUpIsReportedAndLetsThePortGo) {
  Dialing d;
  Session& s = d.session;
  s.keys({"C"});
  // Set only after the dial went through, so the hang-up is the first send to fail.
  s.serial.sendFailure = failure::kDeviceFault;
  s.keys({keys::esc});
  EXPECT_EQ(s.text(21, 20, 38), kModemProblem);
  EXPECT_FALSE(s.serial.isOpen);
  s.keys({" "});
  EXPECT_EQ(s.text(24, 1, 11), "record view");
}

}  // namespace
}  // namespace quil::test
