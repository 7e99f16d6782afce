/*
 * Runs a program on its own thread, taking turns with the test's thread through the scripted
 * terminal. The test adds keys or time under the terminal's mutex and wakes the program, which
 * takes them in its reads and marks itself idle once nothing is left, letting the test go on.
 * Chains are followed on that same thread. Results such as tones and chains have no lock of their
 * own, so a test reads them after a call that waited for the program. Screen dumps are compared
 * with golden files after source line numbers are masked.
 */
#include "common/harness/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "common/cp437.h"

namespace quil::test {

using namespace std::chrono_literals;

namespace {

// The copies the programs keep of work not yet on disk, there on purpose.
bool isKeptCopy(const std::string& name) {
  return name == RecoveryCopy::kFileName || name == kLetterCopyFileName;
}

// How long a test waits for a program to settle before calling it stuck.
constexpr auto kQuietTimeout = 20s;

}  // namespace

// Lets a literal stand in a keys() list: going through std::string would need two user-defined
// conversions, and C++ applies only one implicitly.
KeyInput::KeyInput(const char* text) : KeyInput(std::string(text)) {}

KeyInput::KeyInput(const std::string& text) {
  for (const char c : cp(text)) events.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
}

std::optional<KeyEvent> ScriptedTerminal::readKey(const Screen& screen,
                                                  std::optional<std::chrono::milliseconds> timeout) {
  ++reads;
  shown_ = screen.state();
  return next(timeout, std::nullopt);
}

std::optional<KeyEvent> ScriptedTerminal::readKeyOrAltChange(const Screen& screen, bool altSeen) {
  ++reads;
  shown_ = screen.state();
  return next(std::nullopt, altSeen);
}

// Both kinds of read end here. The order of the checks matters: a queued key is delivered before
// an Alt change is reported and before any allowed time is spent, and a shutdown comes ahead of
// them all.
std::optional<KeyEvent> ScriptedTerminal::next(std::optional<std::chrono::milliseconds> timeout,
                                               std::optional<bool> altSeen) {
  std::unique_lock lock(mutex_);
  const auto altChanged = [&] { return altSeen && altHeld_ != *altSeen; };
  for (;;) {
    if (shutDown_) throw SessionEnded{};
    if (!queue_.empty()) {
      const KeyEvent event = queue_.front().event;
      queue_.pop_front();
      return event;
    }
    if (altChanged()) return std::nullopt;
    if (timeBudget_.count() > 0) {
      // With 250 ms allowed and a program polling at 100 ms, three reads time out after 100, 100
      // and 50 ms and the fourth goes idle. A read without a time-out spends the whole budget at
      // once and keeps waiting.
      const auto step = timeout ? std::min(*timeout, timeBudget_) : timeBudget_;
      timeBudget_ -= step;
      if (clock) clock->advance(step);
      if (timeout) return std::nullopt;
      continue;
    }
    // Set under the lock that the wait then releases, so the test sees idle_ only when the program
    // has nothing left to take.
    idle_ = true;
    changed_.notify_all();
    changed_.wait(lock,
                  [&] { return shutDown_ || !queue_.empty() || timeBudget_.count() > 0 || altChanged(); });
  }
}

void ScriptedTerminal::setAltHeld(bool held) {
  std::lock_guard lock(mutex_);
  altHeld_ = held;
  idle_ = false;
  changed_.notify_all();
}

bool ScriptedTerminal::keyWaiting() {
  std::lock_guard lock(mutex_);
  return !queue_.empty();
}

void ScriptedTerminal::discardTypeAhead() {
  // The test's keys stand for keys typed after the program asked; only those
  // typed while it was busy are type-ahead.
  std::lock_guard lock(mutex_);
  ++discarded;
  const auto before = queue_.size();
  std::erase_if(queue_, [](const QueuedKey& key) { return key.typedAhead; });
  keysDiscarded += static_cast<int>(before - queue_.size());
}

void ScriptedTerminal::push(const std::vector<KeyEvent>& events) {
  std::lock_guard lock(mutex_);
  for (const KeyEvent& event : events) queue_.push_back({event, false});
  // The queue is empty again as soon as the program takes the last key, before it has acted on it.
  // Were idle_ still true then, waitUntilQuiet() would return in the middle of that work.
  idle_ = false;
  changed_.notify_all();
}

void ScriptedTerminal::pushTypeAhead(const std::vector<KeyEvent>& events) {
  std::lock_guard lock(mutex_);
  for (const KeyEvent& event : events) queue_.push_back({event, true});
  idle_ = false;
  changed_.notify_all();
}

void ScriptedTerminal::allowTime(std::chrono::milliseconds duration) {
  std::lock_guard lock(mutex_);
  timeBudget_ += duration;
  idle_ = false;
  changed_.notify_all();
}

bool ScriptedTerminal::waitUntilQuiet() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kQuietTimeout, [&] { return finished_ || (idle_ && queue_.empty()); });
}

