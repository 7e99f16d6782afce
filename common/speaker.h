#pragma once
// Tones of a frequency for a number of clock ticks (18.2 a second). The
// terminal can only ring its bell, so an audible tone rings it once and the
// program waits the tone's length; 20,000 Hz and above is silent, which the
// programs use as a pause.

#include <functional>

#include "devices.h"
#include "terminal.h"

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

  Speaker(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}

  void tone(double frequency, double ticks);
  // The answer to a key a menu does not take.
  void shortBeep() { tone(1760, 1); }
  // 800 Hz for a quarter of a second.
  void standardBeep() { tone(800, 0.25 * kTicksPerSecond); }

  // Told of every tone, for tests.
  std::function<void(const Tone&)> onTone;

 private:
  Terminal& terminal_;
  Clock& clock_;
};

}  // namespace quil
