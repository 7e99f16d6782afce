// The launcher in a made-up installed layout: PREFIX/bin/quil, the programs
// in PREFIX/libexec/quil/ (the install's own place for them), the demo data
// in PREFIX/share/quil/demo/.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

// Stands in for the main program: notes the folder it was started in.
constexpr const char* kFakeMainProgram = "#!/bin/sh\npwd > \"$QUIL_TEST_REPORT\"\n";

// Each test gets a fresh fixture, and with it a scratch folder of its own holding the installed
// layout, a home folder and the report of the fake main program. Tests that need a main program
// put it in themselves.
class Launcher : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix() / "bin");
    fs::create_directories(programs());
    fs::create_directories(prefix() / "share/quil/demo");
    // A copy, so that the launcher really lies inside the made-up prefix and has to find the
    // programs and demo data from there.
    fs::copy_file(QUIL_LAUNCHER, launcher());
    for (const char* file : {"CLIENTS.DAT", "THANKS.LTR"})
      fs::copy_file(fs::path(QUIL_DEMO) / file, prefix() / "share/quil/demo" / file);
    // The home folder starts out empty, so the default data folder below it is one the launcher
    // has to make.
    fs::create_directories(home());
  }

  // Left out of SetUp so that a test can also see what happens with no programs installed. The
  // path is joined from string literals when compiled, so QUIL_INSTALLED_PROGRAMS has to be a
  // literal, relative to the prefix.
  void installFakeMainProgram() {
    scratch.put("prefix/" QUIL_INSTALLED_PROGRAMS "/QUIL11", kFakeMainProgram);
    fs::permissions(programs() / "QUIL11", fs::perms::owner_all);
  }

  fs::path prefix() const { return scratch.path() / "prefix"; }
  fs::path programs() const { return prefix() / QUIL_INSTALLED_PROGRAMS; }
  fs::path launcher() const { return prefix() / "bin/quil"; }
  fs::path home() const { return scratch.path() / "home"; }
  fs::path report() const { return scratch.path() / "report"; }

  struct Outcome {
    int status;
    std::string output;
  };
  // Runs the launcher from the scratch folder with only the environment
  // given, so that the tester's own QUIL_HOME cannot leak in.
  Outcome launch(const std::string& environment, const std::string& arguments) const {
    // The environment and the arguments go into the shell line unquoted. So "one two" becomes two
    // arguments, two variables can be set in one string, and a redirection such as 2>/dev/null
    // works as an argument. Paths that come from the fixture are quoted.
    int status = -1;
    const std::string output =
        runCommand("cd " + shellQuoted(scratch.path().string()) +
                       " && env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(home().string()) +
                       " QUIL_TEST_REPORT=" + shellQuoted(report().string()) + " " + environment + " " +
                       shellQuoted(launcher().string()) + " " + arguments + " </dev/null",
                   &status);
    // Only a normal exit has a status to report; an end by a signal gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }
  // The report outlasts the launch that wrote it, so a test that launches more than once must
  // remove it in between for this to speak of the latest launch.
  bool mainProgramRan() const { return fs::exists(report()); }
  // The folder the main program was started in, as the fake one wrote it.
  fs::path startedIn() const {
    std::string text = scratch.get("report");
    // pwd ends its line with a newline, which would otherwise become part of the path and make
    // every comparison fail.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  ScratchFolder scratch{"launcher"};
};

struct AnswerCase {
  std::string arguments;
  int status;
  // The beginning of the output, not all of it.
  std::string output;
};

TEST_F(Launcher, AnswersOptionsAndRefusesBadCommandLinesWithoutStartingTheProgram) {
  // With a program there to be started, a missing report shows that the launcher itself stopped,
  // not that it found nothing to run.
  installFakeMainProgram();
  const std::vector<AnswerCase> cases = {
      {"--help", 0, "Usage: quil [FOLDER]\n"},
      {"-h", 0, "Usage: quil [FOLDER]\n"},
      {"--version", 0, "quil " QUIL_VERSION "\n"},
      {"-V", 0, "quil " QUIL_VERSION "\n"},
      {"--colour", 2, "quil: unknown option '--colour'\n"},
      {"one two", 2, "quil: only one FOLDER can be given\n"},
  };
  for (const AnswerCase& each : cases) {
    SCOPED_TRACE(each.arguments);
    const Outcome outcome = launch("", each.arguments);
    EXPECT_EQ(outcome.status, each.status);
    // Only as much of the output as the case gives is compared, since the help may go on after its
    // usage line. Output shorter than that simply compares unequal.
    EXPECT_EQ(outcome.output.substr(0, each.output.size()), each.output) << outcome.output;
    EXPECT_FALSE(mainProgramRan());
  }
}

// Standard error is thrown away by the redirection in the arguments, so whatever is still found
// was written to standard output.
TEST_F(Launcher, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const Outcome outcome = launch("", std::string(option) + " 2>/dev/null");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find("quil"), std::string::npos);
  }
}

