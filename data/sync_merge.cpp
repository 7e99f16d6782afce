#include "data/sync_merge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "common/record.h"
#include "data/contact.h"

namespace quil::data {
namespace {

RecordFields contentOf(const RecordFields& record) {
  RecordFields content = record;
  content[field::kNumber].clear();
  return content;
}

// Lower case, blanks at the ends dropped and runs of blanks made one.
std::string normalised(std::string_view text) {
  std::string out;
  for (const char c : lowerCase(trimmed(text))) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// Name and company; nothing for a record that has neither, which no name
// can tell from another.
std::optional<std::string> nameKey(const RecordFields& fields) {
  const std::string first = normalised(fields[field::kFirstName]);
  const std::string last = normalised(fields[field::kLastName]);
  const std::string company = normalised(fields[field::kCompany]);
  if (first.empty() && last.empty() && company.empty()) return std::nullopt;
  return first + '\n' + last + '\n' + company;
}

int agreement(const RecordFields& a, const RecordFields& b) {
  int same = 0;
  for (int f = field::kNumber + 1; f <= kRecordFields; ++f)
    if (a[f] == b[f] && !trimmed(a[f]).empty()) ++same;
  return same;
}

int difference(const RecordFields& a, const RecordFields& b) {
  int differing = 0;
  for (int f = field::kNumber + 1; f <= kRecordFields; ++f)
    if (a[f] != b[f]) ++differing;
  return differing;
}

// How well two versions of a contact match: the more fields that agree the
// better, then the fewer that differ. Nothing for two that must not pair.
using Score = std::function<std::optional<int>(const RecordFields&, const RecordFields&)>;

std::optional<int> likeness(const RecordFields& a, const RecordFields& b) {
  return agreement(a, b) * 100 - difference(a, b);
}

// A name corrected (the first or the last name kept) with little else
// changed is still the same contact.
std::optional<int> renamed(const RecordFields& a, const RecordFields& b) {
  const auto same = [&](int f) { return !trimmed(a[f]).empty() && normalised(a[f]) == normalised(b[f]); };
  if (!same(field::kFirstName) && !same(field::kLastName)) return std::nullopt;
  if (difference(a, b) > 3) return std::nullopt;
  return likeness(a, b);
}

using Candidates = std::vector<std::size_t>;

struct Pairing {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  // Left over where each side still had candidates for the other: which
  // was which cannot be told.
  std::set<std::size_t> doubtfulLeft, doubtfulRight;
};

// Pairs what is each other's one best match, again and again, until no such
// pair is left.
void pairMutualBest(Candidates& left, Candidates& right, const std::vector<const RecordFields*>& leftFields,
                    const std::vector<const RecordFields*>& rightFields, const Score& score,
                    Pairing& pairing) {
  const auto bestOf = [&](std::size_t one, const Candidates& others,
                          bool fromLeft) -> std::optional<std::size_t> {
    std::optional<std::size_t> best;
    std::optional<int> bestScore;
    bool tie = false;
    for (const std::size_t other : others) {
      const std::optional<int> s = fromLeft ? score(*leftFields[one], *rightFields[other])
                                            : score(*leftFields[other], *rightFields[one]);
      if (!s) continue;
      if (!bestScore || *s > *bestScore) {
        best = other;
        bestScore = s;
        tie = false;
      } else if (*s == *bestScore) {
        tie = true;
      }
    }
    return tie ? std::nullopt : best;
  };
  for (bool progress = true; progress && !left.empty() && !right.empty();) {
    progress = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::optional<std::size_t> r = bestOf(left[i], right, true);
      if (!r || bestOf(*r, left, false) != left[i]) continue;
      pairing.pairs.emplace_back(left[i], *r);
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      right.erase(std::find(right.begin(), right.end(), *r));
      progress = true;
      break;
    }
  }
}

// Pairs left and right versions that agree on name and company.
Pairing pairByName(const Candidates& left, const Candidates& right,
                   const std::vector<const RecordFields*>& leftFields,
                   const std::vector<const RecordFields*>& rightFields) {
  std::map<std::string, std::pair<Candidates, Candidates>> byKey;
  for (const std::size_t l : left)
    if (const auto key = nameKey(*leftFields[l])) byKey[*key].first.push_back(l);
  for (const std::size_t r : right)
    if (const auto key = nameKey(*rightFields[r])) byKey[*key].second.push_back(r);
  Pairing pairing;
  for (auto& [key, sides] : byKey) {
    auto& [lefts, rights] = sides;
    pairMutualBest(lefts, rights, leftFields, rightFields, likeness, pairing);
    if (lefts.empty() || rights.empty()) continue;
    pairing.doubtfulLeft.insert(lefts.begin(), lefts.end());
    pairing.doubtfulRight.insert(rights.begin(), rights.end());
  }
  return pairing;
}

bool comesBefore(const RecordFields& a, const RecordFields& b) {
  const auto order = [](const RecordFields& r) {
    return std::make_tuple(normalised(r[field::kLastName]), normalised(r[field::kFirstName]),
                           normalised(r[field::kCompany]));
  };
  return order(a) < order(b);
}

// What becomes of the records of the file, position by position.
class FileOutcome {
 public:
  explicit FileOutcome(const std::vector<RecordFields>& records) : records_(records) {
    for (const RecordFields& record : records)
      kept_.push_back(isLiveRecord(record) ? std::optional(record) : std::nullopt);
  }
  void change(std::size_t position, const RecordFields& content) {
    RecordFields changed = content;
    changed[field::kNumber] = records_[position][field::kNumber];
    kept_[position] = std::move(changed);
  }
  void remove(std::size_t position) { kept_[position].reset(); }
  void add(const RecordFields& content) { added_.push_back(content); }

