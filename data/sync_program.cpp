#include "data/sync_program.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <random>
#include <set>

#include "common/text.h"
#include "data/contact.h"
#include "data/file_replace.h"
#include "data/sync_merge.h"
#include "data/sync_state.h"
#include "data/text_conversion.h"
#include "data/vdir_card.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;

// A refusal or failure ends the sync with its text.
struct Refused {
  std::string text;
};

constexpr std::string_view kCardExtension = ".vcf";

// A random (version 4) UUID, the UID of a card made for a new record.
std::string newUid() {
  std::random_device random;
  std::array<unsigned char, 16> bytes{};
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random() & 0xFF);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string uid;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    uid += hex;
  }
  return uid;
}

// A card's file is named after its UID when the UID makes a plain file name.
bool isPlainFileName(std::string_view uid) {
  if (uid.empty() || uid.size() > 200 || uid.front() == '.') return false;
  return std::all_of(uid.begin(), uid.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '@';
  });
}

std::string shownName(const RecordFields& fields) {
  std::string name = trimmed(trimmed(fields[field::kFirstName]) + " " + trimmed(fields[field::kLastName]));
  const std::string company = trimmed(fields[field::kCompany]);
  if (!company.empty()) name += name.empty() ? company : ", " + company;
  return fromCodePage437(name.empty() ? "(no name)" : name);
}

struct BookItem {
  fs::path path;
  std::string text;
};

// The address book as its folder holds it now.
struct Book {
  fs::path folder;
  std::map<std::string, BookItem> items;  // by UID
  std::set<std::string> fileNames;        // of every card file, with a UID or not
  std::vector<BookCard> cards;            // those a record can be made of
  std::set<std::string> unreadable;       // UIDs of the synced cards that cannot be read now
  std::size_t files = 0;
  std::size_t listed = 0;  // cards of the category
};

Book readBook(const fs::path& folder, const std::optional<std::string>& category,
              const std::set<std::string>& synced, std::ostream& errors) {
  Book book;
  book.folder = folder;
  std::vector<fs::path> paths;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.' || lowerCase(entry.path().extension().string()) != kCardExtension) continue;
    if (entry.is_regular_file(error)) paths.push_back(entry.path());
  }
  if (error) throw Refused{"cannot read the address book " + folder.string() + ": " + error.message()};
  std::sort(paths.begin(), paths.end());
  std::size_t empty = 0;
  for (const fs::path& path : paths) {
    ++book.files;
    book.fileNames.insert(path.filename().string());
    const std::string shown = path.filename().string();
    std::optional<std::string> text = readWholeFile(path);
    if (!text) throw Refused{"cannot read " + path.string() + ": " + std::strerror(errno)};
    VdirCard card = readVdirCard(*text);
    // The file's name is the server's business; the card is known by its UID.
    if (card.uid.empty()) {
      errors << "quil-data: " << shown << ": left alone: the card has no UID\n";
      continue;
    }
    if (book.items.count(card.uid)) {
      errors << "quil-data: " << shown << ": left alone: another card of the book has its UID " << card.uid
             << "\n";
      continue;
    }
    const bool listed = !category || hasCategory(card, *category);
    book.items.emplace(card.uid, BookItem{path, std::move(*text)});
    if (card.fields) {
      book.cards.push_back({card.uid, *card.fields, listed});
      if (listed) ++book.listed;
      continue;
    }
    if (synced.count(card.uid)) {
      book.unreadable.insert(card.uid);
      errors << "quil-data: " << shown << ": cannot be read (" << card.problem
             << "); its record waits until it can\n";
    } else if (listed && card.problem == kNothingToFile) {
      ++empty;
    } else if (listed) {
      errors << "quil-data: " << shown << ": left out: " << card.problem << "\n";
    }
  }
  if (empty > 0)
    errors << "quil-data: " << plural(empty, "card holds", "cards hold")
           << " nothing an address record holds (no name, company, address or telephone); left out\n";
  return book;
}

struct FileWrite {
  fs::path path;
  std::string text;
};

// The merge with every card turned into the bytes to write. A card that
// cannot be made to read as its record is held back like a card that
// cannot be read, and the merge is made again without it.
struct Plan {
  MergeResult merge;
  std::vector<FileWrite> cardWrites;
  std::vector<fs::path> cardRemovals;
};

