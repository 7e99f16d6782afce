// The real terminal end to end: terminal_probe runs in a detached tmux
// session, the test types at it with send-keys and reads the screen back
// with capture-pane. tmux does not speak the kitty keyboard protocol, so a
// second set of tests plays the terminal itself on a pseudo-terminal.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/harness/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Upper limit for a single wait. The waits return as soon as their condition holds, so a larger
// value slows down only failing tests.
constexpr auto kPatience = 10s;

// Makes text one word for the shell. A single quote inside closes the quoted part, adds an escaped
// quote and opens a new part, so it's becomes 'it'\''s'. The result may be quoted again, which the
// session's nested shell command depends on.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The status is the wait status as pclose gives it, not an exit code: success is 0, but exit code
// 1 reads as 256. It is -1 if the command could not be started.
struct Run {
  int status;
  std::string output;
};

// Runs the command through the shell and blocks until it ends. The redirection is appended to the
// text, so in a list of commands it would cover only the last one.
Run run(const std::string& command) {
  Run result{-1, {}};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, got);
  result.status = ::pclose(pipe);
  return result;
}

bool tmuxInstalled() { return run("tmux -V").status == 0; }

// The build may name the probe's path; otherwise it is looked for beside the running test
// executable, so the working directory does not matter.
fs::path probePath() {
#ifdef QUIL_TERMINAL_PROBE
  return QUIL_TERMINAL_PROBE;
#else
  return fs::read_symlink("/proc/self/exe").parent_path() / "terminal_probe";
#endif
}

// A file that cannot be opened reads as empty text, so a caller that compares two files must also
// check that one of them has content.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A newline at the end adds no empty last line: "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// One tmux server of its own (so tests can run side by side) with one
// session running the probe under a shell that records the terminal's
// settings before and after and then waits, keeping the pane alive.
class ProbeSession {
 public:
  // The environment text goes into the shell command unquoted, so it must be made of NAME=value
  // words, such as NO_COLOR=1.
  ProbeSession(int columns, int rows, const std::string& environment = "") {
    // The process id separates test processes running at once, the counter separates sessions
    // within one process.
    static int sessions = 0;
    socket_ = "quil-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
    // The unnamed stream is closed at the end of this statement, so the settings are on disk
    // before tmux reads them. The status line is off because it would take one of the rows the
    // probe needs.
    std::ofstream(directory_ / "tmux.conf") << "set -g remain-on-exit on\n"
                                               "set -g status off\n"
                                               "set -g default-terminal screen\n";
    // Variables that would change the probe's behaviour are removed first and the test's own are
    // set after that, so the settings of whoever runs the tests do not leak in. AFTER is printed
    // once the second stty has finished, so a test that has seen it can read both files.
    const std::string script = "echo BEFORE; stty -g > " + quoted(file("before")) +
                               "; env -u NO_COLOR -u QUIL_PROBE_STATE -u QUIL_PROBE_GENERATION " +
                               environment + " " + quoted(probePath().string()) +
                               "; echo \"EXIT $?\"; stty -g > " + quoted(file("after")) +
                               "; echo AFTER; read line";
    // The settings file counts only when the server starts, which this first command on a new
    // socket brings about. Success means that the session exists, not that the probe has drawn
    // anything; tests wait for its text.
    started_ =
        tmux("-f " + quoted(file("tmux.conf")) + " new-session -d -s probe -x " + std::to_string(columns) +
             " -y " + std::to_string(rows) + " " + quoted("sh -c " + quoted(script)))
            .status == 0;
  }
  // Runs before the members are destroyed, so the server is gone before the scratch folder object
  // is.
  ~ProbeSession() { tmux("kill-server"); }

  bool started() const { return started_; }

