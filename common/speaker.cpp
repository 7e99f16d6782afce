/*
 * Plays a tone by telling the listener, ringing the bell if audible, then waiting: one tick gives
 * 55 ms.
 */
#include "common/speaker.h"

#include <cmath>

namespace quil {

void Speaker::tone(double frequency, double ticks) {
  if (onTone) onTone(Tone{frequency, ticks});
  if (frequency < kSilentFrom) terminal_.bell();
  const auto length =
      std::chrono::milliseconds(static_cast<long>(std::lround(ticks * 1000.0 / kTicksPerSecond)));
  if (length.count() > 0) pause_(length);
}

}  // namespace quil
