#pragma once
// The twelve colour entries the programs draw with. On a monochrome display
// every dark entry is white and every bright one bright white.

#include "common/terminal.h"

namespace quil {

namespace colour {
constexpr int kBlack = 0;
constexpr int kWhite = 7;
constexpr int kDarkGrey = 8;
constexpr int kBrightWhite = 15;
constexpr int kBlinkingBrightWhite = 31;
}  // namespace colour

struct Palette {
  int blue, green, cyan, red, magenta, brown;
  int lightBlue, lightGreen, lightCyan, lightRed, lightMagenta, yellow;

  static Palette forDisplay(DisplayType display);
};

}  // namespace quil
