#pragma once
// Text files of the default directory as the programs use them: opened for
// reading, writing or appending, read and written a line at a time, closed
// with the end mark (byte 26). Names follow the DOS rules and an existing
// file is found without regard to case.
//
// A program holds a file it opens as a reader or a writer, which closes the
// file when it goes; a screen that reads a file two screens after another
// opened it holds the reader in between. The numbers are the file system's
// own: readers and writers are built on them, and the failures name them
// (52, a number not open; 55, one open already).
//
// A file opened for writing or appending is built in memory and, when it is
// closed, written to a temporary file in the same directory and renamed over
// the old one: a failure never leaves a half-written file behind.
//
// Only regular files are data files: a FIFO, a device or a folder under a
// data file's name is refused (54) without blocking. A file read is taken a
// line at a time as it is asked for, never whole; a read error is a
// failure, and only a file that is not there is a missing one (53).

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
// Whether two names find the same file: DOS names know no case.
bool sameFileName(std::string_view a, std::string_view b);

class FileSystem;

// A file open under a number of its own, which it lets go of once: when it
// goes, a file read is closed and a file written but never closed is
// abandoned. What readers and writers share.
class HeldFile {
 public:
  enum class Kind { Read, Written };
  HeldFile(FileSystem& files, int number, Kind kind) : files_(&files), number_(number), kind_(kind) {}
  HeldFile(HeldFile&& other) noexcept;
  HeldFile& operator=(HeldFile&& other) noexcept;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() { letGo(); }

  // The file system it is open on; 52 once it was let go of.
  FileSystem& files() const;
  int number() const { return number_; }
  // No longer held: the file system to close it on; none when let go of.
  FileSystem* release() noexcept;
  void letGo() noexcept;

 private:
  FileSystem* files_;
  int number_;
  Kind kind_;
};

// A file open for reading, closed when the reader goes: with the screen or
// the run that holds it, or as a failure unwinds it.
class FileReader {
 public:
  // One line, up to the carriage return; at the end of the data, 62.
  std::string readLine();
  // The end of the data: the end mark or the physical end of the file.
  bool atEnd();
  // The file's length in bytes.
  long long length();
  // Closes it before it goes; nothing can be lost by closing a file read.
  void close() noexcept { file_.letGo(); }

 private:
  friend class FileSystem;
  FileReader(FileSystem& files, int number) : file_(files, number, HeldFile::Kind::Read) {}

  HeldFile file_;
};

// A file open for writing or appending, built apart from the file on disk:
// close() puts it in place with its end mark. A writer that goes without
// close(), because a failure unwound it, is abandoned and the file on disk
// stays as it was.
class FileWriter {
 public:
  void writeLine(std::string_view text);
  void write(std::string_view text);
  long long length();
  // Fails as putting the file in place fails; the file on disk is then as
  // it was.
  void close();

 private:
  friend class FileSystem;
  FileWriter(FileSystem& files, int number) : file_(files, number, HeldFile::Kind::Written) {}

  HeldFile file_;
};

// The file system as the programs see it. The real one works on a folder
// of the machine; the test harness puts one in front of it that fails when
// a test asks.
class FileSystem {
 public:
  enum class Mode { Input, Output, Append };
  // The numbers a caller may open a file under run from 1 to this.
  static constexpr int kLastFileNumber = 255;

  virtual ~FileSystem() = default;

  FileReader openToRead(std::string_view name);
  // As openToRead, but a file that is not there is no reader rather than a
  // failure (53); any other failure to open it is raised.
  std::optional<FileReader> openIfThere(std::string_view name);
  // Appending continues the file at a line start: a last line without its
  // line end gets one first.
  FileWriter openToWrite(std::string_view name, Mode mode = Mode::Output);
  // Every file closed, a failure to put one in place passed over: for the
  // error handlers and the end of a program, where there is nobody left to
  // tell and the file on disk stays as it was.
  void closeAllQuietly() noexcept;