Plan planSync(const std::vector<RecordFields>& records, Book& book, const std::vector<SyncedPair>& state,
              const std::optional<std::string>& category, std::ostream& errors) {
  for (;;) {
    Plan plan;
    plan.merge = mergeSync({records, book.cards, book.unreadable, state}, newUid);
    std::set<std::string> names = book.fileNames;
    std::optional<std::string> failed;
    for (const CardWrite& write : plan.merge.cardWrites) {
      const auto item = book.items.find(write.uid);
      if (item == book.items.end()) {
        std::string name = isPlainFileName(write.uid) ? write.uid + std::string(kCardExtension) : "";
        while (name.empty() || names.count(name)) name = newUid() + std::string(kCardExtension);
        names.insert(name);
        plan.cardWrites.push_back({book.folder / name, newVdirCard(write.uid, write.fields, category)});
        continue;
      }
      const std::optional<std::string> text = updatedVdirCard(item->second.text, write.fields, category);
      if (!text) {
        failed = write.uid;
        break;
      }
      if (*text != item->second.text) plan.cardWrites.push_back({item->second.path, *text});
    }
    if (failed) {
      errors << "quil-data: " << book.items.at(*failed).path.filename().string()
             << ": cannot be written so that it reads as its record; left as it is\n";
      book.unreadable.insert(*failed);
      book.cards.erase(std::remove_if(book.cards.begin(), book.cards.end(),
                                      [&](const BookCard& card) { return card.uid == *failed; }),
                       book.cards.end());
      continue;
    }
    for (const std::string& uid : plan.merge.cardRemovals) {
      const BookItem& item = book.items.at(uid);
      // Within a category the card only leaves it: the rest of the book
      // keeps the contact.
      if (category)
        plan.cardWrites.push_back({item.path, vdirCardWithoutCategory(item.text, *category)});
      else
        plan.cardRemovals.push_back(item.path);
    }
    return plan;
  }
}

void writeFile(const fs::path& path, const std::string& text, TemporaryName temporary) {
  const int error = replaceFile(path, text, temporary);
  if (error != 0) throw Refused{"cannot write " + path.string() + ": " + std::strerror(error)};
}

// Applies the plan in the order that leaves the next sync able to take up
// the rest after a failure: the cards' versions kept aside before any card
// is written, the cards, then the address file, the state last.
void applyPlan(const Plan& plan, const Book& book, const fs::path& conflictsFile,
               const std::function<void()>& writeRecordsAndState) {
  if (!plan.merge.conflicts.empty()) {
    std::string kept = readWholeFile(conflictsFile).value_or("");
    for (const Conflict& conflict : plan.merge.conflicts) {
      // One card a line on from the last, whatever line end that one had.
      if (!kept.empty() && kept.back() != '\n') kept += "\r\n";
      kept += book.items.at(conflict.uid).text;
    }
    writeFile(conflictsFile, kept, {".quil-data-", ""});
  }
  for (const FileWrite& write : plan.cardWrites)
    writeFile(write.path, write.text, {write.path.filename().string() + ".", ".tmp"});
  for (const fs::path& path : plan.cardRemovals)
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
      throw Refused{"cannot remove " + path.string() + ": " + std::strerror(errno)};
  writeRecordsAndState();
}

std::string bookShown(const fs::path& folder, const std::optional<std::string>& category) {
  std::string out = "the address book " + folder.string();
  if (category) out += " (the cards of category " + *category + ")";
  return out;
}

