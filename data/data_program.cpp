/*
 * Runs the quil-data command line: the arguments become one Options value, the first argument
 * picks a verb from a table, and that verb checks its words and options before it reads or writes.
 * The data folder must be chosen and handed to the lock before the verb runs, since address files,
 * reminders and letters are read from there. A verb stops by throwing, and runDataProgram alone
 * turns the kind of exception into a message and an exit status. Summaries go to the output
 * stream, or to the error stream when the output itself carries the export.
 */
#include "data/data_program.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "common/files.h"
#include "common/system_files.h"
#include "common/text.h"
#include "data/address_book.h"
#include "data/contact_csv.h"
#include "data/file_replace.h"
#include "data/icalendar.h"
#include "data/mailing_check.h"
#include "data/sync_program.h"
#include "data/text_conversion.h"
#include "data/vcard.h"
#include "data/vdir_calendar.h"
#include "office/letter_file.h"

namespace quil::data {
namespace {

// Goes to the output with status 0 when help is asked for, and to the errors after the message of
// a UsageError, with status 2.
constexpr const char* kUsage =
    "usage: quil-data import SOURCE NAME [--format vcard|csv] [--map FIELD=COLUMN]...\n"
    "                        [--charset SET] [--separator ,|;|tab]\n"
    "       quil-data export NAME OUT [--format csv|vcard] [--charset SET] [--separator ,|;|tab] [--bom]\n"
    "                        [--force]\n"
    "       quil-data calendar OUT.ics|--vdir DIR [--records NAME] [--force]\n"
    "       quil-data check NAME|--selected [--for envelopes|labels|letters|directory|all]\n"
    "                       [--letter FILE.LTR]\n"
    "       quil-data sync NAME VDIR [--category LABEL]\n"
    "Every command takes --folder DIR. NAME is an address file (SMITH for SMITH.DAT)\n"
    "of DIR, else of this folder when it holds one, else of the folder quil uses\n"
    "($QUIL_HOME, else $XDG_DATA_HOME/quil, else ~/.local/share/quil). - is standard\n"
    "input or output, with --format. check reports the records that would print\n"
    "badly and exits 0 when it finds none, 1 when it finds some, 2 on an error.\n";

enum class Format { Csv, Vcard };

// Refusals and failures end a verb with their text; nothing has been changed.
struct Refusal {
  std::string text;
};
// A command line that cannot be carried out as it was given; it ends with 2, and the usage text
// follows its message.
struct UsageError {
  std::string text;
};
// A check that could not be made: it ends with 2, as a check that found
// problems ends with 1.
struct CheckError {
  std::string text;
};

// The whole command line for whichever verb: optionsOf fills it without knowing the verb, and
// acceptOnly refuses afterwards what the verb does not take.
struct Options {
  // The verb itself is words[0], so a verb with two operands expects three words.
  std::vector<std::string> words;
  // Empty when --format is not given; formatFor then goes by the extension of the file.
  std::optional<Format> format;
  ColumnChoice columns;
  std::optional<std::string> records;
  std::optional<CheckedRun> checkedRun;
  std::optional<std::string> letter;
  bool selected = false;
  std::optional<std::string> category;
  std::optional<std::string> vdir;
  std::optional<std::string> charset;
  std::optional<char> separator;
  bool byteOrderMark = false;
  bool force = false;
  std::optional<std::string> folder;
  std::set<std::string> given;  // the options named, "--format" ...
};

// Each verb names the options it takes; any other given is refused. Every
// verb takes --folder.
void acceptOnly(const Options& options, std::string_view verb,
                std::initializer_list<std::string_view> taken) {
  for (const std::string& option : options.given)
    if (option != "--folder" && std::find(taken.begin(), taken.end(), option) == taken.end()) {
      // The names are joined as in a sentence: three give "--for, --letter and --selected". Index
      // 0 is tested first, so a single name gets no " and " before it.
      std::string list;
      for (std::size_t i = 0; i < taken.size(); ++i)
        list += std::string(i == 0                  ? ""
                            : i + 1 == taken.size() ? " and "
                                                    : ", ") +
                std::string(taken.begin()[i]);
      throw UsageError{std::string(verb) + " takes only " + list};
    }
}

Format formatNamed(const std::string& name) {
  const std::string wanted = lowerCase(name);
  if (wanted == "csv") return Format::Csv;
  if (wanted == "vcard" || wanted == "vcf") return Format::Vcard;
  throw UsageError{"--format takes csv or vcard, not \"" + name + "\""};
}

// The tab can come as the word, as a real tab character or as a backslash and a t, which is what a
// shell passes on when \t is typed in quotes.
char separatorNamed(const std::string& name) {
  const std::string wanted = lowerCase(name);
  if (wanted == "," || wanted == "comma") return ',';
  if (wanted == ";" || wanted == "semicolon") return ';';
  if (wanted == "tab" || wanted == "\t" || wanted == "\\t") return '\t';
  throw UsageError{"--separator takes \",\", \";\" or tab, not \"" + name + "\""};
}

// The set named by --charset, UTF-8 when none is given.
std::unique_ptr<Charset> charsetOf(const Options& options) {
  // Import and export both ask for the set before they read a file, so an unknown name ends the
  // verb early.
  std::unique_ptr<Charset> charset = Charset::named(options.charset.value_or("UTF-8"));
  if (!charset)
    throw UsageError{
        "--charset takes a character set the C library knows (UTF-8, windows-1252, ISO-8859-1, "
        "...), not \"" +
        *options.charset + "\""};
  return charset;
}

// Goes through the arguments once from left to right. An option given twice keeps its last value,
// while --map gathers one column for each field and only a repeated field is overwritten.
Options optionsOf(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Noted before the option is recognised, for acceptOnly to look at later. Values are not
    // noted, because value() has already stepped past them, and neither is a lone "-" or "--".
    if (argument.size() > 2 && argument.starts_with("--")) options.given.insert(argument);
    // Moves the index on and takes the next argument whatever it looks like: "--letter --force"
    // reads --force as the name of the letter. An option at the very end has nothing to take and
    // is refused.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw UsageError{argument + " needs a value"};
      return arguments[++i];
    };
    if (argument == "--format") {
      options.format = formatNamed(value());
    } else if (argument == "--map") {
      const std::string& mapping = value();
      // Split at the first '=', so a column heading may hold more of them: FIELD=a=b chooses the
      // column "a=b". Without any '=' there is no field to look up, and the mapping is refused
      // below.
      const std::size_t equals = mapping.find('=');
      const std::optional<int> f =
          equals == std::string::npos ? std::nullopt : fieldByName(mapping.substr(0, equals));
      if (!f)
        throw UsageError{"--map takes FIELD=COLUMN with a field of the address record, not \"" + mapping +
                         "\""};
      // importContacts sets this field of each new record from nextRecordNumber, so a column
      // chosen for it would be overwritten.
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
    } else if (argument == "--category") {
      options.category = value();
      // A label of nothing but blanks counts as no label.
      if (trimmed(*options.category).empty()) throw UsageError{"--category takes a label"};
    } else if (argument == "--vdir") {
      options.vdir = value();
    } else if (argument == "--charset") {
      options.charset = value();
    } else if (argument == "--separator") {
      options.separator = separatorNamed(value());
    } else if (argument == "--bom") {
      options.byteOrderMark = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (argument == "--folder") {
      options.folder = value();
    } else if (argument.size() > 1 && argument.front() == '-' && argument != "-") {
      // A lone "-" does not come here: it stands for standard input or output and goes to the
      // words like a file name. A bare "--" does come here and is refused.
      throw UsageError{"unknown option " + argument};
    } else {
      options.words.push_back(argument);
    }
  }
  return options;
}

// Gives the extension in lower case with its dot, or an empty text when there is none:
// "Friends.VCF" gives ".vcf" and "-" gives "", which is why standard input and output need
// --format.
std::string extensionOf(const std::string& path) {
  return lowerCase(std::filesystem::path(path).extension().string());
}

// An explicit --format wins, so a file may have any extension at all as long as the format is
// named.
Format formatFor(const std::string& path, const std::optional<Format>& given) {
  if (given) return *given;
  const std::string extension = extensionOf(path);
  if (extension == ".csv") return Format::Csv;
  if (extension == ".vcf" || extension == ".vcard") return Format::Vcard;
  throw UsageError{"cannot tell the format of \"" + path +
                   "\" from its extension; give --format csv or vcard"};
}

// Turns the name as typed into the name of an address file, or ends the verb, so the callers need
// no test of their own.
std::string addressFile(const std::string& name) {
  const std::optional<std::string> fileName = addressFileName(name);
  if (!fileName)
    throw UsageError{"\"" + name + "\" is no address file name: 1 to 8 letters or digits, as SMITH"};
  return *fileName;
}

// "this folder" for the one the command was given in, else its path.
std::string folderShown(const DataContext& context) {
  // The data folder's path was normalized when it was chosen. The working folder has to be brought
  // to the same form, or /a/./b and /a/b would count as two folders.
  if (context.folder == context.workingFolder.lexically_normal()) return "this folder";
  return context.folder.string();
}

// " in FOLDER" for a summary, when it is not the one the command was given in.
std::string inFolder(const DataContext& context) {
  const std::string shown = folderShown(context);
  return shown == "this folder" ? "" : " in " + shown;
}

// Contacts take a few megabytes at the most; a larger input is no contact
// file, and taking it whole would take several times its size in memory.
constexpr std::size_t kLargestSource = std::size_t{64} * 1024 * 1024;

[[noreturn]] void refuseLargeSource(const std::string& shownName) {
  throw Refusal{shownName + " is larger than 64 MiB; that is no contact file. Nothing was imported."};
}

// Read in large pieces: a character at a time costs more than the whole
// import of a phone's contacts.
std::string readWhole(std::istream& in, const std::string& shownName) {
  std::string bytes;
  std::vector<char> piece(1 << 16);
  // The last piece is mostly a short one: read() then reports failure although bytes came, and
  // gcount() lets that piece through. The next pass gets 0 and ends the loop.
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    // Tested before the append, so the text never grows past the limit even when the input is a
    // pipe whose length nobody knows. Exactly 64 MiB still passes.
    if (bytes.size() + static_cast<std::size_t>(in.gcount()) > kLargestSource) refuseLargeSource(shownName);
    bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
  }
  return bytes;
}

