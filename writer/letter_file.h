#pragma once
// The letter file as text, apart from the screen: one file line per line of
// the text, a page-break line as a lone form feed, nothing of the margins.
// The form letters of the main program read the same layout.

#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/letter_file_names.h"
#include "writer/text_buffer.h"

namespace quil {

inline constexpr char kFormFeed = '\f';

// Every line from the first to the last: its used part, or the form feed
// alone for a page-break line.
std::vector<std::string> letterFileLines(const TextBuffer& text);

// Writes the file lines to the named file. The file system builds the new
// file apart and puts it in place of the old one only when it is closed
// complete, so a failure leaves the old letter as it was.
void writeLetterFile(FileSystem& files, std::string_view name, const std::vector<std::string>& fileLines);

// A file line as the text holds it: a line with a form feed anywhere is a
// page break.
std::string textLineFromFile(std::string_view fileLine);

// Margins wide enough for a file line of this length, centred on the 80
// columns; the margins as they are when it fits. A line too long for the
// screen gets the widest margins the screen has.
Margins marginsToHold(std::size_t length, const Margins& current);

}  // namespace quil
