#pragma once
// What one program hands to the next on the same terminal when it execs
// it: the settings to restore at the very end, what the screen shows and
// the keys read but not yet taken. It travels inside the chain carry.

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/real/key_decoder.h"
#include "common/real/terminal_writer.h"

namespace quil {

// Where the kitty keyboard protocol stands: the query is answered by the
// reply that arrives first, the protocol's or the device attributes.
enum class KittyProtocol : char { Pending = 'q', Pushed = 'p', Absent = 'n' };

struct TerminalHandOver {
  termios original{};  // the settings to restore when the system ends
  int columns = 0;     // the size the frame was drawn for
  int rows = 0;
  ColourMode mode = ColourMode::Colour;
  KittyProtocol kitty = KittyProtocol::Absent;
  ShownFrame frame;
  KeyDecoder::Snapshot input;
};

// The terminal's part of the chain carry, in the carry's encoding; the carry
// around it holds the version and the checksum.
std::string encodeHandOver(const TerminalHandOver& handOver);
// Nothing unless the bytes are exactly what encodeHandOver made.
std::optional<TerminalHandOver> decodeHandOver(std::string_view bytes);

}  // namespace quil