// A relative source is taken from the folder the command was given in, not from the data folder.
std::string readSource(const std::string& source, DataContext& context) {
  if (source == "-") return readWhole(context.input, "standard input");
  const std::filesystem::path path = context.workingFolder / source;
  std::error_code error;
  // Refuses a large file before any of it is read. Pipes and devices have no size to go by, and a
  // failed size lookup is passed over, because readWhole keeps to the same limit while it counts.
  if (std::filesystem::is_regular_file(path, error)) {
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kLargestSource) refuseLargeSource(source);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Refusal{"cannot read " + source + ": " + std::strerror(errno)};
  return readWhole(in, source);
}

std::string shownOutput(const std::string& out) { return out == "-" ? "standard output" : out; }

// The files the programs keep and read as their own: an export in one of
// them would be loaded as records, letters, reminders or a letterhead.
bool isOrganizersFile(const std::string& out) {
  // Only the last part of the path counts and letter case does not, so x/smith.dat is refused in
  // whatever folder x is.
  const std::string name = std::filesystem::path(out).filename().string();
  for (const char* own : {kReminderFileName, kLetterheadFileName, kSelectionFileName})
    if (sameIgnoringCase(name, own)) return true;
  // A name that is nothing but the extension, such as ".dat", has four characters and does not
  // count as an address file.
  return name.size() > 4 &&
         (endsWithIgnoringCase(name, ".DAT") || endsWithIgnoringCase(name, kLetterExtension));
}

