#include "data/data_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "common/files.h"
#include "data/address_book.h"
#include "data/contact_csv.h"
#include "data/icalendar.h"
#include "data/mailing_check.h"
#include "data/text_conversion.h"
#include "data/vcard.h"
#include "main/printing/letter_file.h"

namespace quil::data {
namespace {

constexpr const char* kUsage =
    "usage: quil-data import SOURCE NAME [--format vcard|csv] [--map FIELD=COLUMN]...\n"
    "       quil-data export NAME OUT [--format csv|vcard]\n"
    "       quil-data calendar OUT.ics [--records NAME]\n"
    "       quil-data check NAME|--selected [--for envelopes|labels|letters|directory|all]\n"
    "                       [--letter FILE.LTR]\n"
    "NAME is an address file of this folder (SMITH for SMITH.DAT); - is standard\n"
    "input or output, with --format. check reports the records that would print\n"
    "badly and exits 0 when it finds none, 1 when it finds some, 2 on an error.\n";

enum class Format { Csv, Vcard };

// Refusals and failures end a verb with their text; nothing has been changed.
struct Refusal {
  std::string text;
};
struct UsageError {
  std::string text;
};
// A check that could not be made: it ends with 2, as a check that found
// problems ends with 1.
struct CheckError {
  std::string text;
};

struct Options {
  std::vector<std::string> words;
  std::optional<Format> format;
  ColumnChoice columns;
  std::optional<std::string> records;
  std::optional<CheckedRun> checkedRun;
  std::optional<std::string> letter;
  bool selected = false;

  bool hasCheckOptions() const { return checkedRun || letter || selected; }
};

Format formatNamed(const std::string& name) {
  const std::string wanted = lowerCase(name);
  if (wanted == "csv") return Format::Csv;
  if (wanted == "vcard" || wanted == "vcf") return Format::Vcard;
  throw UsageError{"--format takes csv or vcard, not \"" + name + "\""};
}

Options optionsOf(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw UsageError{argument + " needs a value"};
      return arguments[++i];
    };
    if (argument == "--format") {
      options.format = formatNamed(value());
    } else if (argument == "--map") {
      const std::string& mapping = value();
      const std::size_t equals = mapping.find('=');
      const std::optional<int> f =
          equals == std::string::npos ? std::nullopt : fieldByName(mapping.substr(0, equals));
      if (!f)
        throw UsageError{"--map takes FIELD=COLUMN with a field of the address record, not \"" + mapping +
                         "\""};
      if (*f == field::kNumber)
        throw UsageError{"--map cannot set the number: records are numbered as entry numbers them"};
      options.columns[*f] = mapping.substr(equals + 1);
    } else if (argument == "--records") {
      options.records = value();
    } else if (argument == "--for") {
      const std::string& run = value();
      options.checkedRun = checkedRunNamed(lowerCase(run));
      if (!options.checkedRun)
        throw UsageError{"--for takes envelopes, labels, letters, directory or all, not \"" + run + "\""};
    } else if (argument == "--letter") {
      options.letter = value();
    } else if (argument == "--selected") {
      options.selected = true;
    } else if (argument.size() > 1 && argument.front() == '-' && argument != "-") {
      throw UsageError{"unknown option " + argument};
    } else {
      options.words.push_back(argument);
    }
  }
  return options;
}

std::string extensionOf(const std::string& path) {
  return lowerCase(std::filesystem::path(path).extension().string());
}

Format formatFor(const std::string& path, const std::optional<Format>& given) {
  if (given) return *given;
  const std::string extension = extensionOf(path);
  if (extension == ".csv") return Format::Csv;
  if (extension == ".vcf" || extension == ".vcard") return Format::Vcard;
  throw UsageError{"cannot tell the format of \"" + path +
                   "\" from its extension; give --format csv or vcard"};
}

std::string addressFile(const std::string& name) {
  const std::optional<std::string> fileName = addressFileName(name);
  if (!fileName)
    throw UsageError{"\"" + name + "\" is no address file name: 1 to 8 letters or digits, as SMITH"};
  return *fileName;
}

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string readSource(const std::string& source, DataContext& context) {
  if (source == "-") return std::string(std::istreambuf_iterator<char>(context.input), {});
  std::ifstream in(context.folder / source, std::ios::binary);
  if (!in) throw Refusal{"cannot read " + source + ": " + std::strerror(errno)};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string shownOutput(const std::string& out) { return out == "-" ? "standard output" : out; }

// An export replaces its file only when the whole of it is written.
void writeOutput(const std::string& out, const std::string& bytes, DataContext& context) {
  if (out == "-") {
    context.output << bytes;
    context.output.flush();
    return;
  }
  const std::filesystem::path target = context.folder / out;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ".quil-data-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw Refusal{"cannot write " + out + ": " + std::strerror(errno)};
  struct stat existing {};
  ::fchmod(fd, ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step < 0) break;
    written += static_cast<std::size_t>(step);
  }
  const int error = written < bytes.size() || ::fsync(fd) != 0 ? errno : 0;
  ::close(fd);
  if (error != 0 || std::rename(pattern.c_str(), target.c_str()) != 0) {
    const int cause = error != 0 ? error : errno;
    ::unlink(pattern.c_str());
    throw Refusal{"cannot write " + out + ": " + std::strerror(cause)};
  }
}

