#include "main/printing/letter_file.h"

#include "common/failure.h"

namespace quil {

namespace {
constexpr std::size_t kLongestLetterName = 8;
}  // namespace

std::optional<std::string> letterFileName(std::string_view typed) {
  if (typed.size() > kLongestLetterName) return std::nullopt;
  return std::string(typed) + ".LTR";
}

void checkLetterFile(FileSystem& files, std::string_view fileName) {
  // Checked here as well as by the file system: the name is the user's, and
  // it must not reach outside the default directory whatever opens it.
  if (!isDosFileName(fileName)) throw Failure(failure::kBadFileName);
  files.open(kLetterFile, fileName, FileSystem::Mode::Input);
  files.close(kLetterFile);
}

bool isInvoice(std::string_view fileName) {
  return fileName.find("INVOICE") != std::string_view::npos ||
         fileName.find("invoice") != std::string_view::npos;
}

LetterFileReader::LetterFileReader(FileSystem& files, std::string_view fileName) : files_(files) {
  if (!isDosFileName(fileName)) throw Failure(failure::kBadFileName);
  files_.open(kLetterFile, fileName, FileSystem::Mode::Input);
}

LetterFileReader::~LetterFileReader() {
  try {
    files_.close(kLetterFile);
  } catch (const Failure&) {
    // A file read from has nothing to put in place; there is nothing to lose.
  }
}

}  // namespace quil
