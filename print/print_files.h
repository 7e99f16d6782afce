#pragma once
// Reading the printer stream and writing the PDF. Failures carry a one-line
// message naming the file and the reason.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quil::print {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A print job is a few hundred kilobytes; a larger input is not a stream
// from this system.
inline constexpr std::size_t kLargestStream = std::size_t{64} * 1024 * 1024;

// The whole stream from a file, or from standard input when name is empty.
std::string readStream(const std::string& name);

// The output name with every "%n" replaced by number.
std::string numberedName(std::string_view pattern, int number);

// Writes the document to a new file, to standard output when name is
// empty, or to the file named. A name with "%n" takes the lowest number
// from 1 that makes a file that did not exist, so that print jobs piped one
// after another never overwrite each other; the name used is returned.
// Another name replaces its file only once the document is complete.
std::string writeDocument(const std::string& name, std::string_view document);

}  // namespace quil::print
