#pragma once
// The three-way merge of a sync between an address file and an address
// book: what each side holds now, against what both held when the last sync
// ended. It works on values only; reading the vdir, writing the cards and
// the file, and keeping the state are the caller's.
//
// Records carry no identifier and filing renumbers them, so a record is
// known again by its content (everything but the number), then by its name
// and company, then, for a corrected name, by the rest of it. A card is
// known by its UID.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/address_book.h"

namespace quil::data {

// A record and a card that the last sync left holding the same values.
struct SyncedPair {
  std::string uid;
  RecordFields base;  // code page 437, the number empty
  bool operator==(const SyncedPair&) const = default;
};

struct BookCard {
  std::string uid;
  RecordFields fields;  // code page 437, the number empty
  // In the category synced (every card is when none is given). A card
  // outside it may still be paired with a new record of the same name.
  bool listed = true;
};

struct MergeInput {
  std::vector<RecordFields> records;  // the address file in file order, deleted records too
  std::vector<BookCard> cards;        // the cards of the book that could be read
  std::set<std::string> unreadable;   // UIDs of cards that are there but could not be read
  std::vector<SyncedPair> state;      // as the last sync left it; empty before the first
};

// A card to write: the card of this UID, or a new one when the book has
// none, gets the record's values.
struct CardWrite {
  std::string uid;
  RecordFields fields;
  bool operator==(const CardWrite&) const = default;
};

// Both sides changed one contact: the record's version is now on both, and
// the card's version is to be kept aside.
struct Conflict {
  std::string uid;
  RecordFields record;
  RecordFields card;
};

struct SideCounts {
  int added = 0;
  int changed = 0;
  int removed = 0;
  bool operator==(const SideCounts&) const = default;
};

struct MergeResult {
  // The address file as it is to be written, renumbered as filing
  // numbers: the records in their order, then those added from cards.
  std::vector<RecordFields> records;
  bool recordsChanged = false;
  std::vector<CardWrite> cardWrites;
  std::vector<std::string> cardRemovals;
  std::vector<Conflict> conflicts;
  std::vector<SyncedPair> state;
  SideCounts file;  // records added, changed and removed
  SideCounts book;  // cards added, changed and removed
};

// `newUid` names each card made for a new record.
MergeResult mergeSync(const MergeInput& input, const std::function<std::string()>& newUid);

}  // namespace quil::data