// Before anything is read: where the output may not go.
void refuseOutput(const std::string& out, bool force, DataContext& context) {
  if (out == "-") return;
  // Stands ahead of the test of `force`, so --force cannot lift it.
  if (isOrganizersFile(out))
    throw Refusal{out + " is a name the organizer keeps its own files under (address files, letters, " +
                  kReminderFileName + ", " + kLetterheadFileName + ", " + kSelectionFileName +
                  "); quil-data never writes over one or makes one, even with --force"};
  std::error_code error;
  // symlink_status does not follow a link, so a link whose target is gone still counts as being
  // there. Only a plain "not found" lets the output through; a lookup that fails in some other way
  // is refused too.
  if (!force && std::filesystem::symlink_status(context.workingFolder / out, error).type() !=
                    std::filesystem::file_type::not_found)
    throw Refusal{out + " is there already; give --force to replace it"};
}

// An export replaces its file only when the whole of it is written.
void writeOutput(const std::string& out, const std::string& bytes, DataContext& context) {
  if (out == "-") {
    context.output << bytes;
    // The export is pushed out before the summary is written to the error stream.
    context.output.flush();
    return;
  }
  // The result is an error number, with 0 for success, and strerror puts it into words.
  const int error = replaceFile(context.workingFolder / out, bytes, {".quil-data-", ""});
  if (error != 0) throw Refusal{"cannot write " + out + ": " + std::strerror(error)};
}

// ---- import

struct Additions {
  // Already in code page 437, but without their final numbers, which importContacts gives out
  // later. This list and namesLacking run in step, entry for entry.
  std::vector<RecordFields> records;
  // Counts values, not letters: a field with three changed letters adds 1.
  std::size_t transliterated = 0;
  // By record: a name (first, last or company) has a '?' for a letter code
  // page 437 lacks.
  std::vector<bool> namesLacking;
  // Sums over the contacts that became records; a contact skipped in codePageRecords adds nothing.
  std::array<int, kLeftOutKinds> leftOut{};
};

bool isName(int f) { return f == field::kFirstName || f == field::kLastName || f == field::kCompany; }

// A whole CSV file in UTF-8: its cells may hold anything, so it is decoded
// before it is split.
std::string decodedSource(const std::string& text, Charset& charset, const std::string& source,
                          const std::string& shownName) {
  // UTF-8 goes on untested. A contact with bad bytes is then skipped by itself in codePageRecords,
  // where any other set fails the whole file at its first bad byte.
  if (charset.isUtf8()) return text;
  Charset::Decoded decoded = charset.toUtf8(text);
  if (!decoded.badByte) return std::move(decoded.utf8);
  int line = 1;
  // Finds the line of the bad byte for the message. A line end is stepped over by its whole
  // length, so one made of several characters still counts as one line.
  for (std::size_t at = 0; at < *decoded.badByte;) {
    const std::size_t end = lineEndLength(text, at);
    if (end == 0) {
      ++at;
      continue;
    }
    at += end;
    // A bad byte right behind a line end is on the new line. With "ab", a line feed and the bad
    // byte at offset 3, the step over the line end moves `at` from 2 to 3, 3 <= 3 holds, and the
    // line told is 2.
    if (at <= *decoded.badByte) ++line;
  }
  char byte[8];
  // Where char is signed, a byte above 0x7F would widen to a negative int and print as eight
  // digits; the cast keeps it to two.
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[*decoded.badByte]));
  throw Refusal{source + " line " + std::to_string(line) + ": byte " + byte + " is no " + charset.name() +
                " character; give the --charset the file is in. " + shownName + " was not changed."};
}

