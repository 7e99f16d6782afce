// Dialing through the real serial port, with a pseudo-terminal standing in
// for the modem: QUIL_MODEM names its slave side, and the test reads what
// the modem would have received from the master side.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <vector>

#include "common/harness/fake_devices.h"
#include "common/harness/scratch_folder.h"
#include "common/real/real_devices.h"
#include "main/dialing/dialing.h"

namespace quil::test {
namespace {

constexpr const char* kModemProblem = "PROBLEM WITH YOUR MODEM! CHECK IT OUT!";

// Keys given in advance; a program that asks for more than it was given has
// gone wrong, and says so instead of waiting.
class QueuedKeys : public Terminal {
 public:
  struct OutOfKeys {};
  void present(const Screen&) override {}
  std::optional<KeyEvent> readKey(const Screen& screen, std::optional<std::chrono::milliseconds>) override {
    statusRowsAtKeys.push_back(screen.text(21, 1, 80));
    if (keys.empty()) throw OutOfKeys{};
    const KeyEvent next = keys.front();
    keys.pop_front();
    return next;
  }
  void discardTypeAhead() override {}
  bool altHeld() override { return false; }
  void bell() override {}
  DisplayType displayType() const override { return DisplayType::Colour; }

  std::deque<KeyEvent> keys;
  // Row 21 as it stood whenever a key was asked for.
  std::vector<std::string> statusRowsAtKeys;
};

class PseudoModem {
 public:
  PseudoModem() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slavePath_ = ::ptsname(master_);
    // Held open so that the line stays up between the program's opens.
    slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~PseudoModem() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ready() const { return master_ >= 0 && slave_ >= 0; }
  const std::string& slavePath() const { return slavePath_; }

  // What the program sent, once `count` bytes have come (or nothing more
  // comes for a long while, which the comparison then shows).
  std::string received(std::size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
      pollfd waiting{master_, POLLIN, 0};
      if (::poll(&waiting, 1, 5000) <= 0) break;
      char buffer[256];
      const ssize_t got = ::read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }
  // Whatever else is waiting, without waiting for more.
  std::string rest() {
    std::string bytes;
    char buffer[256];
    for (pollfd waiting{master_, POLLIN, 0}; ::poll(&waiting, 1, 0) > 0;) {
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

struct RealModemPlatform {
  explicit RealModemPlatform(const std::string& modem) : serial(modem) {}
  QueuedKeys terminal;
  FakeClock clock;
  CapturePrinter printer;
  RealSerialPort serial;
  FakePrograms programs;
  FakeFolderLock folderLock;
  const ScratchFolder folder{"modem-files"};
  RealFileSystem files{folder.path()};
  Platform platform{Devices{terminal, clock, printer, serial, programs, folderLock, files}};

  void keys(std::initializer_list<char> typed) {
    for (const char c : typed) terminal.keys.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
  }
};

// QUIL_MODEM set for the length of a test.
class ModemVariable {
 public:
  explicit ModemVariable(const std::string& value) {
    if (const char* old = std::getenv("QUIL_MODEM")) old_ = old;
    ::setenv("QUIL_MODEM", value.c_str(), 1);
  }
  ~ModemVariable() {
    if (old_)
      ::setenv("QUIL_MODEM", old_->c_str(), 1);
    else
      ::unsetenv("QUIL_MODEM");
  }

 private:
  std::optional<std::string> old_;
};

const DialedRecord kAbernathy{"(217) 555-0142", "Alice M.", "Abernathy"};

TEST(RealModem, ReceivesTheDialAndTheHangUpExactly) {
  PseudoModem modem;
  ASSERT_TRUE(modem.ready());
  ModemVariable variable(modem.slavePath());
  RealModemPlatform real(RealSerialPort::deviceFromEnvironment());
  real.keys({'x', ' ', 27});
  dialTelephone(real.platform, kAbernathy);
  const std::string dialed = "AT DT(217) 555-0142;\rAT H\r";
  EXPECT_EQ(modem.received(dialed.size()), dialed);
  EXPECT_EQ(modem.rest(), "");
  EXPECT_TRUE(real.terminal.keys.empty());
  EXPECT_EQ(real.platform.screen.text(21, 5, 76), std::string(76, ' '));
}

TEST(RealModem, AModemThatCannotBeOpenedIsReportedAndASecondDialWorks) {
  PseudoModem modem;
  ASSERT_TRUE(modem.ready());
  const ScratchFolder folder("modem");
  const std::filesystem::path link = folder.path() / "modem";
  ModemVariable variable(link.string());
  RealModemPlatform real(RealSerialPort::deviceFromEnvironment());

  // Nothing at QUIL_MODEM yet.
  real.keys({' '});
  dialTelephone(real.platform, kAbernathy);
  ASSERT_EQ(real.terminal.statusRowsAtKeys.size(), 1u);
  EXPECT_EQ(real.terminal.statusRowsAtKeys[0].substr(19, 38), kModemProblem);
  EXPECT_TRUE(real.terminal.keys.empty());

  // The modem is plugged in: the next dial opens it.
  std::filesystem::create_symlink(modem.slavePath(), link);
  real.keys({27});
  dialTelephone(real.platform, kAbernathy);
  const std::string dialed = "AT DT(217) 555-0142;\rAT H\r";
  EXPECT_EQ(modem.received(dialed.size()), dialed);

  // And the one after that too: the port was let go.
  real.keys({27});
  dialTelephone(real.platform, {"555-0100", "Bob", "Baker"});
  const std::string again = "AT DT555-0100;\rAT H\r";
  EXPECT_EQ(modem.received(again.size()), again);
  EXPECT_EQ(modem.rest(), "");
}

}  // namespace
}  // namespace quil::test
