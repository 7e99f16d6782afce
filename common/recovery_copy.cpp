/*
 * Writes the records in use to a recovery copy, reads them back, and decides when a copy is
 * needed. keep() compares the shared block with two snapshots, what the address file holds and
 * what the copy holds, and writes only when the block differs from both. loaded(), recovered() and
 * filed() set those snapshots, so each must be called once the block has the contents it speaks
 * of. state() and takeOver() carry the same knowledge across a chain. On reading,
 * decodeRecoveryCopy() accepts a whole copy or nothing.
 */
#include "common/recovery_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "common/address_file.h"
#include "common/clock_text.h"
#include "common/failure.h"
#include "common/text.h"

namespace quil {
namespace {

constexpr std::string_view kHeading = "QUIL RECOVERY 1";

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
  // O_NOFOLLOW refuses a symbolic link in the last part of the path, and O_NONBLOCK keeps the open
  // from waiting on a pipe with no writer; fstat then turns away what is not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  // A whole table is well under 64 MiB; anything larger is no copy of ours.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < (64 << 20)) {
    // From here an empty file gives an empty string, not nothing; a read error takes even the
    // bytes already gathered back to nothing.
    bytes.emplace();
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        bytes.reset();
        break;
      }
      bytes->append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

RecordsInUse RecordsInUse::of(const SharedBlock& block) {
  RecordsInUse records{block.fileName, block.recordCount, {}};
  records.records.reserve(static_cast<std::size_t>(block.recordsInUse()));
  for (int position = 1; position <= block.recordsInUse(); ++position)
    records.records.push_back(block.recordTable[position]);
  return records;
}

bool RecordsInUse::matches(const SharedBlock& block) const {
  if (fileName != block.fileName || recordCount != block.recordCount ||
      static_cast<int>(records.size()) != block.recordsInUse())
    return false;
  for (int position = 1; position <= block.recordsInUse(); ++position)
    if (records[static_cast<std::size_t>(position - 1)] != block.recordTable[position]) return false;
  return true;
}

std::optional<int> KeptCopy::write(std::string_view bytes) {
  try {
    files_.replaceOwnFile(fileName_, bytes);
  } catch (const Failure& failure) {
    return failure.code();
  }
  return std::nullopt;
}

std::optional<std::string> KeptCopy::read() const { return readSmallFile(path()); }

void KeptCopy::remove() { ::unlink(path().c_str()); }

int RecoveredRecords::liveRecords() const {
  int live = 0;
  for (int position = 1; position <= static_cast<int>(recordCount); ++position)
    if ((*table)[position].isLive()) ++live;
  return live;
}

// A heading, the file in use, when it was written, the count, then every
// position in use as 15 lines. Fields never hold a line end.
std::string encodeRecoveryCopy(const SharedBlock& block, const std::string& written) {
  std::string bytes(kHeading);
  bytes += '\n' + block.fileName + '\n' + written + '\n' + std::to_string(block.recordsInUse()) + '\n';
  for (int position = 1; position <= block.recordsInUse(); ++position)
    for (const Field f : kFileOrder) bytes += block.recordTable[position][f] + '\n';
  return bytes;
}

std::optional<RecoveredRecords> decodeRecoveryCopy(std::string_view bytes) {
  std::string_view heading, fileName, written, count;
  if (!takeLine(bytes, heading) || heading != kHeading) return std::nullopt;
  if (!takeLine(bytes, fileName) || !takeLine(bytes, written) || !takeLine(bytes, count)) return std::nullopt;
  int records = 0;
  // The whole line must be a number from 1 to 300: "12x" stops before the end, and "0" and "301"
  // fall outside the range.
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), records);
  if (error != std::errc{} || end != count.data() + count.size() || records < 1 ||
      records > RecordTable::kCapacity)
    return std::nullopt;
  // The name is filed to later: nothing that could leave the folder.
  if (!isDosFileName(fileName)) return std::nullopt;
  RecoveredRecords recovered;
  recovered.fileName = fileName;
  recovered.written = written;
  recovered.recordCount = static_cast<float>(records);
  for (int position = 1; position <= records; ++position)
    for (const Field f : kFileOrder) {
      std::string_view line;
      if (!takeLine(bytes, line)) return std::nullopt;
      (*recovered.table)[position][f] = line;
    }
  if (!bytes.empty()) return std::nullopt;
  return recovered;
}