// Without --charset, text that is no UTF-8 most likely came from a
// spreadsheet that wrote its own set.
Additions codePageRecords(ContactReading& reading, bool charsetGiven) {
  // Each contact ends either as one added record or as one more entry in reading.skipped. The
  // entries made here come after those the reader left, so the list is out of line order until
  // reportSkipped sorts it.
  Additions additions;
  for (const Contact& contact : reading.contacts) {
    // A contact marked ownRecord is filed even when it holds nothing.
    if (!contact.ownRecord && hasNothingToFile(contact)) {
      reading.skipped.push_back({contact.line, std::string(kNothingToFile)});
      continue;
    }
    RecordFields record;
    // The counts stay in these locals until the whole contact has been converted, so a contact
    // dropped halfway leaves no trace in the totals.
    std::size_t transliterated = 0;
    bool readable = true, namesLacking = false;
    // Fields are numbered from 1 in the contact and in the record alike. One field that cannot be
    // converted ends the loop and drops the whole contact, so no record is filed with a part
    // missing.
    for (int f = 1; f <= kRecordFields && readable; ++f) {
      const std::optional<CodePageText> text = toCodePage437(contact.fields[f]);
      if (!text) {
        readable = false;
      } else {
        record[f] = text->bytes;
        if (text->transliterated) ++transliterated;
        if (text->lacking && isName(f)) namesLacking = true;
      }
    }
    if (!readable) {
      reading.skipped.push_back(
          {contact.line, charsetGiven ? "not UTF-8 text"
                                      : "not UTF-8 text; give --charset with the file's character set "
                                        "(windows-1252 for most spreadsheets)"});
      continue;
    }
    additions.records.push_back(std::move(record));
    additions.transliterated += transliterated;
    additions.namesLacking.push_back(namesLacking);
    for (int kind = 0; kind < kLeftOutKinds; ++kind)
      additions.leftOut[static_cast<std::size_t>(kind)] += contact.leftOut[static_cast<std::size_t>(kind)];
  }
  return additions;
}

// ", in records 1, 2, 3, 4, 5 and 3 more": the first few, as the records
// are numbered.
std::string inRecords(const std::vector<std::string>& numbers) {
  // Expects at least one number. Two give "1 and 2", and five give "1, 2, 3, 4 and 5". With six
  // the loop stops before the last one, so commas join the first five and " and 1 more" is added
  // after it.
  constexpr std::size_t kShown = 5;
  std::string text = numbers.size() == 1 ? ", in record " : ", in records ";
  for (std::size_t i = 0; i < numbers.size() && i < kShown; ++i) {
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    text += numbers[i];
  }
  if (numbers.size() > kShown) text += " and " + std::to_string(numbers.size() - kShown) + " more";
  return text;
}

// What the added records could not hold, what runs past the fields of the
// entry form (and garbles the screens that show it), and the names that
// lost letters: nothing is lost unseen.
void reportWhatDidNotFit(const Additions& additions, std::ostream& summary) {
  // The index is the kind that was left out, so the order must match that of the kinds in
  // Additions::leftOut. A kind added without its pair would leave null pointers here, for the
  // array fills missing entries silently.
  static constexpr std::array<std::pair<const char*, const char*>, kLeftOutKinds> kKinds = {{
      {"e-mail address", "e-mail addresses"},
      {"further telephone", "further telephones"},
      {"further address", "further addresses"},
      {"country", "countries"},
      {"job title", "job titles"},
      {"suffix", "suffixes"},
  }};
  std::string leftOut;
  for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
    const int count = additions.leftOut[kind];
    if (count == 0) continue;
    if (!leftOut.empty()) leftOut += ", ";
    leftOut += plural(static_cast<std::size_t>(count), kKinds[kind].first, kKinds[kind].second);
  }
  if (!leftOut.empty()) summary << "Left out, having no field in an address record: " << leftOut << ".\n";

  // Counts values, while wideRecords lists records: one record with two long values adds 2 here
  // and one number there.
  std::size_t wide = 0;
  std::vector<std::string> wideRecords, lackingRecords;
  for (std::size_t r = 0; r < additions.records.size(); ++r) {
    const RecordFields& record = additions.records[r];
    bool anyWide = false;
    // Sizes are in bytes, and code page 437 has one byte to a character, so they can be held
    // against the widths of the form.
    for (int f = 2; f <= kRecordFields; ++f)
      if (record[f].size() > static_cast<std::size_t>(formWidth(static_cast<Field>(f)))) {
        ++wide;
        anyWide = true;
      }
    // The numbers are read from the records themselves, so importContacts must have given them out
    // before it calls this.
    if (anyWide) wideRecords.push_back(record[field::kNumber]);
    if (additions.namesLacking[r]) lackingRecords.push_back(record[field::kNumber]);
  }
  if (wide > 0)
    summary << "Wider than their fields on the entry form: " << plural(wide, "value", "values")
            << inRecords(wideRecords) << ".\n";
  if (!lackingRecords.empty())
    summary << "Names that became \"?\" in code page 437: " << lackingRecords.size()
            << inRecords(lackingRecords) << ".\n";
}

void reportLeftOut(const std::string& source, const std::vector<LeftOutLines>& leftOut,
                   DataContext& context) {
  for (const LeftOutLines& lines : leftOut) {
    context.errors << "quil-data: " << source;
    if (lines.firstLine == lines.lastLine)
      context.errors << " line " << lines.firstLine;
    else
      context.errors << " lines " << lines.firstLine << " to " << lines.lastLine;
    context.errors << ": " << lines.what << ", left out\n";
  }
}

// The list is a copy, so sorting leaves the caller's order alone. The sort is stable: contacts
// that start on the same line stay in the order they were found.
void reportSkipped(const std::string& source, std::vector<SkippedContact> skipped, DataContext& context) {
  std::stable_sort(skipped.begin(), skipped.end(),
                   [](const SkippedContact& a, const SkippedContact& b) { return a.line < b.line; });
  for (const SkippedContact& contact : skipped)
    context.errors << "quil-data: " << source << " line " << contact.line
                   << ": contact skipped: " << contact.reason << "\n";
}

