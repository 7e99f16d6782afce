#include "office/letter_file.h"

#include "common/failure.h"

namespace quil {

namespace {

// Checked here as well as by the file system: the name is the user's, and
// it must not reach outside the default directory whatever opens it.
FileReader openLetterFile(FileSystem& files, std::string_view fileName) {
  if (!isDosFileName(fileName)) throw Failure(failure::kBadFileName);
  return files.openToRead(fileName);
}

}  // namespace

void checkLetterFile(FileSystem& files, std::string_view fileName) { openLetterFile(files, fileName); }

bool isInvoice(std::string_view fileName) {
  return fileName.find("INVOICE") != std::string_view::npos ||
         fileName.find("invoice") != std::string_view::npos;
}

LetterFileReader::LetterFileReader(FileSystem& files, std::string_view fileName)
    : file_(openLetterFile(files, fileName)) {}

}  // namespace quil
