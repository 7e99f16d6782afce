#pragma once
// Files that the data tools write outside the programs' own file layer
// (exports, vdir items, the sync's state): the new bytes go to a temporary
// file beside the old one, are flushed, and are renamed over it only when
// whole, so a full disk or a kill never leaves half a file.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quil::data {

struct TemporaryName {
  // The temporary file's name is stem + six random characters + suffix:
  // ".quil-data-XXXXXX" for a hidden file, or a name ending in ".tmp",
  // which tools that watch a folder of items pass over.
  std::string_view stem;
  std::string_view suffix;
};

// 0 when done, else the errno that stopped it; the old file is then as it
// was. A new file gets `newFileMode`, a replaced one keeps its mode.
int replaceFile(const std::filesystem::path& target, std::string_view bytes, TemporaryName temporary,
                mode_t newFileMode = 0644);

// The bytes of such a file, read in large pieces; nothing when it cannot be
// opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace quil::data
