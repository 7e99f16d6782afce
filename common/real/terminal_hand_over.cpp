/*
 * Turns the terminal state passed between programs into bytes and back. The two functions mirror
 * each other: fields are read in the order and widths they were written, so a change to one side
 * needs the same change in the other. Decoding gives up at the first field that fails its check,
 * so a caller gets a complete hand-over or nothing.
 */
#include "common/real/terminal_hand_over.h"

#include <cstdint>
#include <cstring>

#include "common/chain_carry.h"

namespace quil {
namespace {

// Far beyond any real terminal; a larger value is damage.
constexpr int kLargestSize = 10'000;
constexpr std::uint32_t kMostKeys = 4096;

}  // namespace

std::string encodeHandOver(const TerminalHandOver& handOver) {
  CarryWriter w;
  // The settings travel as the raw memory of termios, so both programs must agree on its layout.
  w.text(std::string_view(reinterpret_cast<const char*>(&handOver.original), sizeof handOver.original));
  w.integer(handOver.columns);
  w.integer(handOver.rows);
  w.number(handOver.mode == ColourMode::Colour ? 0 : 1, 1);
  w.number(static_cast<unsigned char>(handOver.kitty), 1);
  writeFrame(w, handOver.frame);
  w.text(handOver.input.undecodedBytes);
  w.number(handOver.input.decodedKeys.size(), 4);
  for (const KeyEvent& key : handOver.input.decodedKeys) {
    w.number(static_cast<std::uint8_t>(key.kind), 1);
    w.number(key.code, 1);
  }
  w.flag(handOver.input.altHeld);
  return w.take();
}

std::optional<TerminalHandOver> decodeHandOver(std::string_view bytes) {
  CarryReader r(bytes);
  TerminalHandOver handOver;
  std::string settings;
  // The size must match before the memcpy, which always reads a whole termios.
  if (!r.text(settings) || settings.size() != sizeof handOver.original) return std::nullopt;
  std::memcpy(&handOver.original, settings.data(), sizeof handOver.original);
  int mode = 0;
  int kitty = 0;
  if (!r.integer(handOver.columns, 0, kLargestSize) || !r.integer(handOver.rows, 0, kLargestSize) ||
      !r.small(mode, 1, 0, 1) || !r.small(kitty, 1, 0, 255))
    return std::nullopt;
  handOver.mode = mode == 0 ? ColourMode::Colour : ColourMode::Monochrome;
  handOver.kitty = static_cast<KittyProtocol>(kitty);
  // The range 0 to 255 above lets through bytes that name no state; only the three enumerators
  // pass here.
  if (handOver.kitty != KittyProtocol::Pending && handOver.kitty != KittyProtocol::Pushed &&
      handOver.kitty != KittyProtocol::Absent)
    return std::nullopt;
  std::uint64_t keyCount = 0;
  if (!readFrame(r, handOver.frame) || !r.text(handOver.input.undecodedBytes) || !r.number(keyCount, 4) ||
      keyCount > kMostKeys)
    return std::nullopt;
  for (std::uint64_t i = 0; i < keyCount; ++i) {
    int kind = 0;
    int code = 0;
    // Refused serves as the highest kind: one numbered above it would void the whole hand-over.
    if (!r.small(kind, 1, 0, static_cast<int>(KeyEvent::Kind::Refused)) || !r.small(code, 1, 0, 255))
      return std::nullopt;
    handOver.input.decodedKeys.push_back(
        {static_cast<KeyEvent::Kind>(kind), static_cast<std::uint8_t>(code)});
  }
  if (!r.flag(handOver.input.altHeld) || !r.done()) return std::nullopt;
  return handOver;
}

}  // namespace quil