  // The file as filing writes it: the live records in order, numbered from 1.
  std::vector<RecordFields> records() const {
    std::vector<RecordFields> out;
    for (const auto& record : kept_)
      if (record) out.push_back(*record);
    std::vector<RecordFields> added = added_;
    std::stable_sort(added.begin(), added.end(), comesBefore);
    out.insert(out.end(), added.begin(), added.end());
    for (std::size_t i = 0; i < out.size(); ++i) out[i][field::kNumber] = recordNumberText(double(i + 1));
    return out;
  }

 private:
  const std::vector<RecordFields>& records_;
  std::vector<std::optional<RecordFields>> kept_;
  std::vector<RecordFields> added_;
};

}  // namespace

MergeResult mergeSync(const MergeInput& input, const std::function<std::string()>& newUid) {
  const std::vector<RecordFields>& records = input.records;
  const std::vector<SyncedPair>& state = input.state;
  std::vector<RecordFields> contents;
  for (const RecordFields& record : records) contents.push_back(contentOf(record));
  std::vector<const RecordFields*> recordFields, baseFields, cardFields;
  for (const RecordFields& content : contents) recordFields.push_back(&content);
  for (const SyncedPair& pair : state) baseFields.push_back(&pair.base);
  for (const BookCard& card : input.cards) cardFields.push_back(&card.fields);

  // The records as the last sync left them: unchanged ones by content, then
  // changed ones by name and company, then corrected names.
  std::vector<std::optional<std::size_t>> recordOfPair(state.size());
  std::vector<bool> taken(records.size());
  for (std::size_t p = 0; p < state.size(); ++p)
    for (std::size_t r = 0; r < records.size(); ++r)
      if (!taken[r] && isLiveRecord(records[r]) && contents[r] == state[p].base) {
        recordOfPair[p] = r;
        taken[r] = true;
        break;
      }
  Candidates leftRecords, leftPairs;
  for (std::size_t r = 0; r < records.size(); ++r)
    if (!taken[r] && isLiveRecord(records[r])) leftRecords.push_back(r);
  for (std::size_t p = 0; p < state.size(); ++p)
    if (!recordOfPair[p]) leftPairs.push_back(p);
  Pairing byName = pairByName(leftRecords, leftPairs, recordFields, baseFields);
  Candidates sureRecords, surePairs;
  for (const std::size_t r : leftRecords)
    if (!byName.doubtfulLeft.count(r)) sureRecords.push_back(r);
  for (const std::size_t p : leftPairs)
    if (!byName.doubtfulRight.count(p)) surePairs.push_back(p);
  // Those paired by name are no candidates for a rename.
  for (const auto& [r, p] : byName.pairs) {
    sureRecords.erase(std::remove(sureRecords.begin(), sureRecords.end(), r), sureRecords.end());
    surePairs.erase(std::remove(surePairs.begin(), surePairs.end(), p), surePairs.end());
  }
  pairMutualBest(sureRecords, surePairs, recordFields, baseFields, renamed, byName);
  for (const auto& [r, p] : byName.pairs) {
    recordOfPair[p] = r;
    taken[r] = true;
  }

  std::map<std::string, const BookCard*> cardOfUid;
  for (const BookCard& card : input.cards) cardOfUid.emplace(card.uid, &card);
  std::set<std::string> pairedUids;
  for (const SyncedPair& pair : state) pairedUids.insert(pair.uid);

  MergeResult result;
  FileOutcome file(records);
  const auto writeCard = [&](const std::string& uid, const RecordFields& content) {
    result.cardWrites.push_back({uid, content});
  };
  const auto keep = [&](const std::string& uid, const RecordFields& content) {
    result.state.push_back({uid, content});
  };

  for (std::size_t p = 0; p < state.size(); ++p) {
    const SyncedPair& pair = state[p];
    // A card that cannot be read now is neither changed nor gone: both
    // sides wait for it.
    if (input.unreadable.count(pair.uid)) {
      result.state.push_back(pair);
      continue;
    }
    const auto found = cardOfUid.find(pair.uid);
    const BookCard* card = found != cardOfUid.end() && found->second->listed ? found->second : nullptr;
    const std::optional<std::size_t> r = recordOfPair[p];
    const bool recordChanged = r && contents[*r] != pair.base;
    const bool cardChanged = card && card->fields != pair.base;
    if (r && card) {
      if (recordChanged && cardChanged && contents[*r] != card->fields) {
        result.conflicts.push_back({pair.uid, contents[*r], card->fields});
        writeCard(pair.uid, contents[*r]);
      } else if (recordChanged && !cardChanged) {
        writeCard(pair.uid, contents[*r]);
        ++result.book.changed;
      } else if (cardChanged && !recordChanged) {
        file.change(*r, card->fields);
        ++result.file.changed;
      }
      keep(pair.uid, recordChanged ? contents[*r] : card->fields);
    } else if (r) {
      // The card is gone: so goes the record, unless it changed here.
      if (recordChanged) {
        writeCard(pair.uid, contents[*r]);
        ++result.book.added;
        keep(pair.uid, contents[*r]);
      } else {
        file.remove(*r);
        ++result.file.removed;
      }
    } else if (card) {
      // The record is gone: so goes the card, unless it changed there or
      // the record may only have been taken for another.
      if (cardChanged || byName.doubtfulRight.count(p)) {
        file.add(card->fields);
        ++result.file.added;
        keep(pair.uid, card->fields);
      } else {
        result.cardRemovals.push_back(pair.uid);
        ++result.book.removed;
      }
    }
  }

  // New on either side: a record and a card of the same name and company
  // are one contact (the first sync meets both sides full).
  Candidates newRecords, newCards;
  for (std::size_t r = 0; r < records.size(); ++r)
    if (!taken[r] && isLiveRecord(records[r])) newRecords.push_back(r);
  for (std::size_t c = 0; c < input.cards.size(); ++c)
    if (!pairedUids.count(input.cards[c].uid)) newCards.push_back(c);
  const Pairing met = pairByName(newRecords, newCards, recordFields, cardFields);
  std::set<std::size_t> metRecords, metCards;
  for (const auto& [r, c] : met.pairs) {
    const BookCard& card = input.cards[c];
    metRecords.insert(r);
    metCards.insert(c);
    if (contents[r] != card.fields) {
      result.conflicts.push_back({card.uid, contents[r], card.fields});
      writeCard(card.uid, contents[r]);
    } else if (!card.listed) {
      writeCard(card.uid, contents[r]);
      ++result.book.changed;
    }
    keep(card.uid, contents[r]);
  }
  for (const std::size_t r : newRecords) {
    if (metRecords.count(r)) continue;
    const std::string uid = newUid();
    writeCard(uid, contents[r]);
    ++result.book.added;
    keep(uid, contents[r]);
  }
  for (const std::size_t c : newCards) {
    const BookCard& card = input.cards[c];
    if (metCards.count(c) || !card.listed) continue;
    file.add(card.fields);
    ++result.file.added;
    keep(card.uid, card.fields);
  }

  result.records = file.records();
  result.recordsChanged = result.file != SideCounts{};
  return result;
}

}  // namespace quil::data
