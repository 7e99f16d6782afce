#pragma once
// The copy of a letter not yet saved: the text lives only in memory, which
// dies with the terminal or a crash. So while the word processor waits for
// a key and the text is not what the file last loaded or saved holds, the
// text is kept in a hidden file of the folder; once they agree again the
// copy goes. The next start offers what it holds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/devices.h"
#include "common/files.h"
#include "common/recovery_copy.h"
#include "writer/text_buffer.h"

namespace quil {

// What a letter copy holds.
struct KeptLetter {
  Margins margins;
  std::string written;  // when, "MM-DD-YYYY HH:MM:SS"
  // Lines 1 to the last, whole, without the blanks that fill them.
  std::vector<std::string> lines;
};

// The copy's bytes, and the copy read back from them; nothing for bytes
// that are not a whole copy.
std::string encodeLetterCopy(const KeptLetter& letter);
std::optional<KeptLetter> decodeLetterCopy(std::string_view bytes);

class LetterCopy {
 public:
  static constexpr const char* kFileName = kLetterCopyFileName;

  LetterCopy(FileSystem& files, Clock& clock) : file_(files, kFileName), clock_(clock) {}

  // The text is what its file holds (just loaded or saved): nothing to keep.
  void agreesWithFile(const TextBuffer& text);
  // Writes the copy when the text differs both from its file and from the
  // copy last written; removes it when the text agrees with its file or
  // holds nothing but blank lines. Before every wait for a key. The failure
  // code when the copy could not be written and the user has not heard of
  // it yet: theirs to tell.
  std::optional<int> keepIfChanged(const TextBuffer& text);
  // The copy is the text already (it was just recovered from it).
  void keptAs(const TextBuffer& text);
  // The text is given up: the copy goes with it.
  void remove();

  // The copy in the folder, when there is a whole one.
  std::optional<KeptLetter> read() const;

 private:
  KeptCopy file_;
  Clock& clock_;
  // The text as its file holds it, as SAVE would write it.
  std::vector<std::string> fileLines_{std::string()};
  // The text as the copy on disk holds it, when there is one.
  std::optional<KeptLetter> kept_;
  bool troubleTold_ = false;
};

// The text's lines as a copy keeps them.
std::vector<std::string> keptLines(const TextBuffer& text);

}  // namespace quil
