#pragma once
// The programs run for the robustness figures: on the test doubles, in this
// thread, with the keys of a script. Each key can carry an action taken the
// moment the program asks for it (a fault armed just before the key that
// starts a filing); when the script runs out the run ends there, as a
// closed terminal would end it. Chains are followed among the programs
// given, through the carry, as the real machine follows them.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/chain_carry.h"
#include "common/harness/fake_devices.h"
#include "common/harness/fake_file_system.h"
#include "common/platform.h"

namespace quil::test {

struct ScriptedKey {
  KeyEvent key;
  std::function<void()> before;
};

class ScriptTerminal final : public Terminal {
 public:
  struct OutOfKeys {};

  void present(const Screen&) override {}
  std::optional<KeyEvent> readKey(const Screen& screen, std::optional<std::chrono::milliseconds>) override {
    if (watch) watch(screen);
    if (keys.empty()) throw OutOfKeys{};
    ScriptedKey next = std::move(keys.front());
    keys.pop_front();
    if (next.before) next.before();
    return next.key;
  }
  void discardTypeAhead() override {}
  bool altHeld() override { return false; }
  void bell() override {}
  DisplayType displayType() const override { return DisplayType::Colour; }

  std::deque<ScriptedKey> keys;
  // Sees the screen each time the program waits for a key.
  std::function<void(const Screen&)> watch;
};

class ScriptedRun {
 public:
  explicit ScriptedRun(const std::filesystem::path& folder)
      : files(folder), platform(Devices{terminal, clock, printer, serial, programs, folderLock, files}) {}

  void add(const std::string& program, ProgramEntry entry) { entries_[program] = std::move(entry); }

  // Each character of the text is one key; the action goes with the first.
  void type(const std::string& text, std::function<void()> before = {}) {
    for (const char c : text) {
      terminal.keys.push_back({KeyEvent::character(static_cast<std::uint8_t>(c)), std::move(before)});
      before = {};
    }
  }
  void press(const KeyEvent& key, std::function<void()> before = {}) {
    terminal.keys.push_back({key, std::move(before)});
  }

  // Runs the program, and the programs it chains to, until the script or
  // the system ends or a chain leaves the programs given.
  void run(std::string program) {
    for (;;) {
      try {
        entries_.at(program)(platform);
        return;
      } catch (const ChainRequest& chain) {
        closeQuietly();
        const auto carried = deserializeCarry(serializeCarry(platform.carry("")));
        if (!carried) return;
        platform.takeOver(*carried);
        if (!entries_.count(chain.program)) {
          leftTo = chain.program;
          return;
        }
        program = chain.program;
      } catch (const EndProgram&) {
        closeQuietly();
        ended = true;
        return;
      } catch (const ScriptTerminal::OutOfKeys&) {
        // The terminal closed: what was not on disk by now is gone.
        closeQuietly();
        return;
      } catch (const Failure&) {
        closeQuietly();
        return;
      }
    }
  }

  FakeClock clock;
  CapturePrinter printer;
  CaptureSerial serial;
  FakePrograms programs;
  FakeFolderLock folderLock;
  ScriptTerminal terminal;
  FakeFileSystem files;
  Platform platform;
  std::optional<std::string> leftTo;
  bool ended = false;

 private:
  void closeQuietly() {
    try {
      files.closeAll();
    } catch (const Failure&) {
    }
  }

  std::map<std::string, ProgramEntry> entries_;
};

}  // namespace quil::test