void ScriptedTerminal::finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

void ScriptedTerminal::shutDown() {
  std::lock_guard lock(mutex_);
  shutDown_ = true;
  changed_.notify_all();
}

Session::Session() {
  // next() moves this clock as it spends the allowed time; unset, the budget would run out with
  // the clock standing still.
  terminal.clock = &clock;
  platform_ =
      std::make_unique<Platform>(Devices{terminal, clock, printer, serial, programs, folderLock, fileSystem});
  platform_->speaker.onTone = [this](const Tone& tone) { tones.push_back(tone); };
  printer.shownScreen = [this] { return terminal.shown(); };
}

Session::~Session() {
  // Makes the program's pending or next key read throw SessionEnded, which unwinds to run() and
  // lets the join return. A session that was never started has no thread to join.
  terminal.shutDown();
  if (thread_.joinable()) thread_.join();
}

void Session::add(const std::string& program, ProgramEntry entry) { entries_[program] = std::move(entry); }

void Session::start(const std::string& program) {
  thread_ = std::thread([this, program] { run(program); });
  waitForProgram();
}

void Session::run(std::string program) {
  try {
    for (;;) {
      // A name that was never added makes at() throw; the handler below keeps the message in
      // unexpected_, and waitForProgram() reports it as a test failure.
      const ProgramOutcome outcome = runOneProgram(*platform_, entries_.at(program));
      if (outcome.failure) uncaught_ = outcome.failure;
      ended_ = !outcome.next && !outcome.failure;
      if (!outcome.next) break;
      chains_.push_back(*outcome.next);
      // Across a chain only what the carry holds survives; sending it through
      // its serialized form checks that nothing is lost on the way.
      const auto carried = deserializeCarry(serializeCarry(platform_->carry("")));
      if (!carried) {
        unexpected_ = "the chain carry did not read back";
        break;
      }
      platform_->takeOver(*carried);
      // The chain is already recorded and the carry taken over, so a test can check both even when
      // the session stops here.
      if (!entries_.count(*outcome.next)) {
        leftTo_ = outcome.next;
        break;
      }
      program = *outcome.next;
    }
  } catch (const ScriptedTerminal::SessionEnded&) {
  } catch (const std::exception& error) {
    unexpected_ = error.what();
  }
  // Set before terminal.finish() wakes the test, so that a keys() call right after the wait
  // already sees the program as finished.
  finished_ = true;
  terminal.finish();
}

void Session::waitForProgram() {
  if (!terminal.waitUntilQuiet()) {
    std::cerr << "The program under test neither waited for a key nor ended.\n" << platform_->screen.dump();
    // Failing the test normally would run the destructor, whose join could hang on a program that
    // never reads a key.
    std::abort();
  }
  if (!unexpected_.empty()) ADD_FAILURE() << "program stopped on an exception: " << unexpected_;
}

