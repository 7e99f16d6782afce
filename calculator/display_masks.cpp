#include "calculator/display_masks.h"

#include <array>

namespace quil {
namespace {

// By number of decimals, from 1. The tape is 15 positions wide; the
// eight-decimal mask keeps one position fewer, and with nine decimals there
// is no room left for thousands separators.
constexpr std::array<std::string_view, 9> kMasksByDecimals = {
    "############,.#",  //
    "###########,.##",  //
    "##########,.###",  //
    "#########,.####",  //
    "########,.#####",  //
    "#######,.######",  //
    "######,.#######",  //
    "####,.########",   //
    "#####.#########",  //
};

}  // namespace

std::optional<std::string_view> maskForDecimalsCommand(std::string_view entry) {
  if (entry.size() != 2 || (entry[0] != 'D' && entry[0] != 'd')) return std::nullopt;
  const char decimals = entry[1];
  if (decimals < '1' || decimals > '9') return std::nullopt;
  return kMasksByDecimals[static_cast<std::size_t>(decimals - '1')];
}

}  // namespace quil