struct FolderCase {
  std::string name;
  std::string environment;  // relative paths are taken from the scratch folder
  std::string arguments;
  std::string expectedFolder;
};

TEST_F(Launcher, StartsTheMainProgramInANewFolderGivenTheDemoData) {
  installFakeMainProgram();
  // The cases step up in precedence: the home folder, then XDG_DATA_HOME with "quil" added to it,
  // then QUIL_HOME taken as it is, then the argument. With QUIL_HOME=office and XDG_DATA_HOME=data
  // both set, the folder is "office", not "data/quil".
  const std::vector<FolderCase> cases = {
      {"default", "", "", "home/.local/share/quil"},
      {"XDG_DATA_HOME", "XDG_DATA_HOME=data", "", "data/quil"},
      {"QUIL_HOME", "QUIL_HOME=office XDG_DATA_HOME=data", "", "office"},
      {"folder argument over QUIL_HOME", "QUIL_HOME=office", "letters", "letters"},
      {"nested new folder", "", "a/b/c", "a/b/c"},
      {"name like an option after --", "", "-- -odd", "-odd"},
  };
  for (const FolderCase& each : cases) {
    SCOPED_TRACE(each.name);
    const Outcome outcome = launch(each.environment, each.arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // Resolving the path throws if the folder was not made, and removes symbolic links that the
    // temporary folder's own path may contain.
    const fs::path folder = fs::canonical(scratch.path() / each.expectedFolder);
    EXPECT_EQ(startedIn(), folder);
    EXPECT_EQ(scratch.get(each.expectedFolder + "/CLIENTS.DAT"),
              scratch.get("prefix/share/quil/demo/CLIENTS.DAT"));
    EXPECT_TRUE(fs::exists(folder / "THANKS.LTR"));
    // Without this, a later case in which the program never started would still find a report to
    // read.
    fs::remove(report());
  }
}

// The records must keep their contents, and the letter that was not there must not appear: an
// existing folder gets none of the demo data, not even the files it lacks.
TEST_F(Launcher, LeavesAnExistingFolderAsItIs) {
  installFakeMainProgram();
  fs::create_directories(scratch.path() / "mine");
  scratch.put("mine/CLIENTS.DAT", "the user's own records");
  const Outcome outcome = launch("", "mine");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_EQ(startedIn(), fs::canonical(scratch.path() / "mine"));
  EXPECT_EQ(scratch.get("mine/CLIENTS.DAT"), "the user's own records");
  EXPECT_FALSE(fs::exists(scratch.path() / "mine/THANKS.LTR"));
}

TEST_F(Launcher, FindsItsProgramsThroughASymbolicLink) {
  installFakeMainProgram();
  fs::create_directories(scratch.path() / "elsewhere");
  // The programs lie only under the prefix, so a launcher that searched from the link's own folder
  // would not find them; it has to follow the link to the real file first.
  fs::create_symlink(launcher(), scratch.path() / "elsewhere/quil");
  int status = -1;
  const std::string output =
      runCommand("env -i PATH=/usr/bin:/bin QUIL_TEST_REPORT=" + shellQuoted(report().string()) + " " +
                     shellQuoted((scratch.path() / "elsewhere/quil").string()) + " " +
                     shellQuoted((scratch.path() / "office").string()) + " </dev/null",
                 &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(startedIn(), fs::canonical(scratch.path() / "office"));
}

struct RefusalCase {
  std::string name;
  std::string arguments;
  std::string message;
};

// No main program is installed here. The first case still expects the complaint about the folder,
// so that one has to be reported even when the programs are missing too.
TEST_F(Launcher, RefusesWhatItCannotStart) {
  scratch.put("a-file", "");
  const std::vector<RefusalCase> cases = {
      {"a file for a folder", "a-file", "quil: a-file is not a folder\n"},
      {"no programs installed", "office", "the programs are missing from"},
  };
  for (const RefusalCase& each : cases) {
    SCOPED_TRACE(each.name);
    const Outcome outcome = launch("", each.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find(each.message), std::string::npos) << outcome.output;
    EXPECT_FALSE(mainProgramRan());
  }
}

TEST_F(Launcher, TheRealProgramsReachTheFilePromptWithTheDemoFileListed) {
  if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  // These take the place of the fake program, so no report is written; the test judges by what the
  // terminal shows.
  for (const char* program : {"QUIL11", "QUIL9", "QUIL4", "QUIL5", "QUIL8", "QUIL10", "QUIL15"})
    fs::copy_file(fs::path(QUIL_PROGRAMS) / program, programs() / program);
  // This folder does not exist yet, so the launcher has to make it and put the demo data in before
  // the file list can show CLIENTS.
  const fs::path folder = scratch.path() / "office";
  TmuxSession session(launcher(), scratch.path(),
                      "HOME=" + shellQuoted(home().string()) + " QUIL_HOME=" + shellQuoted(folder.string()));
  ASSERT_TRUE(session.started());
  // The list pads names to eight characters, so the seven letters of CLIENTS are followed by one
  // blank before the extension, while the line about the file in use shows the name unpadded.
  ASSERT_SHOWS(session, "CLIENTS .DAT", "Which Data File would you like to use today");
  session.type("CLIENTS");
  session.press("Enter");
  ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
  session.press("E");
  ASSERT_SHOWS(session, "Would you like to CHANGE the File Name?");
  session.press("N");
  ASSERT_SHOWS(session, "PROGRAM ENDED 0");
  EXPECT_TRUE(fs::exists(folder / "CLIENTS.DAT"));
}

// A new user imports a phone's contacts from the home folder, then starts
// the organizer: the address file is in the file list of its first screen.
TEST_F(Launcher, ContactsImportedFromTheHomeFolderAreInTheFileList) {
  if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  for (const char* program : {"QUIL11", "QUIL9", "QUIL4", "QUIL5", "QUIL8", "QUIL10", "QUIL15"})
    fs::copy_file(fs::path(QUIL_PROGRAMS) / program, programs() / program);
  // A single card, which is why the import is expected to report exactly one record.
  scratch.put("home/phone.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n");
  int status = -1;
  const std::string output =
      runCommand("cd " + shellQuoted(home().string()) +
                     " && env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(home().string()) + " " +
                     shellQuoted(QUIL_PROGRAMS "/quil-data") + " import phone.vcf SMITH </dev/null",
                 &status);
  ASSERT_EQ(status, 0) << output;
  const fs::path folder = home() / ".local/share/quil";
  EXPECT_NE(output.find("Added 1 record to SMITH.DAT in " + folder.string()), std::string::npos) << output;

  // The import has already made the data folder, so the launcher meets an existing one here and
  // has to start in it with SMITH.DAT in place.
  TmuxSession session(launcher(), home(), "HOME=" + shellQuoted(home().string()));
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "SMITH   .DAT", "Which Data File would you like to use today");
  session.type("SMITH");
  session.press("Enter");
  ASSERT_SHOWS(session, "FILE IN USE: SMITH.DAT");
}

}  // namespace
}  // namespace quil::system_test