// Whatever the arguments alone can decide comes first, then the lock, the address file and the
// source; the address file is written last, so a refusal on the way leaves it as it was. The lock
// comes ahead of reading the address file because the write puts back the whole table that was
// read, and a change made by another program in between would be lost.
int importContacts(const Options& options, DataContext& context) {
  if (options.words.size() != 3) throw UsageError{"import takes SOURCE and NAME"};
  acceptOnly(options, "import", {"--format", "--map", "--charset", "--separator"});
  const std::string& source = options.words[1];
  const std::string fileName = addressFile(options.words[2]);
  const Format format = formatFor(source, options.format);
  if (format == Format::Vcard && !options.columns.empty()) throw UsageError{"--map is for CSV files"};
  if (format == Format::Vcard && options.separator) throw UsageError{"--separator is for CSV files"};
  const std::unique_ptr<Charset> charset = charsetOf(options);
  // A vCard file is handed to its reader undecoded, together with the set, while a CSV file is
  // decoded as a whole first. That is why this condition is for vCard only.
  if (format == Format::Vcard && !charset->keepsAscii())
    throw UsageError{"a vCard file cannot be read in " + charset->name() +
                     ", which does not keep ASCII as it is; convert the file to UTF-8 first"};

  // The main program files its whole record table when it is left; records
  // added under it now would be filed over.
  // The launcher's folder is made on the first import; no program can have
  // it open before.
  std::error_code error;
  // A missing folder is no error yet. It is remembered here and made further down, once there is a
  // record to put in it.
  const bool folderThere = std::filesystem::is_directory(context.folder, error);
  if (folderThere && !context.folderLock.acquire())
    throw Refusal{"QUIL11 or another program of the system has " + folderShown(context) +
                  " open. Leave it and import again; " + fileName + " was not changed."};

  std::optional<AddressFileContents> existing = readAddressFile(context.folder, fileName);
  // The write below uses the name as the folder spells it, so an existing file is replaced under
  // its own name.
  const std::string shownName = existing ? existing->diskName : fileName;
  // Only whole records are kept in `records` and written back, so the lines after them would be
  // lost by the write.
  if (existing && existing->linesAfterLastRecord > 0)
    throw Refusal{shownName + " ends part of the way through a record (" +
                  plural(static_cast<std::size_t>(existing->linesAfterLastRecord), "line", "lines") +
                  " after the last whole one). Load and file it in QUIL11 first; it was not changed."};

  std::string text = readSource(source, context);
  ContactReading reading;
  // A SourceError concerns the source as a whole and ends the import. Trouble with a single
  // contact comes back in reading.skipped instead, and the others are still filed.
  try {
    if (format == Format::Csv) {
      text = decodedSource(text, *charset, source, shownName);
      reading = readCsvContacts(text, options.columns, options.separator);
    } else {
      reading = readVcardContacts(text, charset.get());
    }
  } catch (const SourceError& error) {
    throw Refusal{source + ": " + error.what() + "; " + shownName + " was not changed."};
  }
  // Has to run before reportSkipped, because it adds the contacts it cannot convert to
  // reading.skipped.
  Additions additions = codePageRecords(reading, options.charset.has_value());
  reportLeftOut(source, reading.leftOut, context);
  reportSkipped(source, reading.skipped, context);

  std::vector<RecordFields> records = existing ? existing->records : std::vector<RecordFields>{};
  const std::size_t total = records.size() + additions.records.size();
  if (total > static_cast<std::size_t>(kRecordLimit)) {
    // Only for the message. The subtraction is unsigned and would wrap round to a huge number for
    // a file already past the limit, so that case gives 0.
    const std::size_t room =
        records.size() >= static_cast<std::size_t>(kRecordLimit) ? 0 : kRecordLimit - records.size();
    throw Refusal{shownName + " holds " + plural(records.size(), "record", "records") + " and " +
                  std::to_string(additions.records.size()) + " more would make " + std::to_string(total) +
                  "; an address file holds at most " + std::to_string(kRecordLimit) + ", so " +
                  std::to_string(room) + " more fit. Nothing was imported."};
  }
  std::string firstNumber, lastNumber;
  for (RecordFields& record : additions.records) {
    // The number is asked for with the earlier additions already in `records`, so each new record
    // is numbered after the one before it was counted in.
    record[field::kNumber] = nextRecordNumber(records);
    if (firstNumber.empty()) firstNumber = record[field::kNumber];
    lastNumber = record[field::kNumber];
    records.push_back(record);  // the additions are reported by number after
  }
  // With nothing to add, neither the folder nor the file is made or written.
  if (!additions.records.empty()) {
    if (!folderThere) {
      // create_directories also gives false when the folder is there by now, so only the error
      // code tells a failure.
      if (!std::filesystem::create_directories(context.folder, error) && error)
        throw Refusal{"cannot make the folder " + context.folder.string() + ": " + error.message() +
                      ". Nothing was imported."};
      // There was no folder to lock at the start, so the lock is taken here, ahead of the first
      // write.
      context.folderLock.acquire();
      context.output << "Made the folder " << context.folder.string() << ", where quil keeps its files.\n";
    }
    writeAddressFile(context.folder, shownName, records);
  }

  // Without this case the summary would speak of a file that does not exist. An existing file that
  // got nothing new still has its count told below.
  if (!existing && additions.records.empty()) {
    context.output << "Added 0 records; " << shownName << " was not made.\n";
  } else {
    context.output << "Added " << plural(additions.records.size(), "record", "records") << " to " << shownName
                   << " in " << context.folder.string();
    if (!additions.records.empty())
      context.output << " (numbers " << firstNumber << " to " << lastNumber << ")";
    context.output << "; it holds " << records.size() << " of " << kRecordLimit << ".\n";
  }
  context.output << "Transliterated " << plural(additions.transliterated, "value", "values")
                 << " into code page 437.\n";
  reportWhatDidNotFit(additions, context.output);
  context.output << "Skipped " << plural(reading.skipped.size(), "contact", "contacts") << ".\n";
  // Every contact was skipped: nothing the user asked for was done.
  return additions.records.empty() && !reading.skipped.empty() ? 1 : 0;
}

