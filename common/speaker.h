#pragma once
// Tones of a frequency for a number of clock ticks (18.2 a second). The
// terminal can only ring its bell, so an audible tone rings it once and the
// program waits the tone's length; 20,000 Hz and above is silent, which the
// programs use as a pause.

#include <chrono>
#include <functional>

#include "common/terminal.h"

namespace quil {

struct Tone {
  double frequency = 0;
  double ticks = 0;
  bool operator==(const Tone&) const = default;
};

class Speaker {
 public:
  static constexpr double kTicksPerSecond = 18.2;
  static constexpr double kSilentFrom = 20000;

  // `pause` waits the tone's length (showing the screen first).
  using Pause = std::function<void(std::chrono::milliseconds)>;
  Speaker(Terminal& terminal, Pause pause) : terminal_(terminal), pause_(std::move(pause)) {}

  void tone(double frequency, double ticks);
  // The answer to a key a menu does not take.
  void shortBeep() { tone(1760, 1); }
  // 800 Hz for a quarter of a second.
  void standardBeep() { tone(800, 0.25 * kTicksPerSecond); }

  // Told of every tone, for tests.
  std::function<void(const Tone&)> onTone;

 private:
  Terminal& terminal_;
  Pause pause_;
};

}  // namespace quil