  // A file under a number of the caller's, 1 to 255, which the caller
  // closes; the readers and writers use numbers of their own above these.
  void open(int number, std::string_view name, Mode mode);
  // One line, up to the carriage return; the line feed is dropped.
  virtual std::string readLine(int number) = 0;
  // The end of the data: the end mark or the physical end of the file.
  virtual bool atEnd(int number) = 0;
  virtual void writeLine(int number, std::string_view text) = 0;
  virtual void write(int number, std::string_view text) = 0;
  virtual long long length(int number) = 0;
  // Closing a file written to adds the end mark and puts it in place.
  virtual void close(int number) = 0;
  virtual void closeAll() = 0;
  virtual bool isOpen(int number) const = 0;
  virtual std::size_t openCount() const = 0;
  // Makes a file holding the end mark alone, unless one is there under the
  // name already (in any case); false then, and that file is left as it is:
  // a file that a folder reported missing a moment ago may be there after
  // all.
  virtual bool create(std::string_view name) = 0;
  // Replaces a file of the system's own beside the data files (a hidden
  // name, no DOS name) with these bytes, readable by the user alone, whole
  // or not at all. Fails as writing a data file does.
  virtual void replaceOwnFile(std::string_view name, std::string_view bytes) = 0;

  // Names of the files matching a pattern of "*" and "?" (without regard
  // to case) that have DOS names, in name order.
  virtual std::vector<std::string> list(std::string_view pattern) const = 0;
  // The name of an existing file, found without regard to case.
  virtual std::optional<std::string> find(std::string_view name) const = 0;

  virtual const std::filesystem::path& directory() const = 0;

  // Removes the temporary files this system writes a file to before it is
  // put in place, left behind when a program was killed on the way. Only
  // when no other copy of the system could be writing one.
  virtual void removeTemporaryFiles() {}

  // Closes a file without putting anything written in place: the file on
  // disk stays as it was. For a write that could not be completed.
  virtual void abandon(int number) = 0;

 protected:
  virtual void openFile(int number, std::string_view name, Mode mode) = 0;

 private:
  // Never given twice, so that a reader whose file closeAll() closed never
  // closes another file that took its number.
  int nextOwnNumber_ = kLastFileNumber + 1;
};

class RealFileSystem final : public FileSystem {
 public:
  explicit RealFileSystem(std::filesystem::path directory);
  ~RealFileSystem() override;
  RealFileSystem(const RealFileSystem&) = delete;
  RealFileSystem& operator=(const RealFileSystem&) = delete;

  void openFile(int number, std::string_view name, Mode mode) override;
  std::string readLine(int number) override;
  bool atEnd(int number) override;
  void writeLine(int number, std::string_view text) override;
  void write(int number, std::string_view text) override;
  long long length(int number) override;
  void close(int number) override;
  void closeAll() override;
  bool isOpen(int number) const override { return open_.count(number) != 0; }
  std::size_t openCount() const override { return open_.size(); }
  bool create(std::string_view name) override;
  void replaceOwnFile(std::string_view name, std::string_view bytes) override;
  std::vector<std::string> list(std::string_view pattern) const override;
  std::optional<std::string> find(std::string_view name) const override;
  const std::filesystem::path& directory() const override { return directory_; }
  void removeTemporaryFiles() override;
  void abandon(int number) override;

 private:
  struct OpenFile {
    Mode mode = Mode::Input;
    std::string diskName;  // the name in the directory
    // Reading: the bytes read from fd and not yet taken, from position on;
    // writing: everything to be written.
    std::string data;
    std::size_t position = 0;
    int fd = -1;             // the file being read
    bool dataEnded = false;  // the end mark or the physical end was reached
    long long size = 0;      // of the file read, when it was opened
  };

  OpenFile& file(int number);
  // Reads more of a file being read; false at the end of its data.
  bool readMore(OpenFile& file);
  void append(OpenFile& file, std::string_view bytes);
  void commit(OpenFile& file);
  std::string diskNameFor(std::string_view name) const;

  std::filesystem::path directory_;
  std::map<int, OpenFile> open_;
};

}  // namespace quil
