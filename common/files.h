#pragma once
// Text files of the default directory as the programs use them: opened by
// number for reading, writing or appending, read and written a line at a
// time, closed with the end mark (byte 26). Names follow the DOS rules and
// an existing file is found without regard to case.
//
// A file opened for writing or appending is built in memory and, when it is
// closed, written to a temporary file in the same directory and renamed over
// the old one: a failure never leaves a half-written file behind.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

constexpr char kEndMark = 26;

// 1 to 8 DOS file-name characters, nothing that could leave the directory.
bool isDosBaseName(std::string_view name);
// A base name, optionally a point and an extension of up to 3 characters.
bool isDosFileName(std::string_view name);

// Failures a test can ask for: a disk that fills up after so many bytes, and
// a failure code for the next open.
struct FileFaults {
  std::optional<long long> diskBytesLeft;
  std::optional<int> nextOpenFails;
};

class FileSystem {
 public:
  enum class Mode { Input, Output, Append };

  explicit FileSystem(std::filesystem::path directory);
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  void open(int number, std::string_view name, Mode mode);
  // One line, up to the carriage return; the line feed is dropped.
  std::string readLine(int number);
  // The end of the data: the end mark or the physical end of the file.
  bool atEnd(int number);
  void writeLine(int number, std::string_view text);
  void write(int number, std::string_view text);
  long long length(int number);
  // Closing a file written to adds the end mark and puts it in place.
  void close(int number);
  void closeAll();
  bool isOpen(int number) const { return open_.count(number) != 0; }

  // Names of the files matching a pattern of "*" and "?" (without regard
  // to case) that have DOS names, in name order.
  std::vector<std::string> list(std::string_view pattern) const;
  // The name of an existing file, found without regard to case.
  std::optional<std::string> find(std::string_view name) const;

  const std::filesystem::path& directory() const { return directory_; }
  FileFaults& faults() { return faults_; }

 private:
  struct OpenFile {
    Mode mode = Mode::Input;
    std::string diskName;      // the name in the directory
    std::string data;          // everything read, or everything to be written
    std::size_t position = 0;  // read position
    std::size_t end = 0;       // where the data ends (end mark or size)
    bool failed = false;       // a write failed: nothing is put in place
  };

  OpenFile& file(int number);
  void append(OpenFile& file, std::string_view bytes);
  void commit(OpenFile& file);
  std::string diskNameFor(std::string_view name) const;

  std::filesystem::path directory_;
  std::map<int, OpenFile> open_;
  FileFaults faults_;
};

// Writes the names in six columns of 13 at the cursor, as the file prompts
// show them; fails with code 53 when there is none.
class Screen;
void writeDirectoryListing(Screen& screen, const std::vector<std::string>& names);

}  // namespace quil
