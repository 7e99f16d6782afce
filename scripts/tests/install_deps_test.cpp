// scripts/install-deps against stand-ins for dpkg-query, apt-get, sudo and
// id, so that every road through it can be taken without installing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

// Each stand-in notes its call in $LOG. dpkg-query reports a package as
// installed unless $MISSING names it.
constexpr const char* kDpkgQuery =
    "#!/bin/sh\n"
    "for package; do :; done\n"
    "case \" $MISSING \" in *\" $package \"*) printf not-installed ;; *) printf installed ;; esac\n";
// Notes its arguments as one line, joined by single blanks, and installs nothing. It succeeds
// whenever the log can be written, so the script goes on from the update to the install.
constexpr const char* kAptGet = "#!/bin/sh\necho \"apt-get $*\" >> \"$LOG\"\n";
constexpr const char* kSudo = "#!/bin/sh\necho sudo >> \"$LOG\"\nexec \"$@\"\n";
constexpr const char* kId = "#!/bin/sh\necho \"$FAKE_UID\"\n";

// What the script finds around it. The defaults describe root with every tool at hand, so a case
// names only what differs, as in {.root = false}.
struct Machine {
  bool root = true;
  bool sudo = true;
  bool apt = true;
};

class InstallDeps : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(bin()); }

  void provide(const std::string& name, const std::string& script) {
    scratch.put("bin/" + name, script);
    fs::permissions(bin() / name, fs::perms::owner_all);
  }
  void setUpMachine(const Machine& machine) {
    // PATH will hold nothing but bin(), so env is the one real program the script can find by
    // name. Making the link throws if it is already there, so bin() must be empty for each new
    // machine.
    fs::create_symlink("/usr/bin/env", bin() / "env");
    provide("id", kId);
    if (machine.apt) {
      provide("dpkg-query", kDpkgQuery);
      provide("apt-get", kAptGet);
    }
    if (machine.sudo) provide("sudo", kSudo);
  }

  struct Outcome {
    int status;
    std::string output;
    std::string calls;
  };
  // The missing packages are quoted, as they are several names in one variable. The arguments are
  // not, so an empty string gives the script no argument at all rather than an empty one.
  Outcome run(const Machine& machine, const std::string& missing, const std::string& arguments) {
    setUpMachine(machine);
    int status = -1;
    // The environment is emptied first, which keeps the tester's own PATH and variables out. The
    // shell is named by its full path because the new PATH does not lead to it.
    const std::string output =
        runCommand("env -i PATH=" + shellQuoted(bin().string()) +
                       " LOG=" + shellQuoted((scratch.path() / "log").string()) +
                       " MISSING=" + shellQuoted(missing) + " FAKE_UID=" + (machine.root ? "0" : "1000") +
                       " /bin/sh " + shellQuoted(QUIL_INSTALL_DEPS) + " " + arguments + " </dev/null",
                   &status);
    // A script ended by a signal has no exit status; it counts as -1, which no case expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, scratch.get("log")};
  }

  fs::path bin() const { return scratch.path() / "bin"; }
  ScratchFolder scratch{"install-deps"};
};

struct Case {
  std::string name;
  Machine machine;
  std::string missing;
  std::string arguments;
  int status;
  std::string said;   // part of what the script prints
  std::string calls;  // every call of the stand-ins, in order
};

constexpr const char* kApt = "apt-get -o DPkg::Lock::Timeout=300";

// The packages are expected in the script's order, not in that of the missing list: "tmux scdoc"
// is missing, yet "scdoc tmux" is installed.
TEST_F(InstallDeps, InstallsOnlyWhatIsMissingAndSaysHow) {
  const std::string update = std::string(kApt) + " -q update\n";
  const std::string install = std::string(kApt) + " -q install -y --no-install-recommends";
  const std::vector<Case> cases = {
      {"all there", {}, "", "", 0, "all needed packages are installed", ""},
      {"root installs itself",
       {},
       "tmux scdoc",
       "test",
       0,
       "installing scdoc tmux",
       update + install + " scdoc tmux\n"},
      {"another user goes through sudo",
       {.root = false},
       "man-db",
       "",
       0,
       "not running as root, so installing through sudo: man-db",
       "sudo\n" + update + "sudo\n" + install + " man-db\n"},
      {"another user without sudo",
       {.root = false, .sudo = false},
       "g++",
       "build",
       1,
       "these packages are missing: g++",
       ""},
      {"a test package is not wanted for a build",
       {},
       "tmux libgtest-dev",
       "build",
       0,
       "all needed packages are installed",
       ""},
      {"packaging does without the test packages",
       {},
       "tmux dpkg-dev",
       "package",
       0,
       "installing dpkg-dev",
       update + install + " dpkg-dev\n"},
      {"the benchmarks want what they measure against, not the test packages",
       {},
       "tmux abook",
       "bench",
       0,
       "installing abook",
       update + install + " abook\n"},
      {"everything by default",
       {},
       "tmux dpkg-dev",
       "",
       0,
       "installing tmux dpkg-dev",
       update + install + " tmux dpkg-dev\n"},
      {"no apt-get", {.apt = false}, "g++", "", 0, "no apt-get here", ""},
      {"an unknown purpose", {}, "g++", "everything", 2, "usage: scripts/install-deps", ""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    fs::remove_all(bin());
    fs::create_directories(bin());
    fs::remove(scratch.path() / "log");
    const Outcome outcome = run(each.machine, each.missing, each.arguments);
    EXPECT_EQ(outcome.status, each.status) << outcome.output;
    EXPECT_NE(outcome.output.find(each.said), std::string::npos) << outcome.output;
    // The whole log is compared, so a call too many fails as surely as one too few, and an empty
    // string means that nothing was updated or installed.
    EXPECT_EQ(outcome.calls, each.calls);
  }
}

}  // namespace
}  // namespace quil::system_test