int sync(const SyncRequest& request, DataContext& context) {
  const fs::path folder = fs::weakly_canonical(context.workingFolder / request.book);
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw Refused{request.book +
                  " is no folder: give the folder of one address book of the vdir (vdirsyncer discover makes "
                  "it)"};

  // The main program files its whole record table when it is left; a sync
  // under it would be filed over.
  if (!context.folderLock.acquire())
    throw Refused{"QUIL11 or another program of the system has this folder open. Leave it and sync again; " +
                  request.fileName + " and the address book were not changed."};

  std::optional<AddressFileContents> contents = readAddressFile(context.folder, request.fileName);
  const std::string fileName = contents ? contents->diskName : request.fileName;
  if (contents && contents->linesAfterLastRecord > 0)
    throw Refused{fileName + " ends part of the way through a record. Load and file it in QUIL11 first; " +
                  "nothing was changed."};
  const std::vector<RecordFields> records = contents ? contents->records : std::vector<RecordFields>{};

  const fs::path statePath = context.folder / syncStateFileName(fileName);
  SyncState state{folder.string(), request.category, {}};
  if (const std::optional<std::string> bytes = readWholeFile(statePath)) {
    const std::optional<SyncState> last = decodeSyncState(*bytes);
    if (!last)
      throw Refused{
          statePath.filename().string() +
          " (what the last sync left) is damaged. Remove it to start afresh: the next sync then pairs "
          "records and cards by name and company."};
    if (last->book != state.book || last->category != state.category)
      throw Refused{fileName + " was last synced with " + bookShown(last->book, last->category) +
                    ". Sync it with that again, or remove " + statePath.filename().string() +
                    " to start afresh with this one."};
    state.pairs = last->pairs;
  }

  std::set<std::string> synced;
  for (const SyncedPair& pair : state.pairs) synced.insert(pair.uid);
  Book book = readBook(folder, request.category, synced, context.errors);
  // A folder or a file emptied whole is more likely a fault than the wish
  // to delete every contact on the other side.
  if (!state.pairs.empty() && book.files == 0)
    throw Refused{"the address book " + folder.string() + " is empty, though " +
                  plural(state.pairs.size(), "card was", "cards were") +
                  " there after the last sync. If they were removed on purpose, remove " +
                  statePath.filename().string() + "; nothing was changed."};
  if (!state.pairs.empty() && std::none_of(records.begin(), records.end(), isLiveRecord))
    throw Refused{fileName + " holds no records, though " + plural(state.pairs.size(), "was", "were") +
                  " synced last time. If they were removed on purpose, remove " +
                  statePath.filename().string() + "; nothing was changed."};

  const Plan plan = planSync(records, book, state.pairs, request.category, context.errors);
  const MergeResult& merge = plan.merge;
  if (merge.records.size() > static_cast<std::size_t>(kRecordLimit))
    throw Refused{"the sync would leave " + std::to_string(merge.records.size()) + " records in " + fileName +
                  ", and an address file holds at most " + std::to_string(kRecordLimit) + "; " +
                  plural(book.listed, "card", "cards") + " of " + bookShown(folder, request.category) +
                  " match. " + (request.category ? "" : "Give --category to sync only some. ") +
                  "Nothing was changed."};

  const std::string base = fileName.substr(0, fileName.rfind('.'));
  const fs::path conflictsFile = context.folder / (base + "-conflicts.vcf");
  applyPlan(plan, book, conflictsFile, [&] {
    if (merge.recordsChanged) writeAddressFile(context.folder, fileName, merge.records);
    SyncState after{state.book, state.category, merge.state};
    writeFile(statePath, encodeSyncState(after), {".quil-data-", ""});
  });

  std::ostream& out = context.output;
  out << "Synced " << fileName << " with " << bookShown(folder, request.category) << ".\n";
  out << fileName << ": " << plural(static_cast<std::size_t>(merge.file.added), "record", "records")
      << " added, " << merge.file.changed << " changed, " << merge.file.removed << " removed; it holds "
      << merge.records.size() << " of " << kRecordLimit << ".\n";
  out << "Address book: " << plural(static_cast<std::size_t>(merge.book.added), "card", "cards") << " added, "
      << merge.book.changed << " changed, " << merge.book.removed << " removed.\n";
  if (merge.conflicts.empty()) {
    out << "Conflicts: none.\n";
  } else {
    // Two lines, so that the summary fits a terminal of 80 columns.
    out << "Conflicts: " << merge.conflicts.size()
        << ", changed on both sides. The record's version now stands on both;\nthe card's was kept in "
        << conflictsFile.filename().string() << ":\n";
    for (const Conflict& conflict : merge.conflicts) out << "  " << shownName(conflict.record) << "\n";
  }
  return 0;
}

}  // namespace

int syncAddressBook(const SyncRequest& request, DataContext& context) {
  try {
    return sync(request, context);
  } catch (const Refused& refusal) {
    context.errors << "quil-data: " << refusal.text << "\n";
  } catch (const FileError& failure) {
    context.errors << "quil-data: " << failure.what() << "\n";
  } catch (const fs::filesystem_error& failure) {
    context.errors << "quil-data: " << failure.what() << "\n";
  }
  return 1;
}

}  // namespace quil::data
