#pragma once
// The recovery copy: records typed or changed but not yet filed live only in
// the record table, which dies with the terminal, a crash or a tool that
// never chains back. So whenever the table changes, and at every chain, it is
// written to a hidden file of the folder (atomically, readable by the user
// alone); filing or a clean end removes it. At start the main program offers
// what it holds.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/devices.h"
#include "common/files.h"
#include "common/shared_block.h"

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

// A copy kept in a hidden file of the folder, readable by the user alone
// and written whole or not at all (a kill on the way leaves the last one as
// it was). For the copies a program keeps of work not yet on disk.
class KeptCopy {
 public:
  KeptCopy(FileSystem& files, std::string fileName) : files_(files), fileName_(std::move(fileName)) {}
  // A copy that cannot be written is no copy; the program works on.
  void write(std::string_view bytes);
  // The copy's bytes, when there is one that is a plain file of a sensible
  // size.
  std::optional<std::string> read() const;
  void remove();

 private:
  std::filesystem::path path() const { return files_.directory() / fileName_; }
  FileSystem& files_;
  const std::string fileName_;
};

// The word processor's copy of a letter not yet saved.
inline constexpr const char* kLetterCopyFileName = ".quil-letter";

class RecoveryCopy {
 public:
  static constexpr const char* kFileName = ".quil-recovery";

  RecoveryCopy(FileSystem& files, Clock& clock) : files_(files), clock_(clock) {}

  // Writes the copy when the table, its count or the file in use changed
  // since the copy was last written, loaded or filed. Called before every
  // wait for a key, so the copy on disk is never behind what the user saw.
  void keepIfChanged(const SharedBlock& block);
  // Writes the copy now (at a chain), when the table holds records.
  void keep(const SharedBlock& block);
  // The table now is what the disk holds, in its file (just loaded) or in
  // the copy (just recovered): nothing to write.
  void upToDate(const SharedBlock& block);
  // The records are on disk in their file: the copy goes.
  void filed(const SharedBlock& block);
  void remove();

  // The copy in the folder, when there is a whole one.
  std::optional<RecoveredRecords> read() const;
  // Whether the copy was written after its address file last was (or the
  // file is not there at all).
  bool newerThanItsFile(const RecoveredRecords& records) const;

 private:
  std::filesystem::path path() const { return files_.directory() / kFileName; }
  void remember(const SharedBlock& block);
  bool sameAsRemembered(const SharedBlock& block) const;

  FileSystem& files_;
  Clock& clock_;
  std::unique_ptr<RecordTable> rememberedTable_;
  float rememberedCount_ = 0;
  std::string rememberedFileName_;
};

}  // namespace quil
