/*
 * Keeps files with DOS-style names in one directory and finds them ignoring case. An open file is
 * known by its number in open_; FileReader and FileWriter reach theirs through a HeldFile. Reading
 * goes chunk by chunk through readMore into OpenFile::data and stops at the end mark. Writing by
 * number only gathers bytes in data: the disk changes when close() calls commit, which writes a
 * temporary file and renames it over the target. So a written file must be closed to keep its
 * content, while abandon drops it. create and replaceOwnFile use no number and write at once.
 */
#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "common/descriptor_io.h"
#include "common/failure.h"
#include "common/text.h"

namespace quil {
namespace {

// Refuses blanks, control codes, everything from 127 up and, by leaving them out of the list, the
// point, the path separators and the wildcards * and ?.
bool isDosNameCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code <= 32 || code >= 127) return false;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool allDosCharacters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isDosNameCharacter);
}

bool matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (matches(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (pattern.front() != '?' && !sameIgnoringCase(pattern.front(), name.front())) return false;
  return matches(pattern.substr(1), name.substr(1));
}

void writeAll(int fd, std::string_view bytes) {
  if (!writeWhole(fd, bytes)) throw Failure(fileFailureCode(errno));
}

}  // namespace

bool isDosBaseName(std::string_view name) {
  return !name.empty() && name.size() <= 8 && allDosCharacters(name);
}

bool sameFileName(std::string_view a, std::string_view b) { return sameIgnoringCase(a, b); }

bool isDosFileName(std::string_view name) {
  // The first point divides the name; a second one would fall in the extension, where
  // allDosCharacters refuses it. "A." passes with an empty extension, ".TXT" fails for its empty
  // base.
  const std::size_t point = name.find('.');
  if (point == std::string_view::npos) return isDosBaseName(name);
  const std::string_view extension = name.substr(point + 1);
  return isDosBaseName(name.substr(0, point)) && extension.size() <= 3 && allDosCharacters(extension);
}

// The moved-from handle loses its file system, so only one handle lets go of the number.
HeldFile::HeldFile(HeldFile&& other) noexcept
    : files_(std::exchange(other.files_, nullptr)), number_(other.number_), kind_(other.kind_) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
  if (this != &other) {
    // What this handle held is let go first, or its number would stay open with no owner.
    letGo();
    files_ = std::exchange(other.files_, nullptr);
    number_ = other.number_;
    kind_ = other.kind_;
  }
  return *this;
}

FileSystem& HeldFile::files() const {
  if (!files_) throw Failure(failure::kBadFileNumber);
  return *files_;
}

FileSystem* HeldFile::release() noexcept { return std::exchange(files_, nullptr); }

// A written file that FileWriter::close has not closed is dropped, so work broken off halfway does
// not replace the old file; one read from is simply closed. release() comes first, which makes a
// second call do nothing.
void HeldFile::letGo() noexcept {
  FileSystem* const files = release();
  if (!files) return;
  if (kind_ == Kind::Written) return files->abandon(number_);
  try {
    files->close(number_);
  } catch (const Failure&) {
    // A file read from has nothing to put in place.
  }
}

std::string FileReader::readLine() { return file_.files().readLine(file_.number()); }

bool FileReader::atEnd() { return file_.files().atEnd(file_.number()); }

long long FileReader::length() { return file_.files().length(file_.number()); }

void FileWriter::writeLine(std::string_view text) { file_.files().writeLine(file_.number(), text); }

void FileWriter::write(std::string_view text) { file_.files().write(file_.number(), text); }

long long FileWriter::length() { return file_.files().length(file_.number()); }

void FileWriter::close() {
  // The handle is emptied before close() runs, so if the commit throws, letGo finds nothing left
  // to abandon. The number stays readable after release().
  if (FileSystem* const files = file_.release()) files->close(file_.number());
}

FileReader FileSystem::openToRead(std::string_view name) {
  const int number = nextOwnNumber_++;
  openFile(number, name, Mode::Input);
  return FileReader(*this, number);
}

std::optional<FileReader> FileSystem::openIfThere(std::string_view name) {
  try {
    return openToRead(name);
  } catch (const Failure& failure) {
    if (failure.code() == failure::kFileNotFound) return std::nullopt;
    throw;
  }
}

