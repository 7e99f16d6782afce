#pragma once
// The readers of the folder's files take a FileSystem on a real folder, so
// each input is written there as the file the reader opens.

#include <string_view>

#include "common/files.h"

namespace quil::fuzz {

// A folder of its own for this run, emptied and removed at exit, holding
// only the one file with the input as its bytes.
FileSystem& folderHolding(std::string_view fileName, std::string_view bytes);

}  // namespace quil::fuzz