// ---- export

// `shownName` becomes the file's name as the folder has it.
std::vector<RecordFields> liveRecordsInUtf8(const std::string& fileName, std::string& shownName,
                                            DataContext& context) {
  // Serves export and calendar, which only read the address file, so no lock is taken. For the
  // same reason an unfinished record at the end brings a warning here and not a refusal as in
  // import.
  const std::optional<AddressFileContents> contents = readAddressFile(context.folder, fileName);
  if (!contents) throw Refusal{fileName + " is not in " + folderShown(context)};
  shownName = contents->diskName;
  if (contents->linesAfterLastRecord > 0)
    context.errors << "quil-data: " << contents->diskName << " ends part of the way through a record; the "
                   << plural(static_cast<std::size_t>(contents->linesAfterLastRecord), "line", "lines")
                   << " after the last whole one are left out, as QUIL11 leaves them.\n";
  std::vector<RecordFields> records;
  for (const RecordFields& record : contents->records) {
    // The summaries count what is returned, so their number can be lower than that of the records
    // in the file.
    if (!isLiveRecord(record)) continue;
    records.push_back(recordInUtf8(record));
  }
  return records;
}

// The output name is tested before the address file is read, and all of the export is built in
// memory before writeOutput is called, so a failure up to then leaves an older export in place.
int exportRecords(const Options& options, DataContext& context) {
  if (options.words.size() != 3) throw UsageError{"export takes NAME and OUT"};
  acceptOnly(options, "export", {"--format", "--charset", "--separator", "--bom", "--force"});
  const std::string fileName = addressFile(options.words[1]);
  const std::string& out = options.words[2];
  const Format format = formatFor(out, options.format);
  refuseOutput(out, options.force, context);
  if (format == Format::Vcard && (options.charset || options.separator || options.byteOrderMark))
    throw UsageError{"--charset, --separator and --bom are for CSV files; a vCard 4.0 file is UTF-8"};
  const std::unique_ptr<Charset> charset = charsetOf(options);
  if (options.byteOrderMark && !charset->isUtf8())
    throw UsageError{"--bom is for UTF-8; a file in " + charset->name() + " has no byte order mark"};
  std::string shownName;
  const std::vector<RecordFields> records = liveRecordsInUtf8(fileName, shownName, context);
  std::string bytes;
  std::size_t lacking = 0;
  if (format == Format::Vcard) {
    bytes = writeVcardContacts(records);
  } else {
    // Excel takes a file for UTF-8 only when it starts with the mark.
    if (options.byteOrderMark) bytes = "\xEF\xBB\xBF";
    // The CSV text is put together in UTF-8 whatever the set, and converted in one go below.
    const std::string csv = writeCsvContacts(records, options.separator.value_or(','));
    if (charset->isUtf8()) {
      bytes += csv;
    } else {
      bytes += charset->fromUtf8(csv).text;
      // The conversion of the whole text cannot tell which value a lost character belonged to, so
      // each field is converted again by itself. A value with three characters lacking adds 1.
      for (const RecordFields& record : records)
        for (int f = 1; f <= kRecordFields; ++f)
          if (charset->fromUtf8(record[f]).lacking > 0) ++lacking;
    }
  }
  writeOutput(out, bytes, context);
  // When the export goes to standard output, the summary must stay out of it, or it would end up
  // as a line of the data.
  std::ostream& summary = out == "-" ? context.errors : context.output;
  summary << "Exported " << plural(records.size(), "record", "records") << " of " << shownName
          << inFolder(context) << " to " << shownOutput(out) << ".\n";
  if (lacking > 0)
    summary << plural(lacking, "value had", "values had") << " characters " << charset->name()
            << " lacks, written as \"?\".\n";
  return 0;
}

// ---- calendar

// Of a line of QUIL2 named in a message.
constexpr std::size_t kLongestShown = 60;

// Named by company, else by person, else by record number. The outer trim removes the joining
// blank when one name is missing: "" and "Smith" give "Smith".
std::string renewalSummary(const RecordFields& record) {
  if (!trimmed(record[field::kCompany]).empty()) return "Renewal: " + trimmed(record[field::kCompany]);
  const std::string name =
      trimmed(trimmed(record[field::kFirstName]) + " " + trimmed(record[field::kLastName]));
  return "Renewal: " + (name.empty() ? "record " + record[field::kNumber] : name);
}

// Pads 7 to "07"; it never shortens, so a number of three digits keeps them all.
std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Filing renumbers the records, so a renewal is named by whose it is
// rather than by its number: a calendar given the events again keeps them.
std::string renewalUid(const std::string& base, const RecordFields& record, const CalendarDate& date,
                       std::map<std::string, int>& used) {
  // This is the 64-bit FNV-1a hash over the three name fields. It depends on their bytes alone,
  // which std::hash does not promise from one run to the next. Any change to it, or to the fields
  // and their order, gives every renewal a new UID.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const int f : {field::kFirstName, field::kLastName, field::kCompany}) {
    // Letter case and outer blanks are left out of the hash, so "SMITH " and "Smith" come to the
    // same UID.
    for (const char c : lowerCase(trimmed(record[f])))
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    // The byte 0xFF cannot occur in UTF-8, so it marks the end of a field and keeps "ab" and "c"
    // apart from "a" and "bc".
    hash = (hash ^ 0xFF) * 1099511628211ULL;
  }
  // Sixteen digits and the closing null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  std::string uid = "renewal-" + base + "-" + hex + "-" + std::to_string(date.year) + twoDigits(date.month) +
                    twoDigits(date.day);
  // `used` counts the UIDs as they are before a suffix: the first of a kind sees 0 and gets none,
  // the second sees 1 and ends in -2, the third in -3. Which record gets which suffix follows
  // their order in the file.
  if (const int seen = used[uid]++; seen > 0) uid += "-" + std::to_string(seen + 1);
  return uid + "@quil-data";
}

