/*
 * Turns a sync state into lines of tab-separated text and reads such text back. Values are escaped
 * on the way out, so a raw tab or line end is a separator and nothing else; the decoder can
 * therefore cut the bytes into lines and parts first and unescape afterwards. Decoding is all or
 * nothing: one bad line, escape or count of values gives no state.
 */
#include "data/sync_state.h"

#include <set>

namespace quil::data {
namespace {

// The decoder compares the whole first line with this, so changing it makes the state files
// already written unreadable.
constexpr std::string_view kHeader = "quil-data sync state 1";

// Fields hold any byte but the line end; the tab separates them.
std::string escapedField(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Gives nothing for an escape that escapedField does not write, such as "\x", or for a backslash
// at the very end.
std::optional<std::string> unescapedField(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Empty parts are kept: "pair\t\tx" gives three. An empty line gives one empty part, so front() is
// valid in the decoder.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

}  // namespace

std::string syncStateFileName(std::string_view addressFile) {
  // Without a dot rfind gives npos and the whole name is kept: "CLIENTS" becomes ".CLIENTS.sync".
  return "." + std::string(addressFile.substr(0, addressFile.rfind('.'))) + ".sync";
}

std::string encodeSyncState(const SyncState& state) {
  std::string out = std::string(kHeader) + "\n";
  out += "book\t" + escapedField(state.book) + "\n";
  if (state.category) out += "category\t" + escapedField(*state.category) + "\n";
  for (const SyncedPair& pair : state.pairs) {
    out += "pair\t" + escapedField(pair.uid);
    // The record's number is not written; the uid takes its place, so a pair line has
    // kRecordFields values.
    for (int f = field::kNumber + 1; f <= kRecordFields; ++f) out += "\t" + escapedField(pair.base[f]);
    out += "\n";
  }
  return out;
}

std::optional<SyncState> decodeSyncState(std::string_view bytes) {
  // Refuses a file cut short inside a line, and ensures that the search for a line end below finds
  // one.
  if (bytes.empty() || bytes.back() != '\n') return std::nullopt;
  SyncState state;
  std::set<std::string> uids;
  bool first = true, book = false;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find('\n', start);
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    const std::vector<std::string_view> parts = split(line);
    std::vector<std::string> values;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      std::optional<std::string> value = unescapedField(parts[i]);
      if (!value) return std::nullopt;
      values.push_back(std::move(*value));
    }
    if (parts.front() == "book" && values.size() == 1 && !book) {
      state.book = values.front();
      book = true;
    } else if (parts.front() == "category" && values.size() == 1 && !state.category) {
      state.category = values.front();
    } else if (parts.front() == "pair" && values.size() == static_cast<std::size_t>(kRecordFields)) {
      SyncedPair pair{values.front(), {}};
      for (int f = field::kNumber + 1; f <= kRecordFields; ++f) pair.base[f] = values[f - 1];
      // The encoder does not check this: a state with an empty or repeated uid would be written
      // but not read back.
      if (pair.uid.empty() || !uids.insert(pair.uid).second) return std::nullopt;
      state.pairs.push_back(std::move(pair));
    } else {
      return std::nullopt;
    }
  }
  if (!book) return std::nullopt;
  return state;
}

}  // namespace quil::data
