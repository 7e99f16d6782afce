// The real terminal end to end: terminal_probe runs in a detached tmux
// session, the test types at it with send-keys and reads the screen back
// with capture-pane.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Run {
  int status;
  std::string output;
};

Run run(const std::string& command) {
  Run result{-1, {}};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, got);
  result.status = ::pclose(pipe);
  return result;
}

bool tmuxInstalled() { return run("tmux -V").status == 0; }

fs::path probePath() {
#ifdef QUIL_TERMINAL_PROBE
  return QUIL_TERMINAL_PROBE;
#else
  return fs::read_symlink("/proc/self/exe").parent_path() / "terminal_probe";
#endif
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  ProbeSession(int columns, int rows, const std::string& environment = "") {
    char pattern[] = "/tmp/quil-terminal-e2e-XXXXXX";
    directory_ = ::mkdtemp(pattern) != nullptr ? fs::path(pattern) : fs::temp_directory_path();
    static int sessions = 0;
    socket_ = "quil-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
    std::ofstream(directory_ / "tmux.conf") << "set -g remain-on-exit on\n"
                                               "set -g status off\n"
                                               "set -g default-terminal screen\n";
    const std::string script =
        "echo BEFORE; stty -g > " + quoted(file("before")) + "; env -u NO_COLOR -u QUIL_PROBE_STATE " +
        environment + " " + quoted(probePath().string()) + "; echo \"EXIT $?\"; stty -g > " +
        quoted(file("after")) + "; echo AFTER; read line";
    started_ = tmux("-f " + quoted(file("tmux.conf")) + " new-session -d -s probe -x " +
                    std::to_string(columns) + " -y " + std::to_string(rows) + " " +
                    quoted("sh -c " + quoted(script)))
                   .status == 0;
  }
  ~ProbeSession() {
    tmux("kill-server");
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  bool started() const { return started_; }

  Run tmux(const std::string& arguments) const { return run("tmux -L " + socket_ + " " + arguments); }
  std::string screen() const { return tmux("capture-pane -p -t probe").output; }
  std::string screenWithColours() const { return tmux("capture-pane -p -e -t probe").output; }
  std::string show(const std::string& format) const {
    std::string out = tmux("display-message -p -t probe " + quoted(format)).output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  void keys(const std::string& names) const { tmux("send-keys -t probe " + names); }
  void literally(const std::string& text) const { tmux("send-keys -l -t probe " + quoted(text)); }
  std::string file(const std::string& name) const { return (directory_ / name).string(); }

  // Polls the screen until it shows every text, for at most kPatience.
  bool waitFor(const std::vector<std::string>& texts) const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
      const std::string shown = screen();
      bool all = true;
      for (const std::string& text : texts) all = all && shown.find(text) != std::string::npos;
      if (all) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(20ms);
    }
  }

 private:
  fs::path directory_;
  std::string socket_;
  bool started_ = false;
};

class TerminalEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::exists(probePath())) << probePath();
  }
};

#define ASSERT_SHOWS(session, ...) \
  ASSERT_TRUE((session).waitFor({__VA_ARGS__})) << (session).screen()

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
  EXPECT_NE(coloured[0].find("\x1b[1m\x1b[7m╔"), std::string::npos) << coloured[0];
  for (const std::string& line : coloured)
    for (const char* colour : {"\x1b[3", "\x1b[4", "\x1b[9"})
      EXPECT_EQ(line.find(colour), std::string::npos) << line;
}

TEST_F(TerminalEndToEnd, DecodesKeys) {
  struct Case {
    std::string tmuxKeys;  // key names, or text typed literally
    bool literal;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Up", false, "Extended 72"},        {"F1", false, "Extended 59"},
      {"S-F1", false, "Extended 84"},      {"C-Left", false, "Extended 115"},
      {"NPage", false, "Extended 81"},     {"M-x", false, "Extended 45"},
      {"Escape", false, "Character 27"},   {"Enter", false, "Character 13"},
      {"BSpace", false, "Character 8"},    {"C-s", false, "Character 19"},
      {"C-c", false, "Character 3"},       {"é", true, "Character 130"},
      {"€", true, "Refused 0"},            {"z", true, "Character 122"},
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
    EXPECT_TRUE(session.waitFor({"Key: " + c.shown + "\n", "Keys read: " + std::to_string(count) + "\n"}))
        << session.screen();
  }
}

TEST_F(TerminalEndToEnd, ProgressWhileWorkingEndsWithTheLastValue) {
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  session.keys("n");
  ASSERT_SHOWS(session, "Count: 45000", "Keys read: 1");
}

struct Ending {
  const char* key;
  const char* status;
};

class TerminalRestored : public TerminalEndToEnd, public testing::WithParamInterface<Ending> {};

TEST_P(TerminalRestored, AfterTheProbeEnds) {
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "1 0");
  session.keys(GetParam().key);
  ASSERT_SHOWS(session, "AFTER");
  const std::string shown = session.screen();
  EXPECT_TRUE(shown.starts_with("BEFORE\n")) << "the main screen is back:\n" << shown;
  EXPECT_NE(shown.find(std::string("EXIT ") + GetParam().status + "\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Probe ready"), std::string::npos);
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::string before = readFile(session.file("before"));
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(readFile(session.file("after")), before) << "the terminal settings are the original ones";
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalRestored,
                         testing::Values(Ending{"q", "0"}, Ending{"a", "134"}, Ending{"s", "139"},
                                         Ending{"t", "143"}),
                         [](const auto& info) { return std::string("key_") + info.param.key; });

TEST_F(TerminalEndToEnd, SmallTerminalShowsWhyUntilEnlarged) {
  ProbeSession session(60, 20);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "at least 80 columns", "(now 60x20)");
  EXPECT_EQ(session.screen().find("Probe ready"), std::string::npos);
  session.keys("x");  // swallowed: the screen it would act on is not shown
  session.tmux("resize-window -t probe -x 80 -y 25");
  ASSERT_SHOWS(session, "Probe ready", "Keys read: 0");
  EXPECT_EQ(session.screen().find("at least 80"), std::string::npos);
  EXPECT_TRUE(session.screen().starts_with("╔══")) << "drawn at the top left";
  session.tmux("resize-window -t probe -x 70 -y 25");
  ASSERT_SHOWS(session, "(now 70x25)");
}

TEST_F(TerminalEndToEnd, LargerTerminalDrawsAtTheTopLeft) {
  ProbeSession session(100, 30);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  EXPECT_TRUE(session.screen().starts_with("╔══════════════════╗\n")) << session.screen();
}

TEST_F(TerminalEndToEnd, ExecChainContinuesWithoutRedrawing) {
  ProbeSession session(80, 25);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Probe ready");
  session.keys("c");
  ASSERT_SHOWS(session, "Generation 2");
  const std::vector<std::string> shown = lines(session.screen());
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown[24], "MARK") << "a full redraw would have wiped the mark";
  EXPECT_EQ(shown[0], "╔══════════════════╗");
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "1 0");
  session.keys("Up");
  ASSERT_SHOWS(session, "Key: Extended 72", "Keys read: 1");
  session.keys("c");
  ASSERT_SHOWS(session, "Generation 3");
  session.keys("q");
  ASSERT_SHOWS(session, "AFTER", "EXIT 0");
  EXPECT_EQ(session.show("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(readFile(session.file("after")), readFile(session.file("before")));
}

}  // namespace