void Session::keys(std::initializer_list<KeyInput> input) {
  std::vector<KeyEvent> events;
  for (const KeyInput& item : input) events.insert(events.end(), item.events.begin(), item.events.end());
  if (finished_) {
    ADD_FAILURE() << "keys sent after the program ended";
    return;
  }
  terminal.push(events);
  waitForProgram();
}

void Session::typeWhilePrinting(std::initializer_list<KeyInput> input) {
  std::vector<KeyEvent> events;
  for (const KeyInput& item : input) events.insert(events.end(), item.events.begin(), item.events.end());
  // Nothing is sent yet: the printer's hook queues the keys later, from its own copy of them,
  // marked so that discardTypeAhead() can drop them.
  printer.whilePrinting = [this, events] { terminal.pushTypeAhead(events); };
}

void Session::advance(std::chrono::milliseconds duration) {
  terminal.allowTime(duration);
  waitForProgram();
}

void Session::writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(directory / name, std::ios::binary);
  out << bytes;
}

std::string Session::readFile(const std::string& name) const {
  std::ifstream in(directory / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool Session::fileExists(const std::string& name) const { return std::filesystem::exists(directory / name); }

std::vector<std::string> Session::directoryEntries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (!isKeptCopy(entry.path().filename().string())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

int Session::shortBeeps() const {
  return static_cast<int>(std::count(tones.begin(), tones.end(), Tone{1760, 1}));
}

namespace {

constexpr std::string_view kLocationLead = "AT LINE ";
constexpr std::size_t kMaskedDigits = 5;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the screen cell (one UTF-8 character) that starts at `at`.
std::size_t nextCell(const std::string& text, std::size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

// "AT LINE  42 :abcdef" becomes "AT LINE  ##### :def": the number grows by three cells, so the
// three cells after the colon are dropped. A number of six digits gets six marks and nothing is
// dropped.
std::string maskFailureLocations(const std::string& dump) {
  std::string masked;
  std::size_t from = 0;
  for (std::size_t lead = dump.find(kLocationLead); lead != std::string::npos;
       lead = dump.find(kLocationLead, from)) {
    // The number as the reports print one: a sign blank, the digits, a blank.
    std::size_t at = lead + kLocationLead.size();
    if (at < dump.size() && dump[at] == ' ') ++at;
    const std::size_t digitsStart = at;
    while (at < dump.size() && isDigit(dump[at])) ++at;
    const std::size_t digits = at - digitsStart;
    if (digits == 0) {
      masked.append(dump, from, at - from);
      // Moves past a lead without a number, so that the next search cannot find it again.
      from = at;
      continue;
    }
    masked.append(dump, from, digitsStart - from);
    masked.append(std::max(digits, kMaskedDigits), '#');
    // What follows the number on the report's line shifts with its width.
    std::size_t tail = at;
    if (tail < dump.size() && dump[tail] == ' ') ++tail;
    while (tail < dump.size() && dump[tail] == ':') ++tail;
    masked.append(dump, at, tail - at);
    for (std::size_t covered = digits; covered < kMaskedDigits; ++covered) {
      // Stops at the row's end, so the masking never joins two rows.
      if (tail >= dump.size() || dump[tail] == '\n') break;
      tail = nextCell(dump, tail);
    }
    from = tail;
  }
  masked.append(dump, from);
  return masked;
}

void expectGolden(const std::string& dump, const std::filesystem::path& file) {
  const std::string shown = maskFailureLocations(dump);
  const char* update = std::getenv("QUIL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << shown;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no golden dump " << file << " (run with QUIL_UPDATE_GOLDEN=1 to write it)";
  std::ostringstream expected;
  expected << in.rdbuf();
  // The stored dump is masked as well, so one holding real line numbers still matches; a number
  // already masked has no digits and is copied unchanged.
  EXPECT_EQ(shown, maskFailureLocations(expected.str())) << "screen differs from " << file;
}

}  // namespace quil::test