  // Without TMUX, so that a test run inside tmux does not count as nesting.
  Run tmux(const std::string& arguments) const {
    return run("env -u TMUX tmux -L " + socket_ + " " + arguments);
  }
  std::string screen() const { return tmux("capture-pane -p -t probe").output; }
  std::string screenWithColours() const { return tmux("capture-pane -p -e -t probe").output; }
  // Expands a tmux format such as #{cursor_flag} for the probe's pane and drops the newline tmux
  // prints after it.
  std::string show(const std::string& format) const {
    std::string out = tmux("display-message -p -t probe " + quoted(format)).output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // The names are left unquoted so that several can be given; tmux turns those it knows, such as
  // Up, into keys.
  void keys(const std::string& names) const { tmux("send-keys -t probe " + names); }
  // With -l tmux sends the text as it is, without looking it up as a key name.
  void literally(const std::string& text) const { tmux("send-keys -l -t probe " + quoted(text)); }
  std::string file(const std::string& name) const { return (directory_ / name).string(); }

  // Polls the screen until it shows every text, for at most kPatience.
  bool waitFor(const std::vector<std::string>& texts) const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
      // All texts are looked for in the same capture, so they must be on the screen together, not
      // one after another.
      const std::string shown = screen();
      bool all = true;
      for (const std::string& text : texts) all = all && shown.find(text) != std::string::npos;
      if (all) return true;
      // Checked only after a look at the screen, so even a slow capture gets one full try.
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(20ms);
    }
  }

 private:
  const quil::test::ScratchFolder scratch_{"terminal-e2e"};
  // Initialised from scratch_, which must therefore stay declared before it.
  const fs::path directory_ = scratch_.path();
  std::string socket_;
  bool started_ = false;
};

// Every parameter of every SGR sequence in text.
std::vector<int> sgrParameters(const std::string& text) {
  // For "\x1b[1;7m" this gives 1 and 7. An empty parameter before a semicolon counts as 0, while a
  // bare "\x1b[m" adds nothing.
  std::vector<int> found;
  for (auto at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
    const auto end = text.find_first_not_of("0123456789;", at + 2);
    // Sequences that end in another letter, or hold other characters such as a question mark, set
    // no colours and are passed over.
    if (end == std::string::npos || text[end] != 'm') continue;
    std::stringstream parameters(text.substr(at + 2, end - at - 2));
    for (std::string parameter; std::getline(parameters, parameter, ';');)
      found.push_back(parameter.empty() ? 0 : std::stoi(parameter));
  }
  return found;
}

// A machine without tmux skips these tests, but a missing probe fails them, since that points to
// the build.
class TerminalEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::exists(probePath())) << probePath();
  }
};

// A macro rather than a function, because a failed ASSERT has to return from the test body itself.
// The screen in the message is captured again after the wait has failed.
#define ASSERT_SHOWS(session, ...) ASSERT_TRUE((session).waitFor({__VA_ARGS__})) << (session).screen()

TEST_F(TerminalEndToEnd, DrawsBoxCharactersInColour) {
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  const std::vector<std::string> shown = lines(session.screen());
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(shown[0], "╔══════════════════╗");
  EXPECT_EQ(shown[1], "║  Terminal probe  ║");
  EXPECT_EQ(shown[4], "░▒▓█ ┌─┬─┐");
  EXPECT_NE(session.screen().find("Display: colour"), std::string::npos);
  // Yellow on blue, red, bright white on cyan: the adapter's colours in
  // ANSI order.
  const std::vector<std::string> coloured = lines(session.screenWithColours());
  ASSERT_GE(coloured.size(), 5u);
  // 93 is bright yellow text and 44 a blue background. Searching for the codes together with the
  // character ties them to that cell.
  EXPECT_NE(coloured[0].find("\x1b[93m\x1b[44m╔"), std::string::npos) << coloured[0];
  EXPECT_NE(coloured[4].find("\x1b[31m░"), std::string::npos) << coloured[4];
  EXPECT_NE(coloured[4].find("\x1b[97m\x1b[46m┌"), std::string::npos) << coloured[4];
}

TEST_F(TerminalEndToEnd, NoColorGivesMonochrome) {
  ProbeSession session(80, 25, "NO_COLOR=1");
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready", "Display: monochrome");
  const std::vector<std::string> coloured = lines(session.screenWithColours());
  ASSERT_GE(coloured.size(), 5u);
  // Yellow on blue is bright on a coloured background: bold and reverse.
  EXPECT_NE(coloured[0].find("\x1b[1;7m╔"), std::string::npos) << coloured[0];
  // Parameters below 30 are attributes such as bold and reverse, and 39 and 49 return to the
  // default colours, so none of these counts as a colour.
  for (const std::string& line : coloured)
    for (const int parameter : sgrParameters(line))
      EXPECT_TRUE(parameter < 30 || parameter == 39 || parameter == 49 || parameter > 97)
          << "colour " << parameter << " in " << line;
}

