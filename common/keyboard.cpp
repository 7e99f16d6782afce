#include "common/keyboard.h"

#include "common/keys.h"

namespace quil {
namespace {

// The keypad's cursor keys, which it gives while Num Lock is off.
std::uint8_t keypadScan(std::uint8_t digit) {
  switch (digit) {
    case '7':
      return key::kHome;
    case '8':
      return key::kUp;
    case '9':
      return key::kPageUp;
    case '4':
      return key::kLeft;
    case '5':
      return key::kKeypad5;
    case '6':
      return key::kRight;
    case '1':
      return key::kEnd;
    case '2':
      return key::kDown;
    case '3':
      return key::kPageDown;
    case '0':
      return key::kInsert;
    case '.':
      return key::kDelete;
    default:
      return 0;
  }
}

}  // namespace

Key Keyboard::translate(const KeyEvent& event) const {
  switch (event.kind) {
    case KeyEvent::Kind::Refused:
      return {};
    case KeyEvent::Kind::Extended:
      return Key::extended(event.code);
    case KeyEvent::Kind::Keypad: {
      const std::uint8_t scan = keypadScan(event.code);
      if (numLock_ || scan == 0) return Key::typed(static_cast<char>(event.code));
      return Key::extended(scan);
    }
    case KeyEvent::Kind::Character:
      break;
  }
  char c = static_cast<char>(event.code);
  if (capsLock_) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return Key::typed(c);
}

Keyboard::WaitTask Keyboard::alsoBeforeWait(std::function<void()> task) {
  const int id = nextWaitTask_++;
  waitTasks_[id] = std::move(task);
  return WaitTask(this, id);
}

Keyboard::WaitTask& Keyboard::WaitTask::operator=(WaitTask&& other) noexcept {
  if (this == &other) return *this;
  if (keyboard_) keyboard_->waitTasks_.erase(id_);
  keyboard_ = other.keyboard_;
  id_ = other.id_;
  other.keyboard_ = nullptr;
  return *this;
}

Keyboard::WaitTask::~WaitTask() {
  if (keyboard_) keyboard_->waitTasks_.erase(id_);
}

Key Keyboard::read(std::optional<std::chrono::milliseconds> timeout, std::optional<bool> altSeen) {
  if (beforeWait_) beforeWait_();
  for (const auto& [id, task] : waitTasks_) task();
  // A wait that ends on its own (a time-out, the Alt key) hands its end to
  // the program; a wait for a key goes on.
  const bool endsWithoutKey = timeout || altSeen;
  for (;;) {
    const auto event =
        altSeen ? terminal_.readKeyOrAltChange(screen_, *altSeen) : terminal_.readKey(screen_, timeout);
    if (!event) return {};
    // The key of the lock is no key to the program: it only turns the lock.
    if (*event == KeyEvent::capsLockKey()) {
      capsLock_ = !capsLock_;
      if (endsWithoutKey) return {};
      continue;
    }
    const Key key = translate(*event);
    if (key) return key;
    speaker_.shortBeep();
    if (endsWithoutKey) return {};
  }
}

Key Keyboard::poll() { return read(kPollWait); }

Key Keyboard::waitForKeyOrAlt(bool altSeen) { return read(std::nullopt, altSeen); }

Key Keyboard::waitKey() { return read(std::nullopt); }

Key Keyboard::waitAtMost(std::chrono::milliseconds longest) { return read(longest); }

char Keyboard::wait() { return waitKey().character(); }

}  // namespace quil
