/*
 * Chooses the twelve colour numbers by display type; the values fill Palette's fields by position.
 */
#include "common/palette.h"

namespace quil {

Palette Palette::forDisplay(DisplayType display) {
  if (display == DisplayType::Monochrome) return {7, 7, 7, 7, 7, 7, 15, 15, 15, 15, 15, 15};
  return {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};
}

}  // namespace quil