// ---- import

struct Additions {
  std::vector<RecordFields> records;
  std::size_t transliterated = 0;
};

Additions codePageRecords(ContactReading& reading) {
  Additions additions;
  for (const Contact& contact : reading.contacts) {
    if (!contact.ownRecord && hasNothingToFile(contact)) {
      reading.skipped.push_back({contact.line, "nothing in it that an address record holds"});
      continue;
    }
    RecordFields record;
    std::size_t transliterated = 0;
    bool readable = true;
    for (int f = 1; f <= kRecordFields && readable; ++f) {
      const std::optional<CodePageText> text = toCodePage437(contact.fields[f]);
      if (!text)
        readable = false;
      else {
        record[f] = text->bytes;
        if (text->transliterated) ++transliterated;
      }
    }
    if (!readable) {
      reading.skipped.push_back({contact.line, "not UTF-8 text"});
      continue;
    }
    additions.records.push_back(std::move(record));
    additions.transliterated += transliterated;
  }
  return additions;
}

void reportSkipped(const std::string& source, std::vector<SkippedContact> skipped, DataContext& context) {
  std::stable_sort(skipped.begin(), skipped.end(),
                   [](const SkippedContact& a, const SkippedContact& b) { return a.line < b.line; });
  for (const SkippedContact& contact : skipped)
    context.errors << "quil-data: " << source << " line " << contact.line
                   << ": contact skipped: " << contact.reason << "\n";
}

int importContacts(const Options& options, DataContext& context) {
  if (options.words.size() != 3) throw UsageError{"import takes SOURCE and NAME"};
  if (options.records) throw UsageError{"--records belongs to calendar"};
  if (options.hasCheckOptions()) throw UsageError{"--for, --letter and --selected belong to check"};
  const std::string& source = options.words[1];
  const std::string fileName = addressFile(options.words[2]);
  const Format format = formatFor(source, options.format);
  if (format == Format::Vcard && !options.columns.empty()) throw UsageError{"--map is for CSV files"};

  // The main program files its whole record table when it is left; records
  // added under it now would be filed over.
  if (!context.folderLock.acquire())
    throw Refusal{
        "QUIL11 or another program of the system has this folder open. Leave it and import again; " +
        fileName + " was not changed."};

  std::optional<AddressFileContents> existing = readAddressFile(context.folder, fileName);
  const std::string shownName = existing ? existing->diskName : fileName;
  if (existing && existing->linesAfterLastRecord > 0)
    throw Refusal{shownName + " ends part of the way through a record (" +
                  plural(static_cast<std::size_t>(existing->linesAfterLastRecord), "line", "lines") +
                  " after the last whole one). Load and file it in QUIL11 first; it was not changed."};

  const std::string text = readSource(source, context);
  ContactReading reading;
  try {
    reading = format == Format::Csv ? readCsvContacts(text, options.columns) : readVcardContacts(text);
  } catch (const SourceError& error) {
    throw Refusal{source + ": " + error.what() + "; " + shownName + " was not changed."};
  }
  Additions additions = codePageRecords(reading);
  reportSkipped(source, reading.skipped, context);

  std::vector<RecordFields> records = existing ? existing->records : std::vector<RecordFields>{};
  const std::size_t total = records.size() + additions.records.size();
  if (total > static_cast<std::size_t>(kRecordLimit)) {
    const std::size_t room =
        records.size() >= static_cast<std::size_t>(kRecordLimit) ? 0 : kRecordLimit - records.size();
    throw Refusal{shownName + " holds " + plural(records.size(), "record", "records") + " and " +
                  std::to_string(additions.records.size()) + " more would make " + std::to_string(total) +
                  "; an address file holds at most " + std::to_string(kRecordLimit) + ", so " +
                  std::to_string(room) + " more fit. Nothing was imported."};
  }
  std::string firstNumber, lastNumber;
  for (RecordFields& record : additions.records) {
    record[field::kNumber] = nextRecordNumber(records);
    if (firstNumber.empty()) firstNumber = record[field::kNumber];
    lastNumber = record[field::kNumber];
    records.push_back(std::move(record));
  }
  if (!additions.records.empty()) writeAddressFile(context.folder, shownName, records);

  context.output << "Added " << plural(additions.records.size(), "record", "records") << " to " << shownName;
  if (!additions.records.empty())
    context.output << " (numbers " << firstNumber << " to " << lastNumber << ")";
  context.output << "; it holds " << records.size() << " of " << kRecordLimit << ".\n";
  context.output << "Transliterated " << plural(additions.transliterated, "value", "values")
                 << " into code page 437.\n";
  context.output << "Skipped " << plural(reading.skipped.size(), "contact", "contacts") << ".\n";
  return 0;
}

