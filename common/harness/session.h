#pragma once
// Runs a program of the system against the test doubles: keys from the
// test, a fake clock, captured printer and serial output, a temporary
// default directory, chains followed in-process.
//
//   Session s;
//   s.add("QUIL11", runMainProgram);
//   s.start("QUIL11");
//   s.keys({"5", "2"});
//   EXPECT_EQ(s.screen().utf8Text(13, 30, 20), "1  Print ALL Records");
//
// The program runs on a thread of its own; keys() hands it keys and returns
// once it waits for more (or has ended), so the test reads the screen at a
// quiet moment. Time passes only when the program sleeps or the test calls
// advance().

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/failure.h"
#include "common/harness/fake_devices.h"
#include "common/harness/fake_file_system.h"
#include "common/harness/scratch_folder.h"
#include "common/keys.h"
#include "common/platform.h"

namespace quil::test {

// What a test types: a text (each character one key) or one key.
struct KeyInput {
  KeyInput(const char* text);
  KeyInput(const std::string& text);
  KeyInput(KeyEvent event) : events{event} {}
  std::vector<KeyEvent> events;
};

namespace keys {
inline const KeyEvent enter = KeyEvent::character(13);
inline const KeyEvent esc = KeyEvent::character(27);
inline const KeyEvent backspace = KeyEvent::character(8);
inline const KeyEvent tab = KeyEvent::character(9);
inline const KeyEvent up = KeyEvent::extended(key::kUp);
inline const KeyEvent down = KeyEvent::extended(key::kDown);
inline const KeyEvent left = KeyEvent::extended(key::kLeft);
inline const KeyEvent right = KeyEvent::extended(key::kRight);
inline const KeyEvent home = KeyEvent::extended(key::kHome);
inline const KeyEvent end = KeyEvent::extended(key::kEnd);
inline const KeyEvent pageUp = KeyEvent::extended(key::kPageUp);
inline const KeyEvent pageDown = KeyEvent::extended(key::kPageDown);
inline const KeyEvent insert = KeyEvent::extended(key::kInsert);
inline const KeyEvent del = KeyEvent::extended(key::kDelete);
inline KeyEvent f(int n) { return KeyEvent::extended(static_cast<std::uint8_t>(key::kF1 + n - 1)); }
inline KeyEvent altF(int n) { return KeyEvent::extended(static_cast<std::uint8_t>(key::kAltF1 + n - 1)); }
}  // namespace keys

// The terminal of a session: hands the program the test's keys and tells
// the test when the program waits with nothing left to read.
class ScriptedTerminal : public Terminal {
 public:
  struct SessionEnded {};

  void present(const Screen& screen) override {
    shown_ = screen.state();
    if (onPresent) onPresent(screen);
  }
  std::optional<KeyEvent> readKey(const Screen& screen,
                                  std::optional<std::chrono::milliseconds> timeout) override;
  // As a terminal that reports the Alt key going down and up: the test's
  // setAltHeld() ends the wait.
  std::optional<KeyEvent> readKeyOrAltChange(const Screen& screen, bool altSeen) override;
  void setAltHeld(bool held);
  void discardTypeAhead() override;
  bool keyWaiting() override;
  bool altHeld() override { return altHeld_; }
  bool frameDue() override { return framesDue; }
  void bell() override { ++bells; }
  DisplayType displayType() const override { return display; }

  void push(const std::vector<KeyEvent>& events);
  // Keys the user types while the program is busy, before it asks for a
  // key: a discard of the type-ahead throws them away.
  void pushTypeAhead(const std::vector<KeyEvent>& events);
  // The screen as the terminal last showed it (dump()). Only the cells are
  // kept as it is shown, at every key: the text is made when asked for.
  std::string shown() const {
    Screen copy;
    copy.restore(shown_);
    return copy.dump();
  }
  // The next key, or nothing at the time-out or once Alt differs from
  // altSeen.
  std::optional<KeyEvent> next(std::optional<std::chrono::milliseconds> timeout, std::optional<bool> altSeen);
  void allowTime(std::chrono::milliseconds duration);
  // Waits until the program is idle or finished; false after a long time.
  bool waitUntilQuiet();
  void finish();
  void shutDown();

