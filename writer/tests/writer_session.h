#pragma once
// Sessions of the word processor for tests: started as the main program
// starts it, with helpers that read the text rows, the cursor and the
// status fields back from the screen.

#include <algorithm>
#include <string>
#include <utility>

#include "common/cp437.h"
#include "common/harness/session.h"
#include "writer/writer.h"

namespace quil::test {

namespace keys {
inline KeyEvent shiftF(int n) { return KeyEvent::extended(static_cast<std::uint8_t>(key::kShiftF1 + n - 1)); }
inline const KeyEvent ctrlJ = KeyEvent::character(10);
inline const KeyEvent ctrlK = KeyEvent::character(11);
inline const KeyEvent ctrlL = KeyEvent::character(12);
inline const KeyEvent f11 = KeyEvent::extended(key::kF11);
}  // namespace keys

struct WriterSession : Session {
  WriterSession() {
    add("QUIL9", runWordProcessor);
    // As the main program leaves it: the decoration texts are there.
    block().topBorder = cp("╔═══════════════════════════════════╗");
    // What row 25 showed during each silent tone: the messages the long
    // pause lets the user read are gone by the time the test looks.
    platform().speaker.onTone = [this](const Tone& tone) {
      tones.push_back(tone);
      if (tone.frequency >= Speaker::kSilentFrom) rowsDuringPauses.push_back(screen().rowText(25));
    };
  }
  void start() { Session::start("QUIL9"); }

  // The cursor while the editor waits for a key.
  std::pair<int, int> cursor() { return {screen().row(), screen().column()}; }
  // A text row from the default left margin, trailing blanks dropped.
  std::string textRow(int row, int column = 5) {
    std::string shown = text(row, column, 81 - column);
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
  }
  std::string lineField() { return text(24, 74, 6); }
  std::string columnField() { return text(25, 74, 5); }
  // Keys as one script, the program settling only after the last.
  void script(std::vector<KeyEvent> events) {
    if (events.empty()) return;  // nothing would wake the program to settle again
    KeyInput input("");
    input.events = std::move(events);
    keys({input});
  }
  // The same key pressed a number of times.
  void press(const KeyEvent& key, int times = 1) {
    script(std::vector<KeyEvent>(static_cast<std::size_t>(times), key));
  }
  int toneCount(const Tone& tone) const {
    return static_cast<int>(std::count(tones.begin(), tones.end(), tone));
  }
  int standardBeeps() const { return toneCount(Tone{800, 0.25 * Speaker::kTicksPerSecond}); }
  std::vector<std::string> rowsDuringPauses;
  int longPauses() const { return toneCount(Tone{20000, 30}) / 2; }
};

inline std::string repeated(char c, int times) { return std::string(static_cast<std::size_t>(times), c); }

}  // namespace quil::test