// ---- export

// `shownName` becomes the file's name as the folder has it.
std::vector<RecordFields> liveRecordsInUtf8(const std::string& fileName, std::string& shownName,
                                            DataContext& context) {
  const std::optional<AddressFileContents> contents = readAddressFile(context.folder, fileName);
  if (!contents) throw Refusal{fileName + " is not in this folder"};
  shownName = contents->diskName;
  if (contents->linesAfterLastRecord > 0)
    context.errors << "quil-data: " << contents->diskName << " ends part of the way through a record; the "
                   << plural(static_cast<std::size_t>(contents->linesAfterLastRecord), "line", "lines")
                   << " after the last whole one are left out, as QUIL11 leaves them.\n";
  std::vector<RecordFields> records;
  for (const RecordFields& record : contents->records) {
    if (!isLiveRecord(record)) continue;
    RecordFields utf8;
    for (int f = 1; f <= kRecordFields; ++f) utf8[f] = fromCodePage437(record[f]);
    records.push_back(std::move(utf8));
  }
  return records;
}

int exportRecords(const Options& options, DataContext& context) {
  if (options.words.size() != 3) throw UsageError{"export takes NAME and OUT"};
  if (options.records || !options.columns.empty() || options.hasCheckOptions())
    throw UsageError{"export takes only --format"};
  const std::string fileName = addressFile(options.words[1]);
  const std::string& out = options.words[2];
  const Format format = formatFor(out, options.format);
  std::string shownName;
  const std::vector<RecordFields> records = liveRecordsInUtf8(fileName, shownName, context);
  writeOutput(out, format == Format::Csv ? writeCsvContacts(records) : writeVcardContacts(records), context);
  std::ostream& summary = out == "-" ? context.errors : context.output;
  summary << "Exported " << plural(records.size(), "record", "records") << " of " << shownName << " to "
          << shownOutput(out) << ".\n";
  return 0;
}

// ---- calendar

std::string renewalSummary(const RecordFields& record) {
  if (!trimmed(record[field::kCompany]).empty()) return "Renewal: " + trimmed(record[field::kCompany]);
  const std::string name =
      trimmed(trimmed(record[field::kFirstName]) + " " + trimmed(record[field::kLastName]));
  return "Renewal: " + (name.empty() ? "record " + record[field::kNumber] : name);
}

std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

int writeCalendar(const Options& options, DataContext& context) {
  if (options.words.size() != 2) throw UsageError{"calendar takes OUT.ics"};
  if (options.format || !options.columns.empty() || options.hasCheckOptions())
    throw UsageError{"calendar takes only --records"};
  const std::string& out = options.words[1];
  std::vector<CalendarEvent> events;
  std::size_t reminders = 0;
  for (const Reminder& reminder : readReminders(context.folder)) {
    if (!isDayOfMonth(reminder.month, reminder.day)) {
      context.errors << "quil-data: the reminder for " << reminder.month << "/" << reminder.day
                     << " is on a day no year has; left out.\n";
      continue;
    }
    events.push_back({"reminder-" + twoDigits(reminder.month) + twoDigits(reminder.day) + "-" +
                          std::to_string(reminder.slot) + "@quil-data",
                      fromCodePage437(reminder.text),
                      firstYearlyDate(reminder.month, reminder.day, context.thisYear), true});
    ++reminders;
  }
  std::size_t renewals = 0;
  if (options.records) {
    std::string fileName;
    const std::vector<RecordFields> records =
        liveRecordsInUtf8(addressFile(*options.records), fileName, context);
    for (const RecordFields& record : records) {
      const std::string& expiration = record[field::kExpirationDate];
      if (trimmed(expiration).empty()) continue;
      const std::optional<CalendarDate> date = expirationDate(expiration, context.thisYear);
      if (!date) {
        context.errors << "quil-data: " << fileName << " record " << record[field::kNumber] << ": \""
                       << expiration << "\" is no date MM-DD-YY; no renewal for it.\n";
        continue;
      }
      const std::string base = fileName.substr(0, fileName.find('.'));
      events.push_back({"renewal-" + base + "-" + record[field::kNumber] + "-" + std::to_string(date->year) +
                            twoDigits(date->month) + twoDigits(date->day) + "@quil-data",
                        renewalSummary(record), *date, false});
      ++renewals;
    }
  }
  writeOutput(out, calendarText(events, context.now), context);
  std::ostream& summary = out == "-" ? context.errors : context.output;
  summary << "Wrote " << plural(reminders, "reminder", "reminders");
  if (options.records) summary << " and " << plural(renewals, "renewal", "renewals");
  summary << " to " << shownOutput(out) << ".\n";
  return 0;
}

