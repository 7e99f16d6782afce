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

// One merge, step by step: the records known again, each synced pair
// settled, then what is new on either side.
class Merge {
 public:
  Merge(const MergeInput& input, const std::function<std::string()>& newUid)
      : input_(input),
        newUid_(newUid),
        taken_(input.records.size()),
        recordOfPair_(input.state.size()),
        file_(input.records) {
    contents_.reserve(input.records.size());
    for (const RecordFields& record : input.records) contents_.push_back(contentOf(record));
    for (const RecordFields& content : contents_) recordFields_.push_back(&content);
    for (const SyncedPair& pair : input.state) baseFields_.push_back(&pair.base);
    for (const BookCard& card : input.cards) cardFields_.push_back(&card.fields);
  }

  MergeResult run() {
    knowRecordsAgain();
    for (std::size_t p = 0; p < input_.state.size(); ++p) settle(p);
    meetNewOnes();
    result_.records = file_.records();
    result_.recordsChanged = result_.file != SideCounts{};
    return std::move(result_);
  }

 private:
  bool isFree(std::size_t r) const { return !taken_[r] && isLiveRecord(input_.records[r]); }

  Candidates freeRecords() const {
    Candidates free;
    for (std::size_t r = 0; r < input_.records.size(); ++r)
      if (isFree(r)) free.push_back(r);
    return free;
  }

  // The records as the last sync left them: unchanged ones by content, then
  // changed ones by name and company, then corrected names.
  void knowRecordsAgain() {
    for (std::size_t p = 0; p < input_.state.size(); ++p) {
      for (std::size_t r = 0; r < input_.records.size() && !recordOfPair_[p]; ++r)
        if (isFree(r) && contents_[r] == input_.state[p].base) take(p, r);
    }
    Candidates pairs;
    for (std::size_t p = 0; p < input_.state.size(); ++p)
      if (!recordOfPair_[p]) pairs.push_back(p);
    const Candidates records = freeRecords();
    byName_ = pairByName(records, pairs, recordFields_, baseFields_);
    for (const auto& [r, p] : byName_.pairs) take(p, r);
    Candidates sureRecords, surePairs;
    for (const std::size_t r : records)
      if (isFree(r) && !byName_.doubtfulLeft.count(r)) sureRecords.push_back(r);
    for (const std::size_t p : pairs)
      if (!recordOfPair_[p] && !byName_.doubtfulRight.count(p)) surePairs.push_back(p);
    Pairing renames;
    pairMutualBest(sureRecords, surePairs, recordFields_, baseFields_, renamed, renames);
    for (const auto& [r, p] : renames.pairs) take(p, r);
  }

  void take(std::size_t pair, std::size_t record) {
    recordOfPair_[pair] = record;
    taken_[record] = true;
  }

  void writeCard(const std::string& uid, const RecordFields& content) {
    result_.cardWrites.push_back({uid, content});
  }
  void keep(const std::string& uid, const RecordFields& content) { result_.state.push_back({uid, content}); }

  const BookCard* listedCard(const std::string& uid) const {
    for (const BookCard& card : input_.cards)
      if (card.uid == uid) return card.listed ? &card : nullptr;
    return nullptr;
  }

  void settle(std::size_t p) {
    const SyncedPair& pair = input_.state[p];
    // A card that cannot be read now is neither changed nor gone: both
    // sides wait for it.
    if (input_.unreadable.count(pair.uid)) {
      result_.state.push_back(pair);
      return;
    }
    const BookCard* card = listedCard(pair.uid);
    const std::optional<std::size_t> r = recordOfPair_[p];
    if (r && card)
      settleBoth(pair, *r, *card);
    else if (r)
      settleCardGone(pair, *r);
    else if (card)
      settleRecordGone(pair, *card, byName_.doubtfulRight.count(p) > 0);
  }

  void settleBoth(const SyncedPair& pair, std::size_t r, const BookCard& card) {
    const RecordFields& record = contents_[r];
    const bool recordChanged = record != pair.base;
    const bool cardChanged = card.fields != pair.base;
    if (recordChanged && cardChanged && record != card.fields) {
      result_.conflicts.push_back({pair.uid, record, card.fields});
      writeCard(pair.uid, record);
    } else if (recordChanged && !cardChanged) {
      writeCard(pair.uid, record);
      ++result_.book.changed;
    } else if (cardChanged && !recordChanged) {
      file_.change(r, card.fields);
      ++result_.file.changed;
    }
    keep(pair.uid, recordChanged ? record : card.fields);
  }

  // The card is gone: so goes the record, unless it changed here.
  void settleCardGone(const SyncedPair& pair, std::size_t r) {
    if (contents_[r] == pair.base) {
      file_.remove(r);
      ++result_.file.removed;
      return;
    }
    writeCard(pair.uid, contents_[r]);
    ++result_.book.added;
    keep(pair.uid, contents_[r]);
  }

  // The record is gone: so goes the card, unless it changed there or the
  // record may only have been taken for another.
  void settleRecordGone(const SyncedPair& pair, const BookCard& card, bool inDoubt) {
    if (card.fields == pair.base && !inDoubt) {
      result_.cardRemovals.push_back(pair.uid);
      ++result_.book.removed;
      return;
    }
    file_.add(card.fields);
    ++result_.file.added;
    keep(pair.uid, card.fields);
  }

  // New on either side: a record and a card of the same name and company
  // are one contact (the first sync meets both sides full).
  void meetNewOnes() {
    std::set<std::string> pairedUids;
    for (const SyncedPair& pair : input_.state) pairedUids.insert(pair.uid);
    const Candidates newRecords = freeRecords();
    Candidates newCards;
    for (std::size_t c = 0; c < input_.cards.size(); ++c)
      if (!pairedUids.count(input_.cards[c].uid)) newCards.push_back(c);
    const Pairing met = pairByName(newRecords, newCards, recordFields_, cardFields_);
    std::set<std::size_t> metRecords, metCards;
    for (const auto& [r, c] : met.pairs) {
      metRecords.insert(r);
      metCards.insert(c);
      meet(contents_[r], input_.cards[c]);
    }
    for (const std::size_t r : newRecords) {
      if (metRecords.count(r)) continue;
      const std::string uid = newUid_();
      writeCard(uid, contents_[r]);
      ++result_.book.added;
      keep(uid, contents_[r]);
    }
    for (const std::size_t c : newCards) {
      const BookCard& card = input_.cards[c];
      if (metCards.count(c) || !card.listed) continue;
      file_.add(card.fields);
      ++result_.file.added;
      keep(card.uid, card.fields);
    }
  }

  void meet(const RecordFields& record, const BookCard& card) {
    if (record != card.fields) {
      result_.conflicts.push_back({card.uid, record, card.fields});
      writeCard(card.uid, record);
    } else if (!card.listed) {
      writeCard(card.uid, record);
      ++result_.book.changed;
    }
    keep(card.uid, record);
  }

  const MergeInput& input_;
  const std::function<std::string()>& newUid_;
  std::vector<RecordFields> contents_;
  std::vector<const RecordFields*> recordFields_, baseFields_, cardFields_;
  std::vector<bool> taken_;
  std::vector<std::optional<std::size_t>> recordOfPair_;
  Pairing byName_;
  FileOutcome file_;
  MergeResult result_;
};

}  // namespace

MergeResult mergeSync(const MergeInput& input, const std::function<std::string()>& newUid) {
  return Merge(input, newUid).run();
}

}  // namespace quil::data
