/*
 * Checks how the data folder is chosen: the one given, else the working folder when it holds an
 * address file, else the launcher's, worked out from the settings. The fixture builds a small tree
 * in a scratch folder, and the tests only ask about it.
 */
#include "data/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/harness/scratch_folder.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;

class DataFolders : public ::testing::Test {
 protected:
  DataFolders() {
    fs::create_directories(scratch_ / "empty");
    fs::create_directories(scratch_ / "records");
    // Holding just the end mark under a lower-case name, this still counts as an address file.
    std::ofstream(scratch_ / "records" / "smith.dat") << "\x1A";
    // A folder named like an address file, lying in the scratch folder itself.
    fs::create_directories(scratch_ / "folder.dat");
  }
  const test::ScratchFolder folder_{"folder-test"};
  const fs::path scratch_ = folder_.path();
};

TEST_F(DataFolders, TheOneGivenTheOneWithRecordsOrTheLaunchers) {
  struct Case {
    const char* name;
    std::optional<std::string> given;
    const char* workingFolder;
    FolderSettings settings;
    const char* folder;  // from the scratch folder
    bool launchers;
  };
  const FolderSettings all{"office", "data", "/home/ann"};
  const Case cases[] = {
      {"given", "../records", "empty", all, "records", false},
      {"given, relative to where the command is", "../empty", "records", all, "empty", false},
      {"an address file here", std::nullopt, "records", all, "records", false},
      {"none here: QUIL_HOME", std::nullopt, "empty", all, "empty/office", true},
      {"a folder named like a file is no address file", std::nullopt, "", all, "office", true},
      {"XDG_DATA_HOME", std::nullopt, "empty", {"", "/xdg", "/home/ann"}, "/xdg/quil", true},
      {"HOME", std::nullopt, "empty", {"", "", "/home/ann"}, "/home/ann/.local/share/quil", true},
  };
  for (const Case& c : cases) {
    const DataFolder folder = dataFolder(c.given, scratch_ / c.workingFolder, c.settings);
    // Joining an absolute path replaces the left side, so "/xdg/quil" is compared as it stands,
    // while "empty/office" is taken from the scratch folder.
    EXPECT_EQ(folder.path, (scratch_ / c.folder).lexically_normal()) << c.name;
    EXPECT_EQ(folder.launchers, c.launchers) << c.name;
  }
}

TEST_F(DataFolders, WhatCannotBeTold) {
  // Neither a missing folder nor a path that names a file will do.
  EXPECT_THROW(dataFolder(std::string("missing"), scratch_, {}), FolderError);
  EXPECT_THROW(dataFolder(std::string("records/smith.dat"), scratch_, {}), FolderError);
  EXPECT_THROW(dataFolder(std::string(""), scratch_, {}), FolderError);
  EXPECT_THROW(dataFolder(std::nullopt, scratch_ / "empty", {}), FolderError) << "no HOME";
}

}  // namespace
}  // namespace quil::data
