#include "common/real/terminfo.h"

#include <cstdlib>
#include <optional>

// The terminfo header defines a macro for every capability name (bell,
// lines, columns and hundreds more), so this file holds nothing else.
#include <term.h>

namespace quil {
namespace {

std::optional<std::string> capability(const char* name) {
  const char* value = ::tigetstr(name);
  // terminfo answers (char*)-1 for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1))  // NOLINT(performance-no-int-to-ptr)
    return std::nullopt;
  return std::string(value);
}

}  // namespace

std::string withoutPadding(std::string text) {
  for (auto at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const auto end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

TerminalDescription describeTerminal(int fd) {
  TerminalDescription description;
  int error = 0;
  if (::setupterm(nullptr, fd, &error) != 0) return description;  // no description: built-in forms only
  description.known = true;
  description.colours = ::tigetnum("colors");
  description.backgroundErase = ::tigetflag("bce") > 0;
  // A multiplexer run with a TERM it does not match (tmux under
  // xterm-256color) claims a repeat it may not have; a garbled screen costs
  // more than the bytes saved.
  const bool multiplexed = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
  description.repeat = !multiplexed && capability("rep").has_value();
  description.enterScreen = withoutPadding(capability("smcup").value_or(""));
  description.leaveScreen = withoutPadding(capability("rmcup").value_or(""));
  description.keys.addCapabilities(capability);
  ::del_curterm(cur_term);
  return description;
}

}  // namespace quil
