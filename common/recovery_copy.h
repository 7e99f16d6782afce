#pragma once
// The recovery copy: records typed or changed but not yet filed live only in
// the record table, which dies with the terminal, a crash or a tool that
// never chains back. So whenever the table differs from its address file as
// it was last loaded or filed, it is written to a hidden file of the folder
// (atomically, readable by the user alone), before every wait for a key and
// at every chain; a table that matches its file again, filing or a clean end
// remove it. At start the main program offers what it holds.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/devices.h"
#include "common/files.h"
#include "common/shared_block.h"
#include "common/system_files.h"

namespace quil {

// What a recovery copy holds.
struct RecoveredRecords {
  std::string fileName;  // the address file in use, with ".DAT"
  std::string written;   // the date and time it was written, "MM-DD-YYYY HH:MM:SS"
  float recordCount = 0;
  std::unique_ptr<RecordTable> table = std::make_unique<RecordTable>();

  int liveRecords() const;
};

// The copy's bytes, and the copy read back from them; nothing for bytes
// that are not a whole copy.
std::string encodeRecoveryCopy(const SharedBlock& block, const std::string& written);
std::optional<RecoveredRecords> decodeRecoveryCopy(std::string_view bytes);

// The records in use as they stood at one moment: the file name, the count
// and the positions it counts.
struct RecordsInUse {
  std::string fileName;
  float recordCount = 0;
  std::vector<Record> records;

  static RecordsInUse of(const SharedBlock& block);
  bool matches(const SharedBlock& block) const;
  bool operator==(const RecordsInUse&) const = default;
};

// What the copy knows of the records in memory, carried across a chain so
// that the next program keeps the copy on the same terms.
struct RecoveryState {
  // The records as their address file holds them: just loaded, made or
  // filed. Nothing when the table holds what no file does (recovered).
  std::optional<RecordsInUse> inTheirFile;
  // The copy on disk holds the table as it stands.
  bool copyCurrent = false;
  // A copy that could not be written was told to the user, and has not been
  // written since.
  bool troubleTold = false;
  bool operator==(const RecoveryState&) const = default;
};

// A copy kept in a hidden file of the folder, readable by the user alone
// and written whole or not at all (a kill on the way leaves the last one as
// it was). For the copies a program keeps of work not yet on disk.
class KeptCopy {
 public:
  KeptCopy(FileSystem& files, std::string fileName) : files_(files), fileName_(std::move(fileName)) {}
  // The failure code when the copy could not be written (the one on disk,
  // if any, is then the last one written, whole); the program works on.
  std::optional<int> write(std::string_view bytes);
  // The copy's bytes, when there is one that is a plain file of a sensible
  // size.
  std::optional<std::string> read() const;
  void remove();
  std::filesystem::path path() const { return files_.directory() / fileName_; }

 private:
  FileSystem& files_;
  const std::string fileName_;
};

// The word processor's copy of a letter not yet saved.
inline constexpr const char* kLetterCopyFileName = ".quil-letter";

class RecoveryCopy {
 public:
  static constexpr const char* kFileName = kRecoveryCopyFileName;

  RecoveryCopy(FileSystem& files, Clock& clock) : files_(files), clock_(clock), copy_(files, kFileName) {}

  // Writes the copy when the table differs from its file and from the copy;
  // removes it when the table is what the file holds. Called before every
  // wait for a key, so the copy on disk is never behind what the user saw.
  // The failure code when the copy could not be written and the user has
  // not heard of it yet: theirs to tell.
  std::optional<int> keepIfChanged(const SharedBlock& block);
  // The same at a chain, where no screen can tell of a copy that failed:
  // the next program tells.
  void keepBeforeChain(const SharedBlock& block);
  // The table now is what its address file holds (just loaded or made).
  void loaded(const SharedBlock& block);
  // The table now is what the copy holds (just recovered), and no file.
  void recovered(const SharedBlock& block);
  // The records are on disk in their file: the copy goes.
  void filed(const SharedBlock& block);
  void remove();

  RecoveryState state(const SharedBlock& block) const;
  void takeOver(const RecoveryState& state, const SharedBlock& block);

  // The copy in the folder, when there is a whole one.
  std::optional<RecoveredRecords> read() const;
  // Whether the copy was written after its address file last was (or the
  // file is not there at all).
  bool newerThanItsFile(const RecoveredRecords& records) const;
  // Whether the copy holds exactly what its address file holds, so that it
  // has nothing to give back.
  bool matchesItsFile(const RecoveredRecords& records) const;

 private:
  // The failure code when the copy was needed and could not be written.
  std::optional<int> keep(const SharedBlock& block);

  FileSystem& files_;
  Clock& clock_;
  KeptCopy copy_;
  std::optional<RecordsInUse> inTheirFile_;
  // What the copy on disk holds, when this run wrote it.
  std::optional<RecordsInUse> copied_;
  // Whether a copy may be on disk: one of an earlier run may be.
  bool copyMayExist_ = true;
  bool troubleTold_ = false;
};

}  // namespace quil
