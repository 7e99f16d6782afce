#pragma once
// The keyboard as the programs read it: polled or waited for, with Caps
// Lock and Num Lock kept as lock states of our own (a terminal cannot set
// the real ones) that change typed keys as the real locks would.

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "common/keys.h"
#include "common/screen.h"
#include "common/speaker.h"
#include "common/terminal.h"

namespace quil {

class Keyboard {
 public:
  // How long a poll waits for a key before it answers "no key", so that a
  // menu that polls in a loop costs next to no processor time.
  static constexpr std::chrono::milliseconds kPollWait{50};

  Keyboard(Terminal& terminal, Screen& screen, Speaker& speaker)
      : terminal_(terminal), screen_(screen), speaker_(speaker) {}

  // No key (a false Key) when none came within the poll's wait.
  Key poll();
  // Waits for a key and returns it whole.
  Key waitKey();
  // Waits for a key at most this long; no key (a false Key) when none came.
  // For a screen that changes only now and then, such as a clock.
  Key waitAtMost(std::chrono::milliseconds longest);
  // Waits for a key; a cursor or function key gives the character 0 alone.
  char wait();
  // For a screen that follows the Alt key: a key, or no key once altHeld()
  // differs from altSeen. Where the terminal reports the Alt key going down
  // and up it waits for either; elsewhere for a key, without a time-out.
  Key waitForKeyOrAlt(bool altSeen);
  void discardTypeAhead() { terminal_.discardTypeAhead(); }
  bool altHeld() { return terminal_.altHeld(); }

  bool capsLock() const { return capsLock_; }
  bool numLock() const { return numLock_; }
  void setCapsLock(bool on) { capsLock_ = on; }
  void setNumLock(bool on) { numLock_ = on; }

  // Both lock states at once, for a tool that switches them on for its own
  // typing and puts them back as it found them when it chains away.
  struct Locks {
    bool capsLock = false;
    bool numLock = false;
    bool operator==(const Locks&) const = default;
  };
  Locks locks() const { return {capsLock_, numLock_}; }
  void restoreLocks(const Locks& locks) {
    capsLock_ = locks.capsLock;
    numLock_ = locks.numLock;
  }

  // A decoded key as the program reads it, after the locks; no key when the
  // key is refused.
  Key translate(const KeyEvent& event) const;

  // Runs before every wait for a key: what the user has done so far is
  // complete then.
  void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

  // A task of a program to run before every wait as well, after the one
  // above, for as long as the returned handle lives (the program it
  // belongs to ends at a chain; the keyboard does not).
  class WaitTask {
   public:
    WaitTask() = default;
    WaitTask(Keyboard* keyboard, int id) : keyboard_(keyboard), id_(id) {}
    WaitTask(WaitTask&& other) noexcept : keyboard_(other.keyboard_), id_(other.id_) {
      other.keyboard_ = nullptr;
    }
    WaitTask& operator=(WaitTask&& other) noexcept;
    WaitTask(const WaitTask&) = delete;
    WaitTask& operator=(const WaitTask&) = delete;
    ~WaitTask();

   private:
    Keyboard* keyboard_ = nullptr;
    int id_ = 0;
  };
  [[nodiscard]] WaitTask alsoBeforeWait(std::function<void()> task);

 private:
  // Waits for a key at most the time-out (none: as long as it takes) or,
  // with altSeen, until Alt differs from it.
  Key read(std::optional<std::chrono::milliseconds> timeout, std::optional<bool> altSeen = std::nullopt);

  Terminal& terminal_;
  Screen& screen_;
  Speaker& speaker_;
  bool capsLock_ = false;
  bool numLock_ = false;
  std::function<void()> beforeWait_;
  std::map<int, std::function<void()>> waitTasks_;
  int nextWaitTask_ = 1;
};

}  // namespace quil