FileWriter FileSystem::openToWrite(std::string_view name, Mode mode) {
  const int number = nextOwnNumber_++;
  openFile(number, name, mode == Mode::Input ? Mode::Output : mode);
  return FileWriter(*this, number);
}

void FileSystem::open(int number, std::string_view name, Mode mode) {
  // Numbers chosen by callers are held to 1 through kLastFileNumber; openToRead and openToWrite go
  // around this check with numbers from nextOwnNumber_.
  if (number < 1 || number > kLastFileNumber) throw Failure(failure::kBadFileNumber);
  openFile(number, name, mode);
}

void FileSystem::closeAllQuietly() noexcept {
  try {
    closeAll();
  } catch (const Failure&) {
    // Left as it was on disk: nothing of it was put in place half-written.
  }
}

RealFileSystem::RealFileSystem(std::filesystem::path directory) : directory_(std::move(directory)) {}

RealFileSystem::~RealFileSystem() {
  try {
    closeAll();
  } catch (...) {
    // A destructor cannot report; the files that failed were left as they were.
  }
}

// Goes through the directory because the disk may tell upper from lower case. An exact match wins
// at once; otherwise the first regular file that differs only in case is taken. A directory that
// cannot be opened gives nothing.
std::optional<std::string> RealFileSystem::find(std::string_view name) const {
  std::error_code error;
  std::optional<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    const std::string entryName = entry.path().filename().string();
    if (entryName == name) return entryName;
    if (!found && sameIgnoringCase(entryName, name) && entry.is_regular_file(error)) found = entryName;
  }
  return found;
}

std::string RealFileSystem::diskNameFor(std::string_view name) const {
  if (auto existing = find(name)) return *existing;
  return std::string(name);
}

