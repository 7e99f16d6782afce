/*
 * Writes a carry to bytes with serializeCarry and reads it back with deserializeCarry, which gives
 * nothing when it refuses the bytes. One filled sample serves most tests, first unharmed and then
 * cut, altered or extended. A changed byte alone is caught by the checksum, so the tests of the
 * checks behind it sign the altered bytes anew before reading them.
 */
#include "common/chain_carry.h"

#include <gtest/gtest.h>

#include <random>

#include "common/cp437.h"

namespace quil {
namespace {

// Fills the carry with values at the edges: the last position and field of the table, the last
// screen cell, a cursor in column 80 and texts with characters beyond ASCII.
ChainCarry sampleCarry() {
  ChainCarry carry;
  carry.block.recordCount = 2;
  carry.block.field(1, 1) = "1";
  carry.block.field(1, 4) = "Smith, \"Jr\"";
  carry.block.field(2, 15) = cp("Señor ░");
  // Position 300 lies far beyond the record count of 2, so this reads back only if the whole table
  // crosses and not just the records in use.
  carry.block.field(300, 15) = "last";
  carry.block.menuChoice = "4";
  carry.block.topBorder = cp("╔═╗");
  carry.block.fileName = "TEST.DAT";
  carry.block.date = "12-20-2026";
  // The cells are indexed from 0, so this is row 25, column 80, while the cursor's row and column
  // count from 1.
  carry.screen.cells[24][79] = Cell{'Z', 0x4F};
  carry.screen.row = 12;
  carry.screen.column = 80;
  carry.screen.pendingWrap = true;
  carry.screen.foreground = 31;
  carry.screen.background = 15;
  carry.capsLock = true;
  // The length is given because the text holds a zero byte: 5 + 1 + 5 = 11. Without it the string
  // would end after "state".
  carry.terminalState = std::string("state\0bytes", 11);
  return carry;
}

TEST(ChainCarry, EverythingReadsBackAsItWasWritten) {
  const ChainCarry carry = sampleCarry();
  const auto back = deserializeCarry(serializeCarry(carry));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->block.recordTable, carry.block.recordTable);
  EXPECT_EQ(back->block.recordCount, 2.0f);
  EXPECT_EQ(back->block.menuChoice, "4");
  EXPECT_EQ(back->block.topBorder, carry.block.topBorder);
  EXPECT_EQ(back->block.fileName, "TEST.DAT");
  EXPECT_EQ(back->block.date, "12-20-2026");
  EXPECT_EQ(back->screen.cells, carry.screen.cells);
  EXPECT_EQ(back->screen.column, 80);
  EXPECT_TRUE(back->screen.pendingWrap);
  EXPECT_EQ(back->screen.foreground, 31);
  EXPECT_TRUE(back->capsLock);
  // Never set in the sample, so the two lock states cannot have been swapped or merged.
  EXPECT_FALSE(back->numLock);
  EXPECT_EQ(back->terminalState, carry.terminalState);
}

// What the recovery copy knows crosses too: whether the records are those
// of their file, so that a tool keeps no copy of records nobody changed.
TEST(ChainCarry, TheRecoveryCopysKnowledgeReadsBack) {
  ChainCarry carry = sampleCarry();
  // Taken from the block as it stands, so after the crossing it still has to match the block that
  // crossed with it.
  carry.recovery.inTheirFile = RecordsInUse::of(carry.block);
  carry.recovery.copyCurrent = true;
  carry.recovery.troubleTold = true;
  const auto back = deserializeCarry(serializeCarry(carry));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->recovery, carry.recovery);
  ASSERT_TRUE(back->recovery.inTheirFile);
  EXPECT_TRUE(back->recovery.inTheirFile->matches(carry.block));
  carry.recovery = RecoveryState{};
  const auto unknown = deserializeCarry(serializeCarry(carry));
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->recovery, RecoveryState{}) << "nothing known stays nothing known";
  // One more than the table's 300. The writer puts it out as it is, and the reader has to refuse
  // it.
  carry.recovery.inTheirFile = RecordsInUse{"X.DAT", 301, std::vector<Record>(301)};
  EXPECT_FALSE(deserializeCarry(serializeCarry(carry))) << "more records than the table holds";
}

TEST(ChainCarry, ADamagedCarryIsRefusedNeverTrusted) {
  const std::string good = serializeCarry(sampleCarry());
  EXPECT_FALSE(deserializeCarry(""));
  EXPECT_FALSE(deserializeCarry("garbage"));
  EXPECT_FALSE(deserializeCarry(good.substr(0, good.size() / 2)));
  // The places run from just behind the mark and version to the last byte of the checksum itself.
  // Flipping a single bit makes sure that the byte really changes.
  for (std::size_t at : {std::size_t{12}, good.size() / 3, good.size() - 20, good.size() - 1}) {
    std::string damaged = good;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x40);
    EXPECT_FALSE(deserializeCarry(damaged)) << "byte " << at;
  }
  EXPECT_FALSE(deserializeCarry(good + "x"));
}

