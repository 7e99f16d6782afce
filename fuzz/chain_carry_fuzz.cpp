// The block handed from one program to the next, as the next one finds it:
// a damaged block gives nothing, and a block taken goes on to the program
// after that unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/chain_carry.h"

namespace {

// The carry ends in a check sum of everything before it, which a mutation
// almost never keeps right. The seeds are carries without it and each input
// is sealed as the writer seals it, so that mutations reach the fields; this
// mirrors the carry's own sealing and goes with it when that changes.
std::string sealed(std::string_view body) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::string bytes(body);
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((hash >> (8 * i)) & 0xFF);
  return bytes;
}

void expectRoundTrip(std::string_view bytes) {
  const auto carry = quil::deserializeCarry(bytes);
  if (!carry) return;
  const std::string once = quil::serializeCarry(*carry);
  const auto again = quil::deserializeCarry(once);
  if (!again || quil::serializeCarry(*again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  expectRoundTrip(bytes);
  expectRoundTrip(sealed(bytes));
  return 0;
}
