/*
 * Replaces a file by renaming a finished temporary over it, and reads a file back whole. The first
 * errno met is kept while the temporary file is closed and removed.
 */
#include "data/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/descriptor_io.h"

namespace quil::data {

int replaceFile(const std::filesystem::path& target, std::string_view bytes, TemporaryName temporary,
                mode_t newFileMode) {
  std::filesystem::path folder = target.parent_path();
  // A bare file name has no parent path. The temporary file must sit beside the target because
  // rename cannot cross file systems.
  if (folder.empty()) folder = ".";
  std::string pattern =
      (folder / (std::string(temporary.stem) + "XXXXXX" + std::string(temporary.suffix))).string();
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(temporary.suffix.size()));
  if (fd < 0) return errno;
  // mkstemps creates the file with mode 0600, so the wanted mode is set explicitly.
  struct stat existing {};
  ::fchmod(fd, ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode);
  int error = writeWhole(fd, bytes) && ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(pattern.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(pattern.c_str());
  return error;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  std::vector<char> piece(1 << 16);
  // The last, short piece fails the read but still has a count, so it is appended too.
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
    bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace quil::data
