#pragma once
// Letter files as form letters use them: named by the user, read line by
// line through the file system of the default directory.

#include <optional>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/letter_file_names.h"

namespace quil {
// Whether the letter can be used: it is opened for reading and closed again.
// A missing file fails with 53; a name that could leave the default
// directory ("/", "..") with 64.
void checkLetterFile(FileSystem& files, std::string_view fileName);
// Letters whose file name says INVOICE (or invoice) have no salutation.
bool isInvoice(std::string_view fileName);

// The most lines of a letter file that a letter prints.
constexpr int kMostLetterLines = 500;

// A letter file read line by line; it is closed when the reading ends, also
// when a failure unwinds it.
class LetterFileReader {
 public:
  LetterFileReader(FileSystem& files, std::string_view fileName);

  // Fails with 62 when the file has no more data.
  std::string readLine() { return file_.readLine(); }
  bool atEnd() { return file_.atEnd(); }

 private:
  FileReader file_;
};

}  // namespace quil
