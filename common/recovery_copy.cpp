#include "common/recovery_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "common/clock_text.h"
#include "common/descriptor_io.h"

namespace quil {
namespace {

constexpr std::string_view kHeading = "QUIL RECOVERY 1";

// Written beside the copy and renamed over it only when whole, so a kill on
// the way leaves the last copy as it was.
void writeAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path fresh = path.string() + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // the copy is a safety net; without it the program still works
  ::fchmod(fd, 0600);  // a file left by an older run may have had other bits
  const bool whole = writeWhole(fd, bytes) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !whole || std::rename(fresh.c_str(), path.c_str()) != 0) ::unlink(fresh.c_str());
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  // A whole table is well under 64 MiB; anything larger is no copy of ours.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < (64 << 20)) {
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

// One line, up to its LF; false when none is left.
bool nextLine(std::string_view& bytes, std::string_view& line) {
  const std::size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return false;
  line = bytes.substr(0, end);
  bytes.remove_prefix(end + 1);
  return true;
}

}  // namespace

void KeptCopy::write(std::string_view bytes) { writeAtomically(path(), bytes); }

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
  if (!nextLine(bytes, heading) || heading != kHeading) return std::nullopt;
  if (!nextLine(bytes, fileName) || !nextLine(bytes, written) || !nextLine(bytes, count)) return std::nullopt;
  int records = 0;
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
      if (!nextLine(bytes, line)) return std::nullopt;
      (*recovered.table)[position][f] = line;
    }
  if (!bytes.empty()) return std::nullopt;
  return recovered;
}

void RecoveryCopy::remember(const SharedBlock& block) {
  rememberedTable_ = std::make_unique<RecordTable>(block.recordTable);
  rememberedCount_ = block.recordCount;
  rememberedFileName_ = block.fileName;
}

bool RecoveryCopy::sameAsRemembered(const SharedBlock& block) const {
  if (!rememberedTable_) return block.recordCount <= 0;
  return block.recordCount == rememberedCount_ && block.fileName == rememberedFileName_ &&
         block.recordTable == *rememberedTable_;
}

void RecoveryCopy::keepIfChanged(const SharedBlock& block) {
  if (sameAsRemembered(block)) return;
  keep(block);
}

void RecoveryCopy::keep(const SharedBlock& block) {
  remember(block);
  if (block.recordsInUse() == 0 || block.fileName.empty()) return;
  const LocalTime now = clock_.now();
  writeAtomically(path(), encodeRecoveryCopy(block, dateText(now) + " " + timeText(now)));
}

void RecoveryCopy::upToDate(const SharedBlock& block) { remember(block); }

void RecoveryCopy::filed(const SharedBlock& block) {
  remember(block);
  remove();
}

void RecoveryCopy::remove() { ::unlink(path().c_str()); }

std::optional<RecoveredRecords> RecoveryCopy::read() const {
  const auto bytes = readSmallFile(path());
  if (!bytes) return std::nullopt;
  return decodeRecoveryCopy(*bytes);
}

bool RecoveryCopy::newerThanItsFile(const RecoveredRecords& records) const {
  std::error_code error;
  const auto copyTime = std::filesystem::last_write_time(path(), error);
  if (error) return false;
  const auto file = files_.find(records.fileName);
  if (!file) return true;
  const auto fileTime = std::filesystem::last_write_time(files_.directory() / *file, error);
  return error || copyTime >= fileTime;
}

}  // namespace quil
