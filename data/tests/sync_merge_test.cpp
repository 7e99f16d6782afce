/*
 * Drives mergeSync with tables of small scenarios, each giving the state of the last sync, the
 * records and cards as they stand now, and the exact outcome expected. The tests hand their cases
 * to one checker, which runs the merge with predictable new uids and compares records, card
 * writes, removals, conflicts, counts and the new state. Contacts are built by small helpers that
 * copy and alter a few shared constants, so two versions of a contact differ just where a case
 * needs it. The groups cover edits to paired contacts, first pairing, recognition after
 * renumbering, ambiguous matches and cards outside the category.
 */
#include "data/sync_merge.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quil::data {
namespace {

// City and zip are the same for all contacts built here, and the phone and street defaults are
// shared too. Agreement on those fields alone is therefore no sign of the same person. The number
// is left unset, so a built contact can serve both as input, once numbered, and as expected
// output.
RecordFields contact(const std::string& first, const std::string& last, const std::string& company,
                     const std::string& phone = "555-0100", const std::string& street = "1 Main St") {
  RecordFields fields;
  fields[field::kFirstName] = first;
  fields[field::kLastName] = last;
  fields[field::kCompany] = company;
  fields[field::kTelephone] = phone;
  fields[field::kStreet] = street;
  fields[field::kCityState] = "Springfield, IL";
  fields[field::kZipCode] = "62701";
  // The salutation is taken from the first name here and does not follow later changes: a contact
  // altered through with() keeps its old salutation unless that is altered as well.
  fields[field::kSalutation] = first;
  return fields;
}

// Gives a record its place in the file. An empty number stands for a record that was deleted but
// not yet filed, which the merge must treat as gone even though its other fields are still there.
RecordFields numbered(RecordFields fields, const std::string& number) {
  fields[field::kNumber] = number;
  return fields;
}

// Takes the fields by value, so the shared constants stay untouched and calls can be nested to
// change several fields.
RecordFields with(RecordFields fields, int f, const std::string& value) {
  fields[f] = value;
  return fields;
}

// These constants are built at run time in the order they are written, and the two variants of Ann
// copy kAnn, so kAnn has to stay above them.
const RecordFields kAnn = contact("Ann", "Abbot", "Abbot Bakery");
const RecordFields kAnnPhone = with(kAnn, field::kTelephone, "555-0199");  // changed in the file
// The two variants change different fields on purpose. When both sides changed, a merge field by
// field would give the new phone with the new street; the expected result is kAnnPhone whole,
// still at 1 Main St.
const RecordFields kAnnStreet = with(kAnn, field::kStreet, "2 Elm St");    // changed on the card
// Bob has no company, so the cases that pair him on a first sync also show that a name with an
// empty company is enough to match on.
const RecordFields kBob = contact("Bob", "Baker", "", "555-0101", "3 Oak Ave");
const RecordFields kCat = contact("Cat", "Cole", "Cole & Co", "555-0102", "4 Pine Rd");
const RecordFields kDan = contact("Dan", "Dunn", "", "555-0103", "5 Ash Ct");

// A card with listed set to false is in the book but outside the category being synced.
BookCard card(const std::string& uid, const RecordFields& fields, bool listed = true) {
  return {uid, fields, listed};
}

// One row of a table, filled by position. Several neighbouring members share a type, such as
// removals and conflicts or the two counts, so swapping them would still compile and quietly
// change what the rows mean.
struct Case {
  const char* name;
  // The pairs left by the last sync: a uid with the fields both sides held then. Comparing each
  // side with that base is what tells an edit from a deletion or an addition. An empty list means
  // a first sync.
  std::vector<SyncedPair> state;
  std::vector<RecordFields> records;  // the file now
  std::vector<BookCard> cards;        // the book now
  // Uids of cards that exist but could not be read, and so are absent from cards. Without this set
  // such a card would look deleted: Ann's changed record would then be written out as a card that
  // comes back.
  std::set<std::string> unreadable;
  // What the merge must give.
  std::vector<RecordFields> file;  // the records afterwards, without their numbers
  // Compared in order, as are the removals and conflicts, so a row must list them in the order the
  // merge gives them.
  std::vector<CardWrite> writes;
  std::vector<std::string> removals;
  std::vector<std::string> conflicts;
  // Counts are added, changed, removed, and tell what the merge did to the file; bookCounts does
  // the same for the cards. A card edited in the book thus gives {0, 1, 0} here. A conflict is
  // counted on neither side, although its card is written.
  SideCounts fileCounts;
  SideCounts bookCounts;
  std::vector<SyncedPair> after;  // the state afterwards
};

// The order of pairs in the state is not part of what is tested, so both lists are put in uid
// order before they are compared. The argument is a copy, which leaves the result itself as it
// was.
std::vector<SyncedPair> sorted(std::vector<SyncedPair> pairs) {
  std::sort(pairs.begin(), pairs.end(),
            [](const SyncedPair& a, const SyncedPair& b) { return a.uid < b.uid; });
  return pairs;
}

// Has to return void, because the ASSERT inside ends the function on failure. That ends one case;
// the caller's loop goes on to the next.
void expectMerge(const Case& c) {
  // Many cases run inside one test, so the name is attached to each failure to tell which row it
  // came from.
  SCOPED_TRACE(c.name);
  int made = 0;
  // The uid maker counts from one for each case, so the first new card is new-1 and the next
  // new-2. A merge that asked for a uid it did not need, or asked in another order, would shift
  // these names and fail the case.
  const MergeResult result =
      mergeSync({c.records, c.cards, c.unreadable, c.state}, [&] { return "new-" + std::to_string(++made); });
  std::vector<RecordFields> file;
  for (std::size_t i = 0; i < result.records.size(); ++i) {
    // Numbers must run from 1 without gaps after the merge. When Bob's record goes, Cat moves from
    // 3 to 2.
    EXPECT_EQ(result.records[i][field::kNumber], std::to_string(i + 1)) << "numbered as filing numbers";
    // The number was checked just above and is emptied here, so that the record equals the
    // constants, which never set one.
    file.push_back(with(result.records[i], field::kNumber, ""));
  }
  EXPECT_EQ(file, c.file);
  EXPECT_EQ(result.cardWrites, c.writes);
  EXPECT_EQ(result.cardRemovals, c.removals);
  std::vector<std::string> conflicts;
  for (const Conflict& conflict : result.conflicts) {
    conflicts.push_back(conflict.uid);
    // The card's version is kept aside; the record's is what both hold.
    const auto write = std::find_if(result.cardWrites.begin(), result.cardWrites.end(),
                                    [&](const CardWrite& w) { return w.uid == conflict.uid; });
    // Stops here if the conflict has no card write, since the next check would otherwise read
    // through the end iterator.
    ASSERT_NE(write, result.cardWrites.end());
    EXPECT_EQ(write->fields, conflict.record);
    // A conflict is reported only where the two versions really differ; the same edit made on both
    // sides gives none.
    EXPECT_NE(conflict.card, conflict.record);
  }
  EXPECT_EQ(conflicts, c.conflicts);
  EXPECT_EQ(result.file, c.fileCounts);
  EXPECT_EQ(result.book, c.bookCounts);
  // The flag follows the counts, not the numbering: renumbering alone, or dropping a record
  // already deleted by an emptied number, leaves it false.
  EXPECT_EQ(result.recordsChanged, c.fileCounts != SideCounts{});
  EXPECT_EQ(sorted(result.state), sorted(c.after));
  // Each pair left in the state holds what the file now holds.
  for (const SyncedPair& pair : result.state) {
    // A pair held back keeps its old base while the file may already hold an edit, as with Ann,
    // whose base stays kAnn beside the record kAnnPhone. The pending change is then still visible
    // to a later sync.
    if (c.unreadable.count(pair.uid)) continue;
    EXPECT_NE(std::find(file.begin(), file.end(), pair.base), file.end()) << pair.uid;
  }
}

// Bob stays the same throughout, to show that handling Ann leaves her neighbour alone. An edit
// outweighs a deletion on the other side: a changed record brings back its card, and a changed
// card brings back its record, which goes to the end of the file.
TEST(SyncMerge, EachChangeOnEitherSideOfAPairedContact) {
  // Also the expected state of the cases in which nothing may move, so those rows compare the
  // outcome with the very pairs that went in.
  const std::vector<SyncedPair> annWasSynced = {{"u-ann", kAnn}, {"u-bob", kBob}};
  const std::vector<Case> cases = {
      {"unchanged on both sides",
       annWasSynced,
       {numbered(kAnn, "1"), numbered(kBob, "2")},
       {card("u-ann", kAnn), card("u-bob", kBob)},
       {},
       {kAnn, kBob},
       {},
       {},
       {},
       {},
       {},
       annWasSynced},
      {"changed on the card",
       annWasSynced,
       {numbered(kAnn, "1"), numbered(kBob, "2")},
       {card("u-ann", kAnnStreet), card("u-bob", kBob)},
       {},
       {kAnnStreet, kBob},
       {},
       {},
       {},
       {0, 1, 0},
       {},
       {{"u-ann", kAnnStreet}, {"u-bob", kBob}}},
      {"deleted on the card",
       annWasSynced,
       {numbered(kAnn, "1"), numbered(kBob, "2")},
       {card("u-bob", kBob)},
       {},
       {kBob},
       {},
       {},
       {},
       {0, 0, 1},
       {},
       {{"u-bob", kBob}}},
      {"changed in the file",
       annWasSynced,
       {numbered(kAnnPhone, "1"), numbered(kBob, "2")},
       {card("u-ann", kAnn), card("u-bob", kBob)},
       {},
       {kAnnPhone, kBob},
       {{"u-ann", kAnnPhone}},
       {},
       {},
       {},
       {0, 1, 0},
       {{"u-ann", kAnnPhone}, {"u-bob", kBob}}},
      {"changed on both sides alike",
       annWasSynced,
       {numbered(kAnnPhone, "1"), numbered(kBob, "2")},
       {card("u-ann", kAnnPhone), card("u-bob", kBob)},
       {},
       {kAnnPhone, kBob},
       {},
       {},
       {},
       {},
       {},
       {{"u-ann", kAnnPhone}, {"u-bob", kBob}}},
      {"changed on both sides differently: the record wins",
       annWasSynced,
       {numbered(kAnnPhone, "1"), numbered(kBob, "2")},
       {card("u-ann", kAnnStreet), card("u-bob", kBob)},
       {},
       {kAnnPhone, kBob},
       {{"u-ann", kAnnPhone}},
       {},
       {"u-ann"},
       {},
       {},
       {{"u-ann", kAnnPhone}, {"u-bob", kBob}}},
      {"changed in the file, deleted on the card: the card comes back",
       annWasSynced,
       {numbered(kAnnPhone, "1"), numbered(kBob, "2")},
       {card("u-bob", kBob)},
       {},
       {kAnnPhone, kBob},
       {{"u-ann", kAnnPhone}},
       {},
       {},
       {},
       {1, 0, 0},
       {{"u-ann", kAnnPhone}, {"u-bob", kBob}}},
      {"deleted in the file",
       annWasSynced,
       {numbered(kBob, "1")},
       {card("u-ann", kAnn), card("u-bob", kBob)},
       {},
       {kBob},
       {},
       {"u-ann"},
       {},
       {},
       {0, 0, 1},
       {{"u-bob", kBob}}},
      {"deleted in the file, changed on the card: the record comes back",
       annWasSynced,
       {numbered(kBob, "1")},
       {card("u-ann", kAnnStreet), card("u-bob", kBob)},
       {},
       {kBob, kAnnStreet},
       {},
       {},
       {},
       {1, 0, 0},
       {},
       {{"u-ann", kAnnStreet}, {"u-bob", kBob}}},
      {"deleted on both sides",
       annWasSynced,
       {numbered(kBob, "1")},
       {card("u-bob", kBob)},
       {},
       {kBob},
       {},
       {},
       {},
       {},
       {},
       {{"u-bob", kBob}}},
      {"deleted in the file but not yet filed: the number emptied",
       annWasSynced,
       {numbered(kAnn, ""), numbered(kBob, "2")},
       {card("u-ann", kAnn), card("u-bob", kBob)},
       {},
       {kBob},
       {},
       {"u-ann"},
       {},
       {},
       {0, 0, 1},
       {{"u-bob", kBob}}},
      {"a card that cannot be read holds back its pair",
       annWasSynced,
       {numbered(kAnnPhone, "1"), numbered(kBob, "2")},
       {card("u-bob", kBob)},
       {"u-ann"},
       {kAnnPhone, kBob},
       {},
       {},
       {},
       {},
       {},
       annWasSynced},
  };
  for (const Case& c : cases) expectMerge(c);
}

// Without a state, pairing rests on name and company, then on the other fields. The two Jo Smith
// cards are given in reverse order, so pairing by position would fail. A contact with neither name
// nor company stays unpaired even when all its fields agree, and both sides gain a copy. Of three
// equal Bobs with two known pairs, the third gets a new card. Dan's card is listed before Cat's,
// yet their records are added as Cat, Dan.
TEST(SyncMerge, NewOnEitherSideAndTheFirstSync) {
  const std::vector<Case> cases = {
      {"a new record gets a new card",
       {{"u-bob", kBob}},
       {numbered(kBob, "1"), numbered(kCat, "2")},
       {card("u-bob", kBob)},
       {},
       {kBob, kCat},
       {{"new-1", kCat}},
       {},
       {},
       {},
       {1, 0, 0},
       {{"u-bob", kBob}, {"new-1", kCat}}},
      {"a new card gets a new record, after the others",
       {{"u-bob", kBob}},
       {numbered(kBob, "1")},
       {card("u-dan", kDan), card("u-bob", kBob), card("u-cat", kCat)},
       {},
       {kBob, kCat, kDan},
       {},
       {},
       {},
       {2, 0, 0},
       {},
       {{"u-bob", kBob}, {"u-cat", kCat}, {"u-dan", kDan}}},
      {"the first sync pairs a record and a card that agree on name and company",
       {},
       {numbered(kAnn, "1"), numbered(kBob, "2")},
       {card("x1", kBob), card("x2", kCat)},
       {},
       {kAnn, kBob, kCat},
       {{"new-1", kAnn}},
       {},
       {},
       {1, 0, 0},
       {1, 0, 0},
       {{"new-1", kAnn}, {"x1", kBob}, {"x2", kCat}}},
      {"the first sync meets a record and a card of one name that differ: the record wins",
       {},
       {numbered(kAnnPhone, "1")},
       {card("x1", kAnnStreet)},
       {},
       {kAnnPhone},
       {{"x1", kAnnPhone}},
       {},
       {"x1"},
       {},
       {},
       {{"x1", kAnnPhone}}},
      {"names are compared without regard to case and blanks",
       {},
       {numbered(with(kBob, field::kFirstName, "  BOB "), "1")},
       {card("x1", kBob)},
       {},
       {with(kBob, field::kFirstName, "  BOB ")},
       {{"x1", with(kBob, field::kFirstName, "  BOB ")}},
       {},
       {"x1"},
       {},
       {},
       {{"x1", with(kBob, field::kFirstName, "  BOB ")}}},
      {"two of one name pair by what else agrees",
       {},
       {numbered(contact("Jo", "Smith", "Acme", "555-0001", "1 A St"), "1"),
        numbered(contact("Jo", "Smith", "Acme", "555-0002", "2 B St"), "2")},
       {card("x2", contact("Jo", "Smith", "Acme", "555-0002", "2 B St")),
        card("x1", contact("Jo", "Smith", "Acme", "555-0001", "1 A St"))},
       {},
       {contact("Jo", "Smith", "Acme", "555-0001", "1 A St"),
        contact("Jo", "Smith", "Acme", "555-0002", "2 B St")},
       {},
       {},
       {},
       {},
       {},
       {{"x1", contact("Jo", "Smith", "Acme", "555-0001", "1 A St")},
        {"x2", contact("Jo", "Smith", "Acme", "555-0002", "2 B St")}}},
      {"a record without name or company is paired with nothing",
       {},
       {numbered(contact("", "", "", "555-0100", "1 Main St"), "1")},
       {card("x1", contact("", "", "", "555-0100", "1 Main St"))},
       {},
       {contact("", "", "", "555-0100", "1 Main St"), contact("", "", "", "555-0100", "1 Main St")},
       {{"new-1", contact("", "", "", "555-0100", "1 Main St")}},
       {},
       {},
       {1, 0, 0},
       {1, 0, 0},
       {{"new-1", contact("", "", "", "555-0100", "1 Main St")},
        {"x1", contact("", "", "", "555-0100", "1 Main St")}}},
      {"two like records synced before are paired one each",
       {{"u1", kBob}, {"u2", kBob}},
       {numbered(kBob, "1"), numbered(kBob, "2"), numbered(kBob, "3")},
       {card("u1", kBob), card("u2", kBob)},
       {},
       {kBob, kBob, kBob},
       {{"new-1", kBob}},
       {},
       {},
       {},
       {1, 0, 0},
       {{"u1", kBob}, {"u2", kBob}, {"new-1", kBob}}},
  };
  for (const Case& c : cases) expectMerge(c);
}

// Numbers change when the file is sorted or filed, so a record's number cannot tell which pair it
// belongs to. The cases move records to numbers another contact held before and expect the old
// uids to follow the content.
TEST(SyncMerge, RecordsAreKnownAgainAfterFilingAndSorting) {
  const std::vector<SyncedPair> synced = {{"u-ann", kAnn}, {"u-bob", kBob}, {"u-cat", kCat}};
  const std::vector<BookCard> cards = {card("u-ann", kAnn), card("u-bob", kBob), card("u-cat", kCat)};
  // Changes the last name alone. The name no longer matches the base, but company, phone and
  // street do, which is enough to keep u-ann. Dan in Ann's old place shares little more than city
  // and zip with her, and so counts as a new contact.
  const RecordFields annRenamed = with(kAnn, field::kLastName, "Abbott");
  const std::vector<Case> cases = {
      {"sorted by company and filed: renumbered, nothing changed",
       synced,
       {numbered(kBob, "1"), numbered(kAnn, "2"), numbered(kCat, "3")},
       cards,
       {},
       {kBob, kAnn, kCat},
       {},
       {},
       {},
       {},
       {},
       synced},
      {"a record deleted and the others renumbered by filing",
       synced,
       {numbered(kAnn, "1"), numbered(kCat, "2")},
       cards,
       {},
       {kAnn, kCat},
       {},
       {"u-bob"},
       {},
       {},
       {0, 0, 1},
       {{"u-ann", kAnn}, {"u-cat", kCat}}},
      {"a card removed renumbers the records after it",
       synced,
       {numbered(kAnn, "1"), numbered(kBob, "2"), numbered(kCat, "3")},
       {card("u-ann", kAnn), card("u-cat", kCat)},
       {},
       {kAnn, kCat},
       {},
       {},
       {},
       {0, 0, 1},
       {},
       {{"u-ann", kAnn}, {"u-cat", kCat}}},
      {"a changed record, sorted to another place, is known by its name",
       synced,
       {numbered(kCat, "1"), numbered(kBob, "2"), numbered(kAnnPhone, "3")},
       cards,
       {},
       {kCat, kBob, kAnnPhone},
       {{"u-ann", kAnnPhone}},
       {},
       {},
       {},
       {0, 1, 0},
       {{"u-ann", kAnnPhone}, {"u-bob", kBob}, {"u-cat", kCat}}},
      {"a corrected name is known by the rest of the record",
       synced,
       {numbered(annRenamed, "1"), numbered(kBob, "2"), numbered(kCat, "3")},
       cards,
       {},
       {annRenamed, kBob, kCat},
       {{"u-ann", annRenamed}},
       {},
       {},
       {},
       {0, 1, 0},
       {{"u-ann", annRenamed}, {"u-bob", kBob}, {"u-cat", kCat}}},
      {"a record replaced by another of a new name is a deletion and an addition",
       synced,
       {numbered(kDan, "1"), numbered(kBob, "2"), numbered(kCat, "3")},
       cards,
       {},
       {kDan, kBob, kCat},
       {{"new-1", kDan}},
       {"u-ann"},
       {},
       {},
       {1, 0, 1},
       {{"new-1", kDan}, {"u-bob", kBob}, {"u-cat", kCat}}},
  };
  for (const Case& c : cases) expectMerge(c);
}

// Shows the price of a doubtful match: duplicates are accepted so that neither an edit nor a card
// is lost.
TEST(SyncMerge, InDoubtBothAreKept) {
  // Two of one name and company, both changed past telling which is which.
  const RecordFields first = contact("Jo", "Smith", "Acme", "555-0001", "1 A St");
  const RecordFields second = contact("Jo", "Smith", "Acme", "555-0002", "2 B St");
  // Phone and street are the only fields in which the two contacts differed, so replacing both
  // makes each record resemble either card equally. Nothing is left to choose by.
  const RecordFields firstNow = with(with(first, field::kTelephone, "555-0009"), field::kStreet, "9 Z St");
  const RecordFields secondNow = with(with(second, field::kTelephone, "555-0008"), field::kStreet, "8 Y St");
  // Both records get new cards and both old cards come back as records, so two on each side become
  // four, with no removal and no conflict.
  expectMerge({"nothing is deleted on a guess",
               {{"u1", first}, {"u2", second}},
               {numbered(firstNow, "1"), numbered(secondNow, "2")},
               {card("u1", first), card("u2", second)},
               {},
               {firstNow, secondNow, first, second},
               {{"new-1", firstNow}, {"new-2", secondNow}},
               {},
               {},
               {2, 0, 0},
               {2, 0, 0},
               {{"u1", first}, {"u2", second}, {"new-1", firstNow}, {"new-2", secondNow}}});
}

// A card outside the category is not brought in by itself, but it can still be matched by a
// record. The write that follows then carries the same fields as the card and serves to make it
// join. For a known pair, leaving the category acts like a deletion on the card side: the record
// goes but the card is not removed from the book, and a changed record brings it back, counted as
// added rather than changed.
TEST(SyncMerge, TheCategoryLimitsWhatComesIn) {
  const std::vector<Case> cases = {
      {"a card outside the category stays out",
       {},
       {numbered(kBob, "1")},
       {card("x1", kBob), card("x2", kCat, false)},
       {},
       {kBob},
       {},
       {},
       {},
       {},
       {},
       {{"x1", kBob}}},
      {"a record meets its card outside the category: the card joins it",
       {},
       {numbered(kCat, "1")},
       {card("x2", kCat, false)},
       {},
       {kCat},
       {{"x2", kCat}},
       {},
       {},
       {},
       {0, 1, 0},
       {{"x2", kCat}}},
      {"a card taken out of the category leaves the file",
       {{"x1", kBob}, {"x2", kCat}},
       {numbered(kBob, "1"), numbered(kCat, "2")},
       {card("x1", kBob), card("x2", kCat, false)},
       {},
       {kBob},
       {},
       {},
       {},
       {0, 0, 1},
       {},
       {{"x1", kBob}}},
      {"a card taken out of the category whose record changed comes back into it",
       {{"x1", kBob}},
       {numbered(with(kBob, field::kNotes, "new"), "1")},
       {card("x1", kBob, false)},
       {},
       {with(kBob, field::kNotes, "new")},
       {{"x1", with(kBob, field::kNotes, "new")}},
       {},
       {},
       {},
       {1, 0, 0},
       {{"x1", with(kBob, field::kNotes, "new")}}},
  };
  for (const Case& c : cases) expectMerge(c);
}

}  // namespace
}  // namespace quil::data