TEST_F(TerminalEndToEnd, DecodesKeys) {
  struct Case {
    std::string tmuxKeys;  // key names, or text typed literally
    bool literal;
    std::string shown;
  };
  // The accented letter arrives as its code page 437 number, the long dash becomes the plain
  // hyphen 45, and the emoji is refused. A refused key still raises the count of keys read.
  const std::vector<Case> cases = {
      {"Up", false, "Extended 72"},      {"F1", false, "Extended 59"},     {"S-F1", false, "Extended 84"},
      {"C-Left", false, "Extended 115"}, {"NPage", false, "Extended 81"},  {"M-x", false, "Extended 45"},
      {"Escape", false, "Character 27"}, {"Enter", false, "Character 13"}, {"BSpace", false, "Character 8"},
      {"C-s", false, "Character 19"},    {"C-c", false, "Character 3"},    {"é", true, "Character 130"},
      {"–", true, "Character 45"},       {"😀", true, "Refused 0"},         {"z", true, "Character 122"},
  };
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmuxKeys);
    if (c.literal)
      session.literally(c.tmuxKeys);
    else
      session.keys(c.tmuxKeys);
    ++count;
    // The newline ends each number: without it "Keys read: 1" would also match "Keys read: 10".
    // The count shows that the line belongs to this key and is not left over from the one before.
    EXPECT_TRUE(session.waitFor({"Key: " + c.shown + "\n", "Keys read: " + std::to_string(count) + "\n"}))
        << session.screen();
  }
}

TEST_F(TerminalEndToEnd, ProgressWhileWorkingEndsWithTheLastValue) {
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  session.keys("n");
  // Intermediate counts may come and go between two captures; only the final value has to stay on
  // the screen.
  ASSERT_SHOWS(session, "Count: 45000", "Keys read: 1");
}

// One way for the probe to end: the key that triggers it and the status the shell then reports in
// $?.
struct Ending {
  const char* key;
  const char* status;
};

// Found by gtest when it prints the parameter, which would otherwise appear as raw bytes.
void PrintTo(const Ending& ending, std::ostream* out) { *out << "key " << ending.key; }

class TerminalRestored : public TerminalEndToEnd, public testing::WithParamInterface<Ending> {};

TEST_P(TerminalRestored, AfterTheProbeEnds) {
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  // The alternate screen is on and the cursor hidden. The same query gives "0 1" once both have
  // been undone.
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "1 0");
  session.keys(GetParam().key);
  ASSERT_SHOWS(session, "AFTER");
  const std::string shown = session.screen();
  EXPECT_TRUE(shown.starts_with("BEFORE\n")) << "the main screen is back:\n" << shown;
  EXPECT_NE(shown.find(std::string("EXIT ") + GetParam().status + "\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Probe ready"), std::string::npos);
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::string before = readFile(session.file("before"));
  // Two unreadable files would compare equal as empty texts, so the comparison below needs this
  // check.
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(readFile(session.file("after")), before) << "the terminal settings are the original ones";
}

// The shell reports death by a signal as 128 plus its number: 134 is SIGABRT (6), 139 SIGSEGV (11)
// and 143 SIGTERM (15). The key also names the test, as in key_q.
INSTANTIATE_TEST_SUITE_P(Endings, TerminalRestored,
                         testing::Values(Ending{"q", "0"}, Ending{"a", "134"}, Ending{"s", "139"},
                                         Ending{"t", "143"}),
                         [](const auto& info) { return std::string("key_") + info.param.key; });

TEST_F(TerminalEndToEnd, SmallTerminalShowsWhyUntilEnlarged) {
  ProbeSession session(60, 20);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "This program needs a terminal", "(now 60x20)");
  EXPECT_EQ(session.screen().find("Probe ready"), std::string::npos);
  session.keys("x");  // swallowed: the screen it would act on is not shown
  session.tmux("resize-window -t probe -x 80 -y 25");
  // A count of 0 after the resize shows that the x was dropped rather than kept for later.
  ASSERT_SHOWS(session, "Probe ready", "Keys read: 0");
  EXPECT_EQ(session.screen().find("needs a terminal"), std::string::npos);
  EXPECT_TRUE(session.screen().starts_with("╔══")) << "drawn at the top left";
  // 25 rows are enough but 70 columns are not, so one short dimension brings the message back,
  // even after the probe has been shown.
  session.tmux("resize-window -t probe -x 70 -y 25");
  ASSERT_SHOWS(session, "(now 70x25)");
}