// ---- check

constexpr const char* kWorkingFile = "QUIL7";

// The letter as QUIL11 would open it when given the same name.
CheckedLetter letterToCheck(const std::string& given, DataContext& context) {
  std::string_view typed = given;
  if (typed.size() > 4 && lowerCase(std::string(typed.substr(typed.size() - 4))) == ".ltr")
    typed.remove_suffix(4);
  const std::optional<std::string> fileName = letterFileName(typed);
  if (!fileName || !isDosFileName(*fileName))
    throw CheckError{"\"" + given + "\" is no letter file name: 1 to 8 letters or digits, as THANKS.LTR"};
  std::optional<std::vector<std::string>> lines;
  try {
    lines = readLetterLines(context.folder, *fileName);
  } catch (const FileError& error) {
    throw CheckError{std::string("cannot read the letter ") + error.what()};
  }
  if (!lines) throw CheckError{"cannot read the letter " + *fileName + ": not found"};
  if (lines->empty())
    throw CheckError{*fileName + " has no lines; QUIL11 stops every letter from it after the salutation"};
  return {*fileName, std::move(*lines)};
}

int checkMailing(const Options& options, DataContext& context) {
  if (options.format || !options.columns.empty() || options.records)
    throw UsageError{"check takes only --for, --letter and --selected"};
  const std::size_t names = options.words.size() - 1;
  if (options.selected ? names != 0 : names != 1)
    throw UsageError{options.selected ? "check --selected reads QUIL7; it takes no NAME"
                                      : "check takes NAME, or --selected for QUIL7"};
  const CheckedRun run = options.checkedRun.value_or(CheckedRun::All);
  if (options.letter && run != CheckedRun::Letters && run != CheckedRun::All)
    throw UsageError{"--letter is for --for letters or all"};
  const std::string fileName = options.selected ? kWorkingFile : addressFile(options.words[1]);

  std::optional<AddressFileContents> contents;
  try {
    contents = readAddressFile(context.folder, fileName);
  } catch (const FileError& error) {
    throw CheckError{error.what()};
  }
  if (!contents)
    throw CheckError{options.selected ? "QUIL7 is not in this folder: no selection has been made"
                                      : fileName + " is not in this folder"};
  const std::optional<CheckedLetter> letter =
      options.letter ? std::optional(letterToCheck(*options.letter, context)) : std::nullopt;

  const std::vector<Problem> problems =
      checkMailingList({contents->records, contents->linesAfterLastRecord, !options.selected}, run, letter);
  std::set<int> records;
  for (const Problem& problem : problems) {
    context.output << problemLine(problem) << "\n";
    records.insert(problem.record);
  }
  context.output << "Checked " << plural(contents->records.size(), "record", "records") << " of "
                 << contents->diskName << " for " << checkedRunName(run);
  if (letter) context.output << " with " << letter->fileName;
  if (problems.empty())
    context.output << ": no problems.\n";
  else
    context.output << ": " << plural(problems.size(), "problem", "problems") << " in "
                   << plural(records.size(), "record", "records") << ".\n";
  return problems.empty() ? 0 : 1;
}

bool asksForHelp(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && arguments.front() == "help") return true;
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& argument) { return argument == "--help" || argument == "-h"; });
}

}  // namespace

int runDataProgram(const std::vector<std::string>& arguments, DataContext& context) {
  // Answered as the launcher answers it, before anything else is looked at.
  if (!arguments.empty() && (arguments.front() == "--version" || arguments.front() == "-V")) {
    context.output << "quil-data " QUIL_VERSION "\n";
    return 0;
  }
  if (asksForHelp(arguments)) {
    context.output << kUsage;
    return 0;
  }
  try {
    const Options options = optionsOf(arguments);
    const std::string verb = arguments.empty() ? "" : arguments.front();
    if (verb == "import") return importContacts(options, context);
    if (verb == "export") return exportRecords(options, context);
    if (verb == "calendar") return writeCalendar(options, context);
    if (verb == "check") return checkMailing(options, context);
    throw UsageError{verb.empty() ? "say what to do" : "unknown verb \"" + verb + "\""};
  } catch (const UsageError& error) {
    context.errors << "quil-data: " << error.text << "\n" << kUsage;
    return 2;
  } catch (const CheckError& error) {
    context.errors << "quil-data: " << error.text << "\n";
    return 2;
  } catch (const Refusal& refusal) {
    context.errors << "quil-data: " << refusal.text << "\n";
    return 1;
  } catch (const FileError& error) {
    context.errors << "quil-data: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace quil::data