std::optional<int> RecoveryCopy::keep(const SharedBlock& block) {
  // This test comes before the one for an empty table, so a table that matches its file removes a
  // leftover copy even with no records in use.
  if (inTheirFile_ && inTheirFile_->matches(block)) {
    // Nothing differs from the file: a copy would only be offered in vain.
    if (copyMayExist_) remove();
    troubleTold_ = false;
    return std::nullopt;
  }
  if (block.recordsInUse() == 0 || block.fileName.empty()) return std::nullopt;
  if (copied_ && copied_->matches(block)) return std::nullopt;
  const LocalTime now = clock_.now();
  if (const std::optional<int> trouble =
          copy_.write(encodeRecoveryCopy(block, dateText(now) + " " + timeText(now)))) {
    // The copy on disk, if any, is the last one written, whole.
    copied_.reset();
    return trouble;
  }
  copied_ = RecordsInUse::of(block);
  copyMayExist_ = true;
  troubleTold_ = false;
  return std::nullopt;
}

// Passes on only the first failure of a run of them: with three failed waits in a row the first
// returns the code and the next two return nothing. A successful write or a match with the file
// clears troubleTold_, so a later failure is told again.
std::optional<int> RecoveryCopy::keepIfChanged(const SharedBlock& block) {
  const std::optional<int> trouble = keep(block);
  if (!trouble || troubleTold_) return std::nullopt;
  troubleTold_ = true;
  return trouble;
}

// The code is dropped but troubleTold_ is left alone, so state() hands on a failure not yet told
// as untold.
void RecoveryCopy::keepBeforeChain(const SharedBlock& block) { keep(block); }

void RecoveryCopy::loaded(const SharedBlock& block) { inTheirFile_ = RecordsInUse::of(block); }

void RecoveryCopy::recovered(const SharedBlock& block) {
  // Without a file snapshot keep() cannot take the recovered records for filed ones and remove the
  // copy.
  inTheirFile_.reset();
  copied_ = RecordsInUse::of(block);
  copyMayExist_ = true;
}

void RecoveryCopy::filed(const SharedBlock& block) {
  inTheirFile_ = RecordsInUse::of(block);
  remove();
}

void RecoveryCopy::remove() {
  copy_.remove();
  copied_.reset();
  copyMayExist_ = false;
}

RecoveryState RecoveryCopy::state(const SharedBlock& block) const {
  return {inTheirFile_, copied_ && copied_->matches(block), troubleTold_};
}

// The block must hold what it held when state() was called, since copyCurrent is only a flag and
// the snapshot is rebuilt from the block. copyMayExist_ is not handed over, so it starts true, at
// the cost of perhaps one needless unlink.
void RecoveryCopy::takeOver(const RecoveryState& state, const SharedBlock& block) {
  inTheirFile_ = state.inTheirFile;
  copied_.reset();
  if (state.copyCurrent) copied_ = RecordsInUse::of(block);
  copyMayExist_ = true;
  troubleTold_ = state.troubleTold;
}

std::optional<RecoveredRecords> RecoveryCopy::read() const {
  const auto bytes = copy_.read();
  if (!bytes) return std::nullopt;
  return decodeRecoveryCopy(*bytes);
}

bool RecoveryCopy::newerThanItsFile(const RecoveredRecords& records) const {
  std::error_code error;
  const auto copyTime = std::filesystem::last_write_time(copy_.path(), error);
  if (error) return false;
  const auto file = files_.find(records.fileName);
  if (!file) return true;
  const auto fileTime = std::filesystem::last_write_time(files_.directory() / *file, error);
  // Equal times count as newer, and so does a file time that cannot be read: in doubt the answer
  // favours the copy.
  return error || copyTime >= fileTime;
}

bool RecoveryCopy::matchesItsFile(const RecoveredRecords& records) const {
  const auto table = std::make_unique<RecordTable>();
  RecordReading reading;
  try {
    reading = RecordFileReader(files_, records.fileName).readInto(*table, 1, RecordTable::kCapacity);
  } catch (const Failure&) {
    // A file that cannot be read whole may well lack what the copy holds.
    return false;
  }
  if (reading.moreWaiting || static_cast<float>(reading.recordsRead) != records.recordCount) return false;
  for (int position = 1; position <= reading.recordsRead; ++position)
    if ((*table)[position] != (*records.table)[position]) return false;
  return true;
}

}  // namespace quil