TEST_F(TerminalEndToEnd, LargerTerminalDrawsAtTheTopLeft) {
  ProbeSession session(100, 30);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  // capture-pane leaves out trailing blanks, so the newline right after the corner shows that
  // nothing is drawn further right on that row.
  EXPECT_TRUE(session.screen().starts_with("╔══════════════════╗\n")) << session.screen();
}

TEST_F(TerminalEndToEnd, ExecChainContinuesWithoutRedrawing) {
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  session.keys("c");
  ASSERT_SHOWS(session, "Generation 2");
  const std::vector<std::string> shown = lines(session.screen());
  // The mark is looked for on the last row, index 24, so all 25 rows must have been captured.
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown[24], "MARK") << "a full redraw would have wiped the mark";
  EXPECT_EQ(shown[0], "╔══════════════════╗");
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "1 0");
  session.keys("Up");
  // The count is 1 after c and Up, so the key that started the new generation is not part of its
  // count.
  ASSERT_SHOWS(session, "Key: Extended 72", "Keys read: 1");
  session.keys("c");
  ASSERT_SHOWS(session, "Generation 3");
  session.keys("q");
  ASSERT_SHOWS(session, "AFTER", "EXIT 0");
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "0 1");
  // The first generation found the original settings but the third one ends the run, so they must
  // have survived both handovers.
  EXPECT_EQ(readFile(session.file("after")), readFile(session.file("before")));
}

// ------------------------------------------------------------ on a pty

// Just enough of a terminal to read the probe's screen back: cursor moves
// (addressed, along the row, carriage return and line feed), clearing,
// repeats and UTF-8 characters; every other sequence is skipped.
class ScreenModel {
 public:
  ScreenModel() { clear(); }

  // step returns the index of the first byte it has not used, so the loop advances by whole
  // characters and sequences rather than by bytes.
  void feed(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) at = step(bytes, at);
  }
  std::string row(int number) const {
    std::string text;
    for (const std::string& cell : cells_[number - 1]) text += cell;
    // On a blank row the search finds nothing and returns npos; adding 1 wraps to 0, which gives
    // an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

 private:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Leaves the cursor where it is, as the terminal's own clear sequence does.
  void clear() {
    for (auto& line : cells_) line.fill(" ");
  }
  std::size_t step(std::string_view bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b) return escape(bytes, at);
    if (byte == '\r') column_ = 1;
    if (byte == '\n') ++row_;  // raw output: no carriage return with it
    if (byte < 0x20) return at + 1;
    // UTF-8 continuation bytes have 10 as their top two bits. Taking them along puts a character
    // such as ╔, three bytes long, into a single cell.
    std::size_t end = at + 1;
    while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
    put(std::string(bytes.substr(at, end - at)));
    return end;
  }
  // A character outside the screen is dropped, but the column still advances and never wraps. That
  // fits a probe that turns automatic wrapping off. The character is remembered for a later repeat
  // sequence.
  void put(const std::string& character) {
    if (row_ >= 1 && row_ <= kRows && column_ >= 1 && column_ <= kColumns)
      cells_[row_ - 1][column_ - 1] = character;
    last_ = character;
    ++column_;
  }
  std::size_t escape(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') return at + 2;
    // Parameters run up to the first byte from 0x40 to 0x7E, which names the command.
    std::size_t end = at + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    if (end >= bytes.size()) return end;
    const std::string parameters(bytes.substr(at + 2, end - at - 2));
    if (bytes[end] == 'H') {
      // "\x1b[5;12H" moves to row 5, column 12; "\x1b[H" has no parameters and goes to row 1,
      // column 1.
      const auto semicolon = parameters.find(';');
      row_ =
          semicolon == std::string::npos || semicolon == 0 ? 1 : std::stoi(parameters.substr(0, semicolon));
      column_ = semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(semicolon + 1));
    } else if (bytes[end] == 'J' && parameters == "2") {
      clear();
    } else if (bytes[end] == 'C' || bytes[end] == 'D' || bytes[end] == 'b') {
      // A missing count means 1.
      const int count = parameters.empty() ? 1 : std::stoi(parameters);
      if (bytes[end] == 'C') column_ += count;
      if (bytes[end] == 'D') column_ -= count;
      // Repeats the last character: x followed by "\x1b[4b" fills five cells in all.
      if (bytes[end] == 'b')
        for (int i = 0; i < count; ++i) put(last_);
    }
    return end + 1;
  }

  // Each cell holds a string because one character may take several bytes.
  std::array<std::array<std::string, kColumns>, kRows> cells_;
  int row_ = 1;
  int column_ = 1;
  std::string last_ = " ";
};

