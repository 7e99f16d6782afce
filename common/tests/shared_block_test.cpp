/*
 * Checks that the state carried from one program to the next survives being turned into bytes and
 * back, and that bytes which are cut, altered or extended are refused. The tests share one sample
 * carry, filled with values that are awkward to store.
 */
#include "common/shared_block.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace quil {
namespace {

ChainCarry sampleCarry() {
  ChainCarry carry;
  carry.block.recordCount = 2;
  carry.block.field(1, 1) = "1";
  // A comma and quotes inside a value would split it in a format that relied on separators.
  carry.block.field(1, 4) = "Smith, \"Jr\"";
  carry.block.field(2, 15) = cp("Señor ░");
  carry.block.field(300, 15) = "last";
  carry.block.menuChoice = "4";
  carry.block.topBorder = cp("╔═╗");
  carry.block.fileName = "TEST.DAT";
  carry.block.date = "12-20-2026";
  carry.screen.cells[24][79] = Cell{'Z', 0x4F};
  carry.screen.row = 12;
  carry.screen.column = 80;
  // Column 80 with a pending wrap differs from column 80 alone: the next character belongs on the
  // next row.
  carry.screen.pendingWrap = true;
  carry.screen.foreground = 31;
  carry.screen.background = 15;
  carry.capsLock = true;
  // The explicit length, 5 + 1 + 5, keeps the zero byte and what follows it.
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
  EXPECT_FALSE(back->numLock);
  EXPECT_EQ(back->terminalState, carry.terminalState);
}

TEST(ChainCarry, ADamagedCarryIsRefusedNeverTrusted) {
  const std::string good = serializeCarry(sampleCarry());
  EXPECT_FALSE(deserializeCarry(""));
  EXPECT_FALSE(deserializeCarry("garbage"));
  EXPECT_FALSE(deserializeCarry(good.substr(0, good.size() / 2)));
  // One flipped bit is enough, wherever it falls: near the start, in the middle or in the last
  // byte.
  for (std::size_t at : {std::size_t{12}, good.size() / 3, good.size() - 20, good.size() - 1}) {
    std::string damaged = good;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x40);
    EXPECT_FALSE(deserializeCarry(damaged)) << "byte " << at;
  }
  EXPECT_FALSE(deserializeCarry(good + "x"));
}

TEST(ChainCarry, ARecordCountOutsideTheTableIsRefused) {
  ChainCarry carry = sampleCarry();
  // Position 300 is in use in the sample; 301 is the first count refused.
  carry.block.recordCount = 301;
  EXPECT_FALSE(deserializeCarry(serializeCarry(carry)));
  carry.block.recordCount = -1;
  EXPECT_FALSE(deserializeCarry(serializeCarry(carry)));
}

}  // namespace
}  // namespace quil