struct CalendarEvents {
  std::vector<CalendarEvent> events;
  std::size_t reminders = 0;
  std::size_t renewals = 0;
};

// Gathers the reminders and then, with --records, the renewals. An entry that gives no date is
// reported and passed over, so one bad line does not cost the user the calendar.
CalendarEvents calendarEvents(const Options& options, DataContext& context) {
  CalendarEvents calendar;
  for (const LeftOutReminder& line : reminderLinesLeftOut(context.folder))
    context.errors << "quil-data: " << kReminderFileName << " line " << line.line << " ("
                   << shownInMessage(line.text, kLongestShown)
                   << ") is for no day and place of the calendar; left out.\n";
  for (const Reminder& reminder : readReminders(context.folder)) {
    // Has to come before firstYearlyDate, which looks for a date on that day: for 2/30 there is
    // none in any year.
    if (!isDayOfMonth(reminder.month, reminder.day)) {
      context.errors << "quil-data: the reminder for " << reminder.month << "/" << reminder.day
                     << " is on a day no year has; left out.\n";
      continue;
    }
    // The UID holds the day and the slot but not the text, so a reworded reminder stays the same
    // event. Slot 2 on March 7 gives reminder-0307-2@quil-data.
    calendar.events.push_back({"reminder-" + twoDigits(reminder.month) + twoDigits(reminder.day) + "-" +
                                   std::to_string(reminder.slot) + "@quil-data",
                               fromCodePage437(reminder.text),
                               firstYearlyDate(reminder.month, reminder.day, context.thisYear), true});
    ++calendar.reminders;
  }
  if (!options.records) return calendar;
  std::string fileName;
  const std::vector<RecordFields> records =
      liveRecordsInUtf8(addressFile(*options.records), fileName, context);
  // The file name up to its first dot, SMITH for SMITH.DAT, becomes part of each UID, so the same
  // person in two address files gets two events.
  const std::string base = fileName.substr(0, fileName.find('.'));
  std::map<std::string, int> used;
  for (const RecordFields& record : records) {
    const std::string& expiration = record[field::kExpirationDate];
    // A blank date means there is no renewal and is passed over without a message; a text that
    // cannot be read as a date is reported.
    if (trimmed(expiration).empty()) continue;
    const std::optional<CalendarDate> date = expirationDate(expiration, context.thisYear);
    if (!date) {
      context.errors << "quil-data: " << fileName << " record " << record[field::kNumber] << ": \""
                     << expiration << "\" is no date MM-DD-YY; no renewal for it.\n";
      continue;
    }
    calendar.events.push_back({renewalUid(base, record, *date, used), renewalSummary(record), *date, false});
    ++calendar.renewals;
  }
  return calendar;
}

int writeCalendar(const Options& options, DataContext& context) {
  // With --vdir the target comes with the option, so the verb is the only word left.
  if (options.words.size() != (options.vdir ? 1u : 2u))
    throw UsageError{options.vdir ? "calendar --vdir DIR takes no OUT.ics" : "calendar takes OUT.ics"};
  acceptOnly(options, "calendar", {"--records", "--vdir", "--force"});
  const std::string out = options.vdir ? *options.vdir : options.words[1];
  // A calendar folder is brought up to date in place, with its events counted as added, changed,
  // unchanged or removed. The refusal of an output that is there already is therefore for the
  // single file only.
  if (!options.vdir) refuseOutput(out, options.force, context);
  // Comes before anything is written, so an address file that is missing or cannot be read leaves
  // the earlier calendar alone.
  const CalendarEvents calendar = calendarEvents(options, context);
  // The first half of the summary is the same for a folder and a file; the ending, and for a file
  // the stream as well, is chosen afterwards.
  std::ostringstream wrote;
  wrote << "Wrote " << plural(calendar.reminders, "reminder", "reminders");
  if (options.records) wrote << " and " << plural(calendar.renewals, "renewal", "renewals");
  if (!inFolder(context).empty()) wrote << " from " << context.folder.string();
  if (options.vdir) {
    const CalendarFolderChanges changes =
        writeCalendarFolder(context.workingFolder / out, calendar.events, context.now);
    context.output << wrote.str() << " to the calendar " << out << ": " << changes.added << " added, "
                   << changes.changed << " changed, " << changes.unchanged << " unchanged, "
                   << changes.removed << " removed.\n";
    return 0;
  }
  writeOutput(out, calendarText(calendar.events, context.now), context);
  (out == "-" ? context.errors : context.output) << wrote.str() << " to " << shownOutput(out) << ".\n";
  return 0;
}

// ---- check