// The probe on a pseudo-terminal of 80 x 25 with this test as the
// terminal: what the probe sends is kept, what the test sends is typed.
class PtyProbe {
 public:
  // A state hands the probe a terminal as a previous program would; raw
  // puts the pty in raw mode first, as such a program leaves it.
  explicit PtyProbe(const std::string& state = "", bool raw = false) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const std::string probe = probePath().string();
    // The child gets the pty as its controlling terminal and as its standard input, output and
    // error. The size is set at this point, so the probe finds 80 x 25 from its first query.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    // Only the child runs this block, so its changes to the environment do not reach the test
    // process or later probes.
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("NO_COLOR");
      ::unsetenv("QUIL_PROBE_GENERATION");
      if (state.empty())
        ::unsetenv("QUIL_PROBE_STATE");
      else
        ::setenv("QUIL_PROBE_STATE", state.c_str(), 1);
      // Done before the exec, so the probe cannot start ahead of the raw mode it is meant to find.
      if (raw) {
        termios settings{};
        ::tcgetattr(STDIN_FILENO, &settings);
        ::cfmakeraw(&settings);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
      }
      ::execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~PtyProbe() {
    // After exitStatus has collected the child its pid may belong to another process, so it must
    // not be signalled again. A probe still running is killed and collected here.
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  const std::string& output() const { return output_; }
  const ScreenModel& screen() const { return screen_; }

  // The result of the write is not checked; if bytes were lost, the wait that follows would time
  // out.
  void type(std::string_view bytes) const {
    [[maybe_unused]] const ssize_t written = ::write(master_, bytes.data(), bytes.size());
  }

  // Reads what the probe sends until the output from `from` on holds the
  // text, for at most kPatience.
  bool waitFor(std::string_view text, std::size_t from = 0) {
    // Passing the output's size from before an action as the start keeps earlier output from
    // satisfying the wait.
    return readUntil([&] { return output_.find(text, from) != std::string::npos; });
  }
  bool waitForRow(int row, const std::string& text) {
    return readUntil([&] { return screen_.row(row) == text; });
  }
  // The probe's exit status, once it ended.
  std::optional<int> exitStatus() {
    int status = 0;
    // Polls without blocking while readUntil goes on emptying the pty, since a probe with much
    // left to write could otherwise block and never end.
    if (!readUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) return std::nullopt;
    exited_ = true;
    readRemaining();
    // Follows the shell's convention, so a SIGSEGV (11) gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  // The condition is asked before the first read, so text that has already arrived succeeds at
  // once. It is asked again at least about every 20 ms, which also serves conditions that do not
  // depend on output, such as the exit.
  bool readUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) continue;
      char bytes[4096];
      const ssize_t got = ::read(master_, bytes, sizeof bytes);
      if (got <= 0) {
        // poll reports a closed pty at once instead of waiting, so without the pause this loop
        // would spin.
        std::this_thread::sleep_for(5ms);  // the probe is gone: only its status is left
        continue;
      }
      output_.append(bytes, static_cast<std::size_t>(got));
      // The same bytes go into the raw output and the screen model, so tests can check exact
      // sequences as well as what they draw.
      screen_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    }
    return true;
  }

  // What an ended probe sent last may still wait in the pty.
  void readRemaining() {
    char bytes[4096];
    // Call this only after the probe has ended: with nobody holding the other end, read returns
    // what is left and then fails, whereas a live probe could make it block.
    for (ssize_t got; (got = ::read(master_, bytes, sizeof bytes)) > 0;) {
      output_.append(bytes, static_cast<std::size_t>(got));
      screen_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string output_;
  ScreenModel screen_;
};

class TerminalOnAPty : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(probePath())) << probePath();
    ASSERT_TRUE(probe.started());
    // Every test answers these queries itself. A terminal without the kitty protocol ignores the
    // first but answers the second, so an answer to the second alone tells the probe to do without
    // it.
    ASSERT_TRUE(probe.waitFor("\x1b[?u\x1b[c")) << "the kitty query, then the device attributes";
  }
  // Built with the fixture, so the probe is already running when SetUp begins.
  PtyProbe probe;
};