namespace {

constexpr std::size_t kReadChunk = 65536;
// A file being written is ".quil-" eight hex digits ".tmp" until it is put
// in place.
constexpr const char* kTemporaryPrefix = ".quil-";
constexpr const char* kTemporarySuffix = ".tmp";

bool isTemporaryName(std::string_view name) {
  const std::string_view prefix = kTemporaryPrefix, suffix = kTemporarySuffix;
  if (name.size() != prefix.size() + 8 + suffix.size()) return false;
  if (name.substr(0, prefix.size()) != prefix || name.substr(prefix.size() + 8) != suffix) return false;
  const std::string_view digits = name.substr(prefix.size(), 8);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
// No line of a file of this system comes near this; a file that has one is
// not a text file of ours, and reading on would only fill the memory.
constexpr std::size_t kLongestLine = 1u << 20;

// Opens an existing file for reading without blocking (a FIFO would wait for
// a writer for ever) and only when it is a regular file. -1 when there is no
// such file.
int openRegularFile(const std::filesystem::path& path, long long& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return -1;
    // Present but not to be read: no permission is no write protection.
    if (errno == EACCES || errno == EPERM) throw Failure(failure::kBadFileMode);
    throw Failure(fileFailureCode(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw Failure(failure::kBadFileMode);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  size = static_cast<long long>(info.st_size);
  return fd;
}

// A chunk of the file; 0 at its physical end.
std::size_t readChunk(int fd, char* buffer, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    throw Failure(errno == EIO ? failure::kDiskMediaError : fileFailureCode(errno));
  }
}

}  // namespace

// The number enters open_ only at the very end, so a failure on the way leaves it free.
void RealFileSystem::openFile(int number, std::string_view name, Mode mode) {
  if (!isDosFileName(name)) throw Failure(failure::kBadFileName);
  if (open_.count(number)) throw Failure(failure::kFileAlreadyOpen);
  OpenFile file;
  file.mode = mode;
  file.diskName = diskNameFor(name);
  // Names as found on disk are compared, so one file under two spellings cannot be open twice;
  // otherwise the later commit would overwrite the earlier one.
  for (const auto& [other, openFile] : open_)
    if (sameIgnoringCase(openFile.diskName, file.diskName)) throw Failure(failure::kFileAlreadyOpen);

  const std::filesystem::path path = directory_ / file.diskName;
  if (mode == Mode::Output) {
    // Replacing a FIFO or a device by a file of records is not what anyone
    // who named it meant.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      throw Failure(failure::kBadFileMode);
  } else {
    // For Append a missing file is no failure: fd stays -1 and the data starts empty.
    file.fd = openRegularFile(path, file.size);
    if (file.fd < 0 && mode == Mode::Input) throw Failure(failure::kFileNotFound);
  }
  if (mode == Mode::Append && file.fd >= 0) {
    // The old content is copied whole into the file that replaces it.
    try {
      while (readMore(file)) {
      }
    } catch (...) {
      ::close(file.fd);
      throw;
    }
    ::close(file.fd);
    file.fd = -1;
    // A last line without an end gets one, so the first text appended starts a line of its own.
    if (!file.data.empty() && file.data.back() != '\n' && file.data.back() != '\r') file.data += "\r\n";
  }
  open_.emplace(number, std::move(file));
}

RealFileSystem::OpenFile& RealFileSystem::file(int number) {
  auto found = open_.find(number);
  if (found == open_.end()) throw Failure(failure::kBadFileNumber);
  return found->second;
}

// Adds the next chunk up to the end mark and tells whether it is worth going on; what follows the
// mark is not taken as content. The result is also false when the mark is the first byte of the
// chunk, as nothing was added.
bool RealFileSystem::readMore(OpenFile& f) {
  if (f.dataEnded || f.fd < 0) return false;
  char buffer[kReadChunk];
  const std::size_t got = readChunk(f.fd, buffer, sizeof buffer);
  const std::string_view chunk(buffer, got);
  const std::size_t mark = chunk.find(kEndMark);
  f.data.append(chunk.substr(0, mark));
  if (got == 0 || mark != std::string_view::npos) f.dataEnded = true;
  return got > 0 && mark != 0;
}

std::string RealFileSystem::readLine(int number) {
  OpenFile& f = file(number);
  if (f.mode != Mode::Input) throw Failure(failure::kBadFileMode);
  if (atEnd(number)) throw Failure(failure::kInputPastEnd);
  if (f.position > kReadChunk) {  // what was taken is not kept
    f.data.erase(0, f.position);
    f.position = 0;
  }
  std::size_t stop = f.position;
  for (;;) {
    while (stop < f.data.size() && f.data[stop] != '\r' && f.data[stop] != '\n') ++stop;
    if (stop < f.data.size()) break;
    if (stop - f.position > kLongestLine) throw Failure(failure::kBadFileMode);
    if (!readMore(f)) break;
  }
  std::string line = f.data.substr(f.position, stop - f.position);
  if (stop < f.data.size() && f.data[stop] == '\r') {
    ++stop;
    if (stop == f.data.size()) readMore(f);  // its line feed may be in the next chunk
  }
  // CR, LF and CR LF each end a line, and CR LF counts once.
  if (stop < f.data.size() && f.data[stop] == '\n') ++stop;
  f.position = stop;
  return line;
}

bool RealFileSystem::atEnd(int number) {
  OpenFile& f = file(number);
  if (f.mode != Mode::Input) throw Failure(failure::kBadFileMode);
  // May read from the disk: only a further chunk can tell whether data follow, as the end mark may
  // stand before the physical end.
  while (f.position >= f.data.size())
    if (!readMore(f)) return true;
  return false;
}

void RealFileSystem::append(OpenFile& f, std::string_view bytes) {
  if (f.mode == Mode::Input) throw Failure(failure::kBadFileMode);
  f.data.append(bytes);
}

void RealFileSystem::writeLine(int number, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  append(file(number), line);
}

void RealFileSystem::write(int number, std::string_view text) { append(file(number), text); }

long long RealFileSystem::length(int number) {
  const OpenFile& f = file(number);
  // A file read from reports its size on disk, end mark included; a written one reports the bytes
  // gathered so far, before commit adds the mark.
  if (f.mode == Mode::Input) return f.size;
  return static_cast<long long>(f.data.size());
}

// The temporary file sits in the same directory as the target, so the rename stays on one file
// system and swaps the content in a single step. Until then the old file is whole.
void RealFileSystem::commit(OpenFile& f) {
  append(f, std::string_view(&kEndMark, 1));
  const std::filesystem::path target = directory_ / f.diskName;
  std::string temporaryName;
  int fd = -1;
  std::random_device random;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", random());
    temporaryName = kTemporaryPrefix + std::string(suffix) + kTemporarySuffix;
    fd = ::open((directory_ / temporaryName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) throw Failure(fileFailureCode(errno));
  }
  if (fd < 0) throw Failure(failure::kTooManyFiles);
  const std::filesystem::path temporary = directory_ / temporaryName;
  try {
    // Keep the permissions of the file being replaced.
    std::error_code error;
    const auto permissions = std::filesystem::status(target, error).permissions();
    // With no old file the permissions are unknown and the new one keeps 0644 less the umask.
    if (!error && permissions != std::filesystem::perms::unknown)
      ::fchmod(fd, static_cast<mode_t>(permissions));
    writeAll(fd, f.data);
    // The bytes must be on the disk before the rename; otherwise a crash could leave the target's
    // name on a file whose content never arrived.
    if (::fsync(fd) != 0) throw Failure(fileFailureCode(errno));
    if (::close(fd) != 0) {
      // Keeps the handler below from closing the descriptor a second time.
      fd = -1;
      throw Failure(fileFailureCode(errno));
    }
    fd = -1;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) throw Failure(fileFailureCode(errno));
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
}

// Makes a file that holds just the end mark; false when the name is taken already, in whatever
// case of letters.
bool RealFileSystem::create(std::string_view name) {
  if (!isDosFileName(name)) throw Failure(failure::kBadFileName);
  if (find(name)) return false;
  const std::filesystem::path path = directory_ / std::string(name);
  // Exclusive: a file made by someone else since the look is never replaced.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw Failure(fileFailureCode(errno));
  }
  const bool whole = writeWhole(fd, std::string_view(&kEndMark, 1)) && ::fsync(fd) == 0;
  // Saved before close, which may overwrite the reason a write or sync failed.
  const int error = errno;
  if (::close(fd) != 0 || !whole) {
    // Ours alone, made just now: nothing of anyone's is lost with it.
    ::unlink(path.c_str());
    throw Failure(fileFailureCode(whole ? errno : error));
  }
  return true;
}

void RealFileSystem::replaceOwnFile(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = directory_ / std::string(name);
  // Written beside the file and renamed over it only when whole, so a kill
  // on the way leaves the last one as it was.
  const std::filesystem::path fresh = path.string() + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw Failure(fileFailureCode(errno));
  ::fchmod(fd, 0600);  // a file left by an older run may have had other bits
  bool done = writeWhole(fd, bytes) && ::fsync(fd) == 0;
  // The first error is kept: a later failure of close cannot replace it, and the rename is tried
  // only after everything before it went well.
  int error = done ? 0 : errno;
  if (::close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && std::rename(fresh.c_str(), path.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    ::unlink(fresh.c_str());
    throw Failure(fileFailureCode(error));
  }
}

void RealFileSystem::close(int number) {
  auto found = open_.find(number);
  if (found == open_.end()) return;
  // Taken out of open_ before the commit, so the number is free even when the commit throws.
  // closeAll relies on this: its loop ends because each close removes an entry.
  OpenFile f = std::move(found->second);
  open_.erase(found);
  if (f.fd >= 0) ::close(f.fd);
  if (f.mode != Mode::Input) commit(f);
}

// Drops the gathered bytes; the target on disk is as it was, since only commit would have replaced
// it. An unknown number is ignored.
void RealFileSystem::abandon(int number) {
  const auto found = open_.find(number);
  if (found == open_.end()) return;
  if (found->second.fd >= 0) ::close(found->second.fd);
  open_.erase(found);
}

void RealFileSystem::closeAll() {
  std::optional<Failure> first;
  while (!open_.empty()) {
    try {
      close(open_.begin()->first);
    } catch (const Failure& failure) {
      // The remaining files are still closed and committed; only the first failure is reported,
      // after the loop.
      if (!first) first = failure;
    }
  }
  if (first) throw *first;
}

// Clears away what a run killed during commit left behind. A temporary name still in use matches
// as well, so call this only while no commit is at work in the folder.
void RealFileSystem::removeTemporaryFiles() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    const std::string name = entry.path().filename().string();
    if (isTemporaryName(name) && entry.is_regular_file(error)) ::unlink(entry.path().c_str());
  }
}

std::vector<std::string> RealFileSystem::list(std::string_view pattern) const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    const std::string name = entry.path().filename().string();
    // Temporary files do not show up here, since nothing stands before their first point.
    if (isDosFileName(name) && matches(pattern, name) && entry.is_regular_file(error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });
  return names;
}

}  // namespace quil