  FakeClock* clock = nullptr;
  // Told of every screen the program presents explicitly (waiting for a key
  // presents as well, but is not told).
  std::function<void(const Screen&)> onPresent;
  // What frameDue() answers.
  std::atomic<bool> framesDue{true};
  DisplayType display = DisplayType::Colour;
  std::atomic<bool> altHeld_{false};
  int bells = 0;
  // The times the program discarded the type-ahead.
  int discarded = 0;
  // Keys thrown away unread by those discards.
  int keysDiscarded = 0;
  // How often the program asked for a key (or waited for Alt): a program
  // that polls asks again after every poll's wait, one that waits does not.
  std::atomic<int> reads{0};

 private:
  struct QueuedKey {
    KeyEvent event;
    bool typedAhead;
  };

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QueuedKey> queue_;
  Screen::State shown_;
  std::chrono::milliseconds timeBudget_{0};
  bool idle_ = false;
  bool finished_ = false;
  bool shutDown_ = false;
};

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Programs the session can run; a chain to any other program that exists
  // ends the session there (see leftTo()).
  void add(const std::string& program, ProgramEntry entry);
  void start(const std::string& program);
  void keys(std::initializer_list<KeyInput> input);
  void type(const std::string& text) { keys({text}); }
  // Keys typed while the printer is at work, at its next send or at the end
  // of its job: type-ahead to the program.
  void typeWhilePrinting(std::initializer_list<KeyInput> input);
  // Lets time pass while the program polls the keyboard.
  void advance(std::chrono::milliseconds duration);

  bool finished() const { return finished_; }
  // Whether the program ended the system (rather than chaining).
  bool ended() const { return ended_; }
  const std::vector<std::string>& chains() const { return chains_; }
  const std::optional<std::string>& leftTo() const { return leftTo_; }
  const std::optional<Failure>& uncaughtFailure() const { return uncaught_; }

  Platform& platform() { return *platform_; }
  Screen& screen() { return platform_->screen; }
  SharedBlock& block() { return platform_->block; }
  FakeFileSystem& files() { return fileSystem; }
  std::string row(int r) const { return platform_->screen.rowText(r); }
  std::string text(int r, int column, int length) const {
    return platform_->screen.utf8Text(r, column, length);
  }

  void writeFile(const std::string& name, const std::string& bytes);
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;
  // Names in the directory, temporary files included, in name order; not
  // the copies the programs keep of work not yet on disk, which are there
  // on purpose (recoveryCopy() tells of the records' one).
  std::vector<std::string> directoryEntries() const;
  std::optional<RecoveredRecords> recoveryCopy() const { return platform_->recovery.read(); }

  void setDisplay(DisplayType display) { terminal.display = display; }
  void setAltHeld(bool held) { terminal.setAltHeld(held); }
  // The short beeps (1760 Hz, one tick) sounded so far.
  int shortBeeps() const;

  FakeClock clock;
  CapturePrinter printer;
  CaptureSerial serial;
  FakePrograms programs;
  FakeFolderLock folderLock;
  ScriptedTerminal terminal;
  std::vector<Tone> tones;
  // The default directory, made for the session and removed after it.
  const ScratchFolder scratch{"test"};
  const std::filesystem::path directory = scratch.path();
  FakeFileSystem fileSystem{directory};

 private:
  void run(std::string program);
  void waitForProgram();

  std::unique_ptr<Platform> platform_;
  std::map<std::string, ProgramEntry> entries_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
  bool ended_ = false;
  std::vector<std::string> chains_;
  std::optional<std::string> leftTo_;
  std::optional<Failure> uncaught_;
  std::string unexpected_;
};

// A failure report names the source line the failure was raised at, which
// moves whenever code is added above it. Each "AT LINE n" of a dump becomes
// "AT LINE #####", together with the cells after the report's text that a
// five-digit line would cover, so every row keeps its width and the rest of
// the screen is still compared cell by cell.
std::string maskFailureLocations(const std::string& dump);

// A whole screen against a golden dump (25 lines of text, or attributes),
// both with their failure locations masked; QUIL_UPDATE_GOLDEN=1 writes the
// masked dump instead.
void expectGolden(const std::string& dump, const std::filesystem::path& file);

}  // namespace quil::test

#define EXPECT_SCREEN_GOLDEN(screen, name)    \
  ::quil::test::expectGolden((screen).dump(), \
                             std::filesystem::path(QUIL_SOURCE_DIR) / "golden" / (name ".txt"))
#define EXPECT_COLOURS_GOLDEN(screen, name)            \
  ::quil::test::expectGolden((screen).attributeDump(), \
                             std::filesystem::path(QUIL_SOURCE_DIR) / "golden" / (name ".colours.txt"))