const std::string kCsi = "\x1b[";

TEST_F(TerminalOnAPty, TakesOverInRawModeOnTheAlternateScreen) {
  for (const char* setUp : {"\x1b[?1049h", "\x1b[?7l", "\x1b[?25l"})
    EXPECT_NE(probe.output().find(setUp), std::string::npos) << testing::PrintToString(setUp);
  probe.type(kCsi + "?62;22c");
  ASSERT_TRUE(probe.waitForRow(20, "Probe ready"));
  EXPECT_EQ(probe.screen().row(1), "╔══════════════════╗");
  termios settings{};
  ASSERT_EQ(::tcgetattr(probe.master(), &settings), 0);
  // Without ISIG and IXON, Ctrl+C and Ctrl+S reach the program as keys instead of interrupting it
  // or halting output; without ICRNL, Enter stays a carriage return.
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(settings.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
}

TEST_F(TerminalOnAPty, WithoutTheProtocolNothingIsPushedOrPopped) {
  probe.type(kCsi + "?62;22c");
  ASSERT_TRUE(probe.waitForRow(20, "Probe ready"));
  // The plain sequence for Up. It says nothing of a held Alt, which the probe then reports as not
  // held.
  probe.type(kCsi + "A");
  ASSERT_TRUE(probe.waitForRow(10, "Key: Extended 72"));
  EXPECT_EQ(probe.screen().row(12), "Alt held: no");
  const std::size_t beforeExit = probe.output().size();
  probe.type("q");
  EXPECT_EQ(probe.exitStatus(), 0);
  const std::string restore = probe.output().substr(beforeExit);
  // The terminal description may add more after leaving the alternate screen.
  EXPECT_TRUE(restore.starts_with("\x1b[?25h\x1b[0 q\x1b[0m\x1b[?7h\x1b[?1049l"))
      << testing::PrintToString(restore);
  // Enabling the kitty flags starts with this prefix, so it must not appear anywhere in the
  // output, including the start.
  EXPECT_EQ(probe.output().find("\x1b[>"), std::string::npos);
}

TEST_F(TerminalOnAPty, KittyProtocolTellsWhetherAltIsHeld) {
  // The flags reply comes ahead of the device attributes, which tells the probe that the protocol
  // is there. 31 is the sum of all five flags: 1, 2, 4, 8 and 16.
  probe.type(kCsi + "?0u" + kCsi + "?62;22c");
  ASSERT_TRUE(probe.waitFor("\x1b[>31u")) << "flags for modifier keys and releases";
  // 57443 is the left Alt key and 120 is x. The modifier field is 1 plus the held modifiers, and
  // Alt is 2, hence 3.
  probe.type(kCsi + "57443;3u" + kCsi + "120;3u");  // left Alt down, then Alt+x
  ASSERT_TRUE(probe.waitForRow(10, "Key: Extended 45"));
  EXPECT_EQ(probe.screen().row(12), "Alt held: yes");
  // The 3 after the colon marks a release. Four presses and releases of x and Alt plus the z make
  // only two keys read.
  probe.type(kCsi + "120;3:3u" + kCsi + "57443;1:3u" + kCsi + "122u");  // releases, then z
  ASSERT_TRUE(probe.waitForRow(10, "Key: Character 122"));
  EXPECT_EQ(probe.screen().row(11), "Keys read: 2") << "releases and modifier keys are no keys";
  EXPECT_EQ(probe.screen().row(12), "Alt held: no");
  const std::size_t beforeExit = probe.output().size();
  probe.type(kCsi + "113u");  // q
  EXPECT_EQ(probe.exitStatus(), 0);
  // The flags are popped before the cursor is shown again and the alternate screen left.
  EXPECT_TRUE(probe.output().substr(beforeExit).starts_with("\x1b[<u\x1b[?25h"));
}

TEST_F(TerminalOnAPty, ACrashPopsTheKittyFlagsToo) {
  // The terminal reports a flag already set; the probe still pushes its own set, so the pop can
  // bring the earlier one back.
  probe.type(kCsi + "?1u" + kCsi + "?62c");
  ASSERT_TRUE(probe.waitFor("\x1b[>31u"));
  const std::size_t beforeCrash = probe.output().size();
  probe.type(kCsi + "115u");  // s: SIGSEGV
  // The probe restores the terminal and still dies of the signal, so its parent sees the crash.
  EXPECT_EQ(probe.exitStatus(), 128 + SIGSEGV);
  EXPECT_TRUE(probe.output().substr(beforeCrash).starts_with("\x1b[<u\x1b[?25h"))
      << testing::PrintToString(probe.output().substr(beforeCrash));
}

// Settings that cannot be read count as not raw.
bool isRaw(int fd) {
  termios settings{};
  return ::tcgetattr(fd, &settings) == 0 && (settings.c_lflag & (ICANON | ECHO)) == 0;
}

// Stopped and continued behind its back, the program finds the terminal in
// the shell's settings; it takes raw mode back and draws its screen again.
// (The probe leads a session of its own, where a SIGTSTP stop is dropped;
// the suspend itself is tested with the signal state.)
TEST_F(TerminalOnAPty, AfterAStopAndAContinueRawModeAndTheScreenComeBack) {
  probe.type(kCsi + "?62;22c");
  ASSERT_TRUE(probe.waitForRow(20, "Probe ready"));
  // SIGSTOP cannot be caught, so the probe has no chance to restore the terminal before it stops.
  ASSERT_EQ(::kill(probe.pid(), SIGSTOP), 0);
  int status = 0;
  // WUNTRACED makes waitpid report a stop. The child is not collected by this, so exitStatus can
  // still wait for its end.
  ASSERT_EQ(::waitpid(probe.pid(), &status, WUNTRACED), probe.pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  termios cooked{};
  ::tcgetattr(probe.master(), &cooked);
  cooked.c_lflag |= ICANON | ECHO;
  ::tcsetattr(probe.master(), TCSANOW, &cooked);  // what the shell does
  // The same sequences were sent at the start, so only output from here on counts.
  const std::size_t beforeContinue = probe.output().size();
  ASSERT_EQ(::kill(probe.pid(), SIGCONT), 0);
  EXPECT_TRUE(probe.waitFor("\x1b[?1049h", beforeContinue)) << "the alternate screen again";
  EXPECT_TRUE(probe.waitFor("Probe ready", beforeContinue)) << "the screen drawn again";
  // A single look without a wait: it relies on raw mode being back by the time the screen has been
  // drawn.
  EXPECT_TRUE(isRaw(probe.master()));
  probe.type("q");
  EXPECT_EQ(probe.exitStatus(), 0);
}

TEST(TerminalHandedOverOnAPty, ADamagedStateStartsAfreshAndEndsInCookedMode) {
  ASSERT_TRUE(fs::exists(probePath())) << probePath();
  // The pty is already raw when the probe starts, so putting back the settings it found would not
  // be enough to pass the checks at the end.
  PtyProbe probe("quil-tty/1 termios=damaged", true);
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.waitFor("\x1b[?u\x1b[c")) << "a fresh start asks again";
  probe.type(kCsi + "?62c");
  ASSERT_TRUE(probe.waitForRow(20, "Probe ready"));
  probe.type("q");
  EXPECT_EQ(probe.exitStatus(), 0);
  termios settings{};
  // The test's end of the pty stays open after the probe has gone, so the settings it left can
  // still be read.
  ASSERT_EQ(::tcgetattr(probe.master(), &settings), 0);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), tcflag_t{ICANON | ECHO | ISIG})
      << "the raw mode the damaged state left must not outlive the system";
  EXPECT_EQ(settings.c_oflag & OPOST, tcflag_t{OPOST});
}

}  // namespace
