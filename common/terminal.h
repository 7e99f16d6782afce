#pragma once
// The terminal as the platform layer uses it: it shows the screen buffer and
// delivers decoded keys. The real one drives a Unix terminal; the test
// harness has its own.

#include <chrono>
#include <optional>

#include "common/keys.h"
#include "common/screen.h"

namespace quil {

// The display type as the machine's equipment flags report it: the word
// processor picks its cursor shape by it and every program its palette.
enum class DisplayType { Colour = 32, Monochrome = 48 };

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen as it stands; only what changed since last time is sent.
  virtual void present(const Screen& screen) = 0;
  // The next key, waiting at most the timeout; no timeout waits for ever.
  // The screen is presented before the terminal waits.
  virtual std::optional<KeyEvent> readKey(const Screen& screen,
                                          std::optional<std::chrono::milliseconds> timeout) = 0;
  // Whether a change made now would go out at once (a frame is due). A
  // program that rewrites a line at every step of its work (the sort's
  // counters) formats it only then; a terminal that presents every change
  // says always.
  virtual bool frameDue() { return true; }
  // Throws away every key typed and not yet read.
  virtual void discardTypeAhead() = 0;
  // Whether an Alt key is held down now (only some terminals can tell).
  virtual bool altHeld() = 0;
  // The next key, or nothing as soon as altHeld() differs from altSeen. A
  // terminal that cannot tell that Alt is held waits for the key alone.
  virtual std::optional<KeyEvent> readKeyOrAltChange(const Screen& screen, bool /*altSeen*/) {
    return readKey(screen, std::nullopt);
  }
  virtual void bell() = 0;
  virtual DisplayType displayType() const = 0;
};

}  // namespace quil
