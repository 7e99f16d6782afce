// The key decoder on bytes as a terminal sends them, in reads of any size
// and with any time between them: no crash, no hang, no input lost in the
// buffer for good.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/real/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using std::chrono::milliseconds;
  static constexpr milliseconds kElapsed[] = {milliseconds(0), milliseconds(5), quil::kDefaultEscapeDelay,
                                              milliseconds(1000)};
  // Built once: making the table is most of the time of a short input.
  static const quil::KeyTable table = quil::KeyTable::builtIn();
  quil::KeyDecoder decoder(table);
  // Each read is a control byte, then up to 31 bytes as they came: its low
  // five bits are their count, the next two the time since the last byte,
  // the top one a discard of the keys read so far (a menu flushing type-ahead).
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const auto control = static_cast<std::uint8_t>(rest[0]);
    const std::string_view bytes = rest.substr(1, control & 0x1F);
    rest.remove_prefix(1 + bytes.size());
    decoder.feed(bytes);
    const milliseconds elapsed = kElapsed[(control >> 5) & 3];
    if (control & 0x80) decoder.discardKeys(elapsed);
    while (decoder.next(elapsed)) {
    }
    if (control == 0xFF) decoder.resume(decoder.snapshot());  // a chain to the next program
  }
  // Once the delay has passed nothing is still waiting.
  while (decoder.next(milliseconds(1000))) {
  }
  if (decoder.waitingForMore()) std::abort();
  return 0;
}