// The letter as QUIL11 would open it when given the same name.
CheckedLetter letterToCheck(const std::string& given, DataContext& context) {
  std::string_view typed = given;
  // The extension may be typed or left out: "thanks.ltr" and "thanks" both go on as "thanks". A
  // name that is only the extension is not cut down to nothing.
  if (typed.size() > kLetterExtension.size() && endsWithIgnoringCase(typed, kLetterExtension))
    typed.remove_suffix(kLetterExtension.size());
  const std::optional<std::string> fileName = letterFileName(typed);
  if (!fileName || !isDosFileName(*fileName))
    throw CheckError{"\"" + given + "\" is no letter file name: 1 to 8 letters or digits, as THANKS.LTR"};
  std::optional<std::vector<std::string>> lines;
  // Left to runDataProgram, a FileError would end with 1, which for a check means that problems
  // were found, so it is turned into a CheckError.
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

// Only reads, so it takes no lock. Everything that keeps the check from being made must leave as a
// UsageError or CheckError, both of which end with 2.
int checkMailing(const Options& options, DataContext& context) {
  acceptOnly(options, "check", {"--for", "--letter", "--selected"});
  // Does not wrap below 0: the verb that led here was the first argument, so it is among the
  // words.
  const std::size_t names = options.words.size() - 1;
  if (options.selected ? names != 0 : names != 1)
    throw UsageError{options.selected
                         ? std::string("check --selected reads ") + kSelectionFileName + "; it takes no NAME"
                         : std::string("check takes NAME, or --selected for ") + kSelectionFileName};
  const CheckedRun run = options.checkedRun.value_or(CheckedRun::All);
  if (options.letter && run != CheckedRun::Letters && run != CheckedRun::All)
    throw UsageError{"--letter is for --for letters or all"};
  const std::string fileName = options.selected ? kSelectionFileName : addressFile(options.words[1]);

  std::optional<AddressFileContents> contents;
  // As for the letter, an unreadable file has to end with 2 and not with the 1 of a FileError.
  try {
    contents = readAddressFile(context.folder, fileName);
  } catch (const FileError& error) {
    throw CheckError{error.what()};
  }
  if (!contents)
    throw CheckError{fileName + " is not in " + folderShown(context) +
                     (options.selected ? ": no selection has been made" : "")};
  const std::optional<CheckedLetter> letter =
      options.letter ? std::optional(letterToCheck(*options.letter, context)) : std::nullopt;

  const std::vector<Problem> problems =
      checkMailingList({contents->records, contents->linesAfterLastRecord, !options.selected}, run, letter);
  // Holds each record once however many problems it has: problems in records 4, 4 and 9 are told
  // as 3 problems in 2 records.
  std::set<int> records;
  for (const Problem& problem : problems) {
    context.output << problemLine(problem) << "\n";
    records.insert(problem.record);
  }
  context.output << "Checked " << plural(contents->records.size(), "record", "records") << " of "
                 << contents->diskName << inFolder(context) << " for " << checkedRunName(run);
  if (letter) context.output << " with " << letter->fileName;
  if (problems.empty())
    context.output << ": no problems.\n";
  else
    context.output << ": " << plural(problems.size(), "problem", "problems") << " in "
                   << plural(records.size(), "record", "records") << ".\n";
  return problems.empty() ? 0 : 1;
}

// ---- sync

int syncWithBook(const Options& options, DataContext& context) {
  // Checks the shape of the command and leaves the work to syncAddressBook. VDIR is passed on as
  // typed, not yet joined to the working folder, and the lock goes along untaken in the context.
  if (options.words.size() != 3) throw UsageError{"sync takes NAME and VDIR"};
  acceptOnly(options, "sync", {"--category"});
  return syncAddressBook({addressFile(options.words[1]), options.words[2], options.category}, context);
}

// --help and -h count anywhere, even beside a mistaken option or where a value is expected. The
// plain word "help" counts only in first place, since further on it may be the name of a file.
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
    // Comes ahead of the search for the verb, so of a wrong option and an unknown verb the option
    // is the one reported.
    const Options options = optionsOf(arguments);
    // The verb has to be the first argument, not just the first word: in "--force export A B" the
    // verb would be "--force", which the table lacks. A verb that is found is therefore also
    // words[0].
    const std::string verb = arguments.empty() ? "" : arguments.front();
    using Command = int (*)(const Options&, DataContext&);
    // A new verb needs its pair here, a higher count in the array type and its lines in kUsage.
    static constexpr std::array<std::pair<std::string_view, Command>, 5> kCommands = {{
        {"import", importContacts},
        {"export", exportRecords},
        {"calendar", writeCalendar},
        {"check", checkMailing},
        {"sync", syncWithBook},
    }};
    const auto command = std::find_if(kCommands.begin(), kCommands.end(),
                                      [&](const auto& named) { return named.first == verb; });
    if (command == kCommands.end())
      throw UsageError{verb.empty() ? "say what to do" : "unknown verb \"" + verb + "\""};
    // Both steps must come before the call: the verbs read from context.folder, and the lock acts
    // on the folder it was last given. An unknown verb has been refused by now, without a look at
    // the folders.
    context.folder = dataFolder(options.folder, context.workingFolder, context.settings).path;
    context.folderLock.setFolder(context.folder);
    return command->second(options, context);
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
    // Trouble with the data files ends with 1 for the verbs that let it through; checkMailing
    // turns it into a CheckError itself.
    context.errors << "quil-data: " << error.what() << "\n";
    return 1;
  } catch (const FolderError& error) {
    // Ends with 2 like a mistake in the command line, but without the usage text.
    context.errors << "quil-data: " << error.what() << "\n";
    return 2;
  }
}

}  // namespace quil::data