TEST(ChainCarry, ARecordCountOutsideTheTableIsRefused) {
  ChainCarry carry = sampleCarry();
  // The bytes are whole and rightly signed, so only the range check can refuse them: 301 is one
  // above the table, -1 one below an empty one.
  carry.block.recordCount = 301;
  EXPECT_FALSE(deserializeCarry(serializeCarry(carry)));
  carry.block.recordCount = -1;
  EXPECT_FALSE(deserializeCarry(serializeCarry(carry)));
}

// The checksum the format ends in (FNV-1a), so that a test can sign a carry
// that is whole but not of this version.
std::string resigned(std::string bytes) {
  bytes.resize(bytes.size() - 8);
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : bytes) {
    // A char may be signed. Without the cast a byte from 0x80 up would be widened with ones and
    // change the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // Lowest byte first: a hash of 0x0102 would be written as 02, 01 and six zeros.
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((hash >> (8 * i)) & 0xFF);
  return bytes;
}

TEST(ChainCarry, AWholeCarryOfAnotherVersionIsForeign) {
  const std::string good = serializeCarry(sampleCarry());
  ASSERT_TRUE(deserializeCarry(resigned(good))) << "re-signing alone changes nothing";
  // The version byte follows the nine letters of the mark, at index 9.
  const std::size_t version = std::string_view("QUILCARRY").size();
  for (const char other : {'\x01', '\x02', '1'}) {
    std::string foreign = good;
    foreign[version] = other;
    EXPECT_FALSE(deserializeCarry(resigned(foreign))) << "version " << int(other);
  }
}

TEST(ChainCarry, WholeButOutOfRangeValuesAreRefused) {
  const std::string good = serializeCarry(sampleCarry());
  // The screen's cursor row comes right after its 2000 cells, which end 26
  // bytes before the checksum: row, column, 2 flags, 5 numbers, 2 locks,
  // the recovery part (3 flags, no records known) and the terminal part
  // (4 + 11 bytes) follow them.
  const std::size_t row = good.size() - 8 - 15 - 3 - 2 - 5 - 2 - 2;
  // The offset is 37 bytes before the end. Finding the sample's row 12 there shows that it still
  // fits the layout; otherwise the test would damage some other byte.
  ASSERT_EQ(good[row], 12);
  // 0 and 26, the nearest values outside rows 1 to 25.
  for (const char value : {'\0', '\x1a'}) {
    std::string damaged = good;
    damaged[row] = value;
    EXPECT_FALSE(deserializeCarry(resigned(damaged))) << "row " << int(value);
  }
  std::string caps = good;
  // The first of the two lock bytes, 28 bytes before the end.
  caps[good.size() - 8 - 15 - 3 - 2] = 2;
  EXPECT_FALSE(deserializeCarry(resigned(caps))) << "a lock state neither on nor off";
}

TEST(ChainCarry, EveryCutIsRefused) {
  ChainCarry small;
  small.block.field(1, 1) = "1";
  const std::string good = serializeCarry(small);
  // Steps of 211 bytes sample the lengths from nothing upwards. The cut one byte short, which they
  // can miss, is tried on its own below.
  for (std::size_t length = 0; length < good.size(); length += 211)
    ASSERT_FALSE(deserializeCarry(good.substr(0, length))) << "cut at " << length;
  ASSERT_FALSE(deserializeCarry(good.substr(0, good.size() - 1)));
}

// Damage that keeps the checksum right must still never crash the reader.
TEST(ChainCarry, RandomDamageNeverCrashes) {
  const std::string good = serializeCarry(sampleCarry());
  std::mt19937 random(20261220);
  // Both ends count, so size - 9 is the last byte before the checksum, which resigned() replaces
  // anyway.
  std::uniform_int_distribution<std::size_t> position(0, good.size() - 9);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = good;
    // One, two or three bytes are hit in turn: rounds 0, 1 and 2 give 1, 2 and 3.
    for (int hits = 1 + round % 3; hits > 0; --hits)
      damaged[position(random)] = static_cast<char>(byte(random));
    // Some damage, such as another letter in a text, leaves a valid carry. It may be accepted, but
    // its numbers have to be within range.
    if (const auto back = deserializeCarry(resigned(damaged))) {
      EXPECT_GE(back->block.recordCount, 0.0f);
      EXPECT_LE(back->block.recordCount, 300.0f);
      EXPECT_GE(back->screen.row, 1);
      EXPECT_LE(back->screen.row, Screen::kRows);
    }
  }
}

}  // namespace
}  // namespace quil
