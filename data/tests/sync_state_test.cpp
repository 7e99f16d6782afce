/*
 * Checks that an encoded sync state decodes to an equal one, and that damaged text decodes to no
 * state at all. Both tests start from awkwardState, whose values hold the tabs, line ends and
 * backslashes that a form made of lines and tabs has to escape.
 */
#include "data/sync_state.h"

#include <gtest/gtest.h>

namespace quil::data {
namespace {

SyncState awkwardState() {
  RecordFields base;
  base[field::kFirstName] =
      "Ren\x82"
      "e\tQ.";
  base[field::kLastName] = "back\\slash";
  base[field::kCompany] = "CR\rin it";
  // These are two characters, a backslash and a t; they must not come back as a tab.
  base[field::kNotes] = "\\t is no tab";
  base[field::kSalutation] = "";
  RecordFields other;
  other[field::kLastName] = "Baker";
  return {"/home/ann/.local/share/quil-contacts/contacts", "Mail\tList", {{"uid-1", base}, {"u\\2", other}}};
}

TEST(SyncState, WhatIsWrittenIsReadBack) {
  const SyncState state = awkwardState();
  const std::optional<SyncState> back = decodeSyncState(encodeSyncState(state));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, state);

  SyncState plain{"/books/c", std::nullopt, {}};
  const std::optional<SyncState> none = decodeSyncState(encodeSyncState(plain));
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, plain);
  EXPECT_FALSE(none->category);
}

TEST(SyncState, ADamagedFileIsNoState) {
  const std::string whole = encodeSyncState(awkwardState());
  // Runs from the first pair line to the end, so it holds both pairs. Put after head twice, it
  // repeats each UID.
  const std::string pair = whole.substr(whole.find("pair\t"));
  const std::string head = whole.substr(0, whole.find("pair\t"));
  // Fourteen tabs give the unknown-escape row fourteen empty fields after its UID.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another header", "quil-data sync state 2\nbook\t/x\n"},
      {"cut short in a line", whole.substr(0, whole.size() - 3)},
      {"no book", "quil-data sync state 1\n" + pair},
      {"two of one UID", head + pair + pair},
      {"a field too few", head + "pair\tu\t1\t2\n"},
      {"an unknown escape", head + "pair\tu\\x" + std::string(14, '\t') + "\n"},
      {"an unknown line", head + "card\tu\n"},
  };
  for (const auto& c : cases) EXPECT_FALSE(decodeSyncState(c.bytes)) << c.name;
  EXPECT_EQ(syncStateFileName("CLIENTS.DAT"), ".CLIENTS.sync");
}

}  // namespace
}  // namespace quil::data
