/*
 * Turns the files of a data folder into plain values and back: address files into lists of
 * RecordFields, letters into lines, the reminder file into a list of filled slots. Each function
 * that touches the disk opens its own RealFileSystem on the folder, so nothing is kept between
 * calls. A Failure raised while reading or writing leaves as a FileError that names the file, with
 * the wording from reason. Record text stays in code page 437 until recordInUtf8 or
 * recordInCodePage converts it.
 */
#include "data/address_book.h"

#include <algorithm>

#include "common/address_file.h"
#include "common/failure.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/shared_block.h"
#include "common/text.h"
#include "data/text_conversion.h"
#include "office/letter_file.h"
#include "office/reminder_file.h"

namespace quil::data {

const int kRecordLimit = SharedBlock::kRecordCapacity;

namespace {

constexpr std::string_view kExtension = ".DAT";

// Gives the part of a message after "NAME.DAT: ". Codes without wording of their own keep their
// number, so that the user can still report them.
std::string reason(const Failure& failure) {
  switch (failure.code()) {
    case failure::kFileNotFound:
      return "not found";
    case failure::kDiskFull:
      return "the disk is full";
    case failure::kDiskWriteProtected:
      return "the disk or folder is write-protected";
    case failure::kDiskNotReady:
    case failure::kPathNotFound:
      return "the folder is not there";
    case failure::kBadFileName:
      return "not a file name of this system";
    case failure::kFileAlreadyOpen:
      return "already open";
    default:
      return "failure " + std::to_string(failure.code());
  }
}

}  // namespace

std::optional<std::string> addressFileName(std::string_view name) {
  // The ending goes before the check and comes back in capitals, so "smith", "smith.dat" and
  // "smith.DAT" all give "smith.DAT". The case of the base name is left alone.
  if (endsWithIgnoringCase(name, kExtension)) name.remove_suffix(kExtension.size());
  // "-" stands for standard input and output on the tools' command lines.
  if (!isDosBaseName(name) || name == "-") return std::nullopt;
  return std::string(name) + std::string(kExtension);
}

std::optional<AddressFileContents> readAddressFile(const std::filesystem::path& folder,
                                                   const std::string& fileName) {
  RealFileSystem files(folder);
  AddressFileContents contents;
  // The name as find reports it, or the requested one when it finds none.
  contents.diskName = files.find(fileName).value_or(fileName);
  AllRecords all;
  try {
    std::optional<FileReader> file = files.openIfThere(fileName);
    // A missing file is an ordinary answer, not an error; only other troubles become a FileError.
    if (!file) return std::nullopt;
    all = RecordFileReader(std::move(*file)).readAll();
  } catch (const Failure& failure) {
    throw FileError(fileName + ": " + reason(failure));
  }
  contents.records.reserve(all.records.size());
  for (const Record& record : all.records) {
    RecordFields fields;
    // Fields are numbered from 1, so the loop includes kRecordFields itself.
    for (int f = 1; f <= kRecordFields; ++f) fields[f] = record[f];
    contents.records.push_back(std::move(fields));
  }
  contents.linesAfterLastRecord = all.linesAfterLastRecord;
  return contents;
}

void writeAddressFile(const std::filesystem::path& folder, const std::string& fileName,
                      const std::vector<RecordFields>& records) {
  RealFileSystem files(folder);
  try {
    FileWriter file = files.openToWrite(fileName);
    for (const RecordFields& fields : records) {
      Record record;
      for (int f = 1; f <= kRecordFields; ++f) record[f] = fields[f];
      writeRecord(file, record);
    }
    // Closed inside the try, so that a failure in finishing the file is reported like one in
    // writing a record.
    file.close();
  } catch (const Failure& failure) {
    throw FileError(fileName + ": " + reason(failure) + "; the file was left as it was");
  }
}

RecordFields recordInUtf8(const RecordFields& record) {
  RecordFields out;
  for (int f = 1; f <= kRecordFields; ++f) out[f] = fromCodePage437(record[f]);
  return out;
}

std::optional<RecordFields> recordInCodePage(const RecordFields& utf8) {
  RecordFields out;
  for (int f = 1; f <= kRecordFields; ++f) {
    std::optional<CodePageText> text = toCodePage437(utf8[f]);
    // One field that cannot be converted refuses the whole record, so the caller never gets one
    // with a gap in it.
    if (!text) return std::nullopt;
    out[f] = std::move(text->bytes);
  }
  return out;
}

bool isLiveRecord(const RecordFields& record) { return textToNumber(record[field::kNumber]) > 0; }

// Counts on from the last record of the list, not from the highest number in it.
std::string nextRecordNumber(const std::vector<RecordFields>& records) {
  // The usual case, a number of up to three digits, without the number
  // conversions, which cost more than reading the contact.
  const std::string& last = records.empty() ? std::string() : records.back()[field::kNumber];
  // An empty number passes too and counts as 0, so an empty list starts at "1". At most three
  // digits also means stoi cannot throw.
  if (last.size() <= 3 &&
      std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int next = (last.empty() ? 0 : std::stoi(last)) + 1;
    // "998" gives "999" here; "999" would give 1000 and goes on to recordNumberText, which writes
    // the larger numbers.
    if (next < 1000) return std::to_string(next);
  }
  return recordNumberText(textToNumber(last) + 1);
}

std::optional<std::vector<std::string>> readLetterLines(const std::filesystem::path& folder,
                                                        const std::string& fileName) {
  RealFileSystem files(folder);
  std::vector<std::string> lines;
  try {
    LetterFileReader letter(files, fileName);
    // Lines beyond kMostLetterLines are not read, and the caller is not told of them.
    while (lines.size() < static_cast<std::size_t>(kMostLetterLines) && !letter.atEnd())
      lines.push_back(letter.readLine());
  } catch (const Failure& failure) {
    // Here a missing file arrives as a Failure, so its code is looked at before the rest become
    // errors.
    if (failure.code() == failure::kFileNotFound) return std::nullopt;
    throw FileError(fileName + ": " + reason(failure));
  }
  return lines;
}

std::vector<Reminder> readReminders(const std::filesystem::path& folder) {
  RealFileSystem files(folder);
  ReminderTable table;
  try {
    table = readReminderFile(files);
  } catch (const Failure& failure) {
    throw FileError(std::string(kReminderFileName) + ": " + reason(failure));
  }
  std::vector<Reminder> reminders;
  // The list comes out in order of month, day and slot. Days start at 1, which passes over day 0;
  // reminderLinesLeftOut reports those lines.
  for (int month = 1; month <= ReminderTable::kMonths; ++month)
    for (int day = 1; day <= ReminderTable::kLastDay; ++day)
      for (int slot = 1; slot <= table.filledSlots(month, day); ++slot)
        reminders.push_back({month, day, slot, table.text(month, day, slot)});
  return reminders;
}

std::vector<LeftOutReminder> reminderLinesLeftOut(const std::filesystem::path& folder) {
  RealFileSystem files(folder);
  std::vector<LeftOutReminder> leftOut;
  try {
    std::optional<FileReader> file = files.openIfThere(kReminderFileName);
    if (!file) return leftOut;
    for (int line = 1; !file->atEnd(); ++line) {
      const std::string text = file->readLine();
      if (text.empty()) continue;
      // Day 0 holds what was typed on a cell of the grid without a day; the
      // calendar never shows it.
      const std::optional<ReminderLine> reminder = parseReminderLine(text);
      if (!reminder || reminder->day == 0) leftOut.push_back({line, text});
    }
  } catch (const Failure& failure) {
    throw FileError(std::string(kReminderFileName) + ": " + reason(failure));
  }
  return leftOut;
}

}  // namespace quil::data
