/*
 * Checks a mailing list before it is printed and reports, record by record, what would come out
 * wrong or be left out. checkMailingList walks the records once in file order and passes each to
 * the checks that the chosen run calls for; these add to one shared list, so problems come out in
 * record order. Two things carry over from record to record: the names and zip codes already met,
 * and the place where the directory's selection ended. The checks take widths, merge codes and the
 * directory's conditions from the office code instead of restating them.
 */
#include "data/mailing_check.h"

#include <array>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "common/line_printer.h"
#include "common/record.h"
#include "data/text_conversion.h"
#include "office/address_printing.h"
#include "office/directory_table.h"
#include "office/form_letter.h"
#include "office/letter_date.h"
#include "office/letter_file.h"

namespace quil::data {
namespace {

// Read in both directions, by checkedRunNamed and checkedRunName, so a run needs an entry here to
// be named at all.
constexpr std::array<std::pair<std::string_view, CheckedRun>, 5> kRunNames = {{
    {"envelopes", CheckedRun::Envelopes},
    {"labels", CheckedRun::Labels},
    {"letters", CheckedRun::Letters},
    {"directory", CheckedRun::Directory},
    {"all", CheckedRun::All},
}};

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string trimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string quotedField(std::string_view bytes) { return "\"" + shownInMessage(bytes) + "\""; }

// Fields are numbered from 1 in both forms; the copy lets the checks use the record's named
// members.
Record recordOf(const RecordFields& fields) {
  Record record;
  for (int f = 1; f <= kRecordFields; ++f) record[f] = fields[f];
  return record;
}

// With only one of the names present, joining the two gives that name without a stray blank.
std::string shownName(const Record& record) {
  const std::string first = trimmedBlanks(record.firstName), last = trimmedBlanks(record.lastName);
  if (first.empty() && last.empty()) return "no name";
  if (first.empty() || last.empty()) return shownInMessage(first + last);
  return shownInMessage(first + " " + last);
}

// Collects the problems of one record: place and name are fixed once and copied into each entry.
// The list is held by reference and must outlive this object.
class Findings {
 public:
  Findings(std::vector<Problem>& problems, int place, std::string name)
      : problems_(problems), place_(place), name_(std::move(name)) {}
  void add(std::string what, std::string_view forWhat) {
    problems_.push_back({place_, name_, std::move(what), std::string(forWhat)});
  }

 private:
  std::vector<Problem>& problems_;
  int place_;
  std::string name_;
};

// ---- envelopes and labels

struct AddressLayout {
  std::string_view forWhat;
  std::string_view item;  // "an envelope"
  int width;
};

// The switch has no default, and the last part leaves it for the final return, so every path
// returns a name.
std::string_view partName(AddressPart part) {
  switch (part) {
    case AddressPart::Name:
      return "name line";
    case AddressPart::Title:
      return "title";
    case AddressPart::Company:
      return "company";
    case AddressPart::Street:
      return "street address";
    case AddressPart::CityZip:
      break;
  }
  return "city line";
}

// At least one of the two flags must be set. A missing field is reported once for both layouts,
// but widths are reported for each, because a line may fit one and not the other.
void checkAddressBlock(const Record& record, bool envelopes, bool labels, Findings& findings) {
  const std::string_view both = envelopes && labels ? "envelopes and labels"
                                : envelopes         ? "envelopes"
                                                    : "labels";
  if (isBlank(record.firstName) && isBlank(record.lastName)) findings.add("no first and no last name", both);
  if (isBlank(record.cityState)) findings.add("no city and state", both);
  if (isBlank(record.zipCode)) findings.add("no zip code", both);

  const std::vector<AddressLine> lines = addressBlockLines(record);
  std::vector<AddressLayout> layouts;
  if (envelopes) layouts.push_back({"envelopes", "an envelope", kEnvelopeLineWidth});
  if (labels) layouts.push_back({"labels", "a label", kLabelLineWidth});
  for (const AddressLayout& layout : layouts)
    for (const AddressLine& line : lines) {
      const int columns = printColumns(line.text);
      // A line exactly as wide as the layout fits.
      if (columns > layout.width)
        findings.add(std::string(partName(line.part)) + " is " + std::to_string(columns) + " columns where " +
                         std::string(layout.item) + " has " + std::to_string(layout.width),
                     layout.forWhat);
    }
}

// ---- letters

std::string_view mergedFieldName(MergeField field) {
  switch (field) {
    case MergeField::Variable:
      return "variable";
    case MergeField::Company:
      return "company";
    case MergeField::Salutation:
      return "salutation";
    case MergeField::ExpirationDate:
      break;
  }
  return "expiration date";
}

// The codes the letter merges, in the order they are looked for; a code
// that is not the first of its line prints as it stands and merges nothing.
std::vector<MergeCode> codesMerged(const CheckedLetter& letter) {
  // The set drops repeats, so a field merged on several lines is checked once per record.
  std::set<MergeField> used;
  for (const std::string& line : letter.lines)
    if (const auto merge = mergeCodeIn(line)) used.insert(merge->code.field);
  std::vector<MergeCode> codes;
  for (const MergeCode& code : kMergeCodes)
    if (used.contains(code.field)) codes.push_back(code);
  return codes;
}

void checkLetter(const Record& record, const std::optional<CheckedLetter>& letter,
                 const std::vector<MergeCode>& codes, Findings& findings) {
  // An invoice is exempt from the salutation check. With no letter given there is no file name to
  // ask about, so the salutation is checked; the loop below then has no codes to go through.
  if ((!letter || !isInvoice(letter->fileName)) && !hasOwnSalutation(record.salutation))
    findings.add("no salutation, so the letter says \"" + salutationLine(record.salutation) + "\"",
                 "letters");
  for (const MergeCode& code : codes) {
    const std::string& value = mergeFieldValue(code.field, record);
    const std::string merges = std::string(code.code) + " merges ";
    // Blank is tested first, so an empty expiration date is reported as empty and not as a bad
    // date.
    if (isBlank(value))
      findings.add(merges + "an empty " + std::string(mergedFieldName(code.field)), "letters");
    else if (code.field == MergeField::ExpirationDate && !letterDateOf(value))
      findings.add(merges + quotedField(value) + ", which is no date", "letters");
  }
}

// ---- the directory

std::string directoryRefusal(std::string_view value, std::string_view fieldName) {
  // The empty test must come first, as front() needs a character. An empty telephone gives "no
  // telephone", one with a leading blank "telephone starts with a blank", and any other value is
  // quoted as it stands.
  if (value.empty()) return "no " + std::string(fieldName);
  if (value.front() == ' ') return std::string(fieldName) + " starts with a blank";
  return std::string(fieldName) + " " + quotedField(value);
}

// Both fields go into a single finding, such as "no last name and telephone starts with a blank,
// so it is left out".
void checkDirectory(const Record& record, Findings& findings) {
  std::string refused;
  for (const auto& [value, fieldName] :
       {std::pair{&record.lastName, "last name"}, std::pair{&record.telephone, "telephone"}})
    if (!qualifiesForDirectory(*value))
      refused += (refused.empty() ? "" : " and ") + directoryRefusal(*value, fieldName);
  if (!refused.empty()) findings.add(refused + ", so it is left out", "the directory");
}

// ---- every run

// Last name, first name and zip code, without regard to case and blanks.
std::string duplicateKey(const Record& record) {
  // The newline after each part keeps the parts from running together: "ab" and "c" differ from
  // "a" and "bc". "De Witt" and "DEWITT" both give "dewitt".
  std::string key;
  for (const std::string* value : {&record.lastName, &record.firstName, &record.zipCode}) {
    for (const char c : *value)
      if (c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += '\n';
  }
  return key;
}

}  // namespace

std::optional<CheckedRun> checkedRunNamed(std::string_view name) {
  for (const auto& [word, run] : kRunNames)
    if (word == name) return run;
  return std::nullopt;
}

// A run that is not in the table gives an empty name.
std::string_view checkedRunName(CheckedRun run) {
  for (const auto& [word, named] : kRunNames)
    if (named == run) return word;
  return {};
}

namespace {

// Deleted records still in the file, and likely duplicates of an earlier
// record: what any run would print twice or print at all by mistake.
void checkForAllRuns(const RecordFields& fields, const Record& record, int place,
                     std::map<std::string, int>& firstWithKey, Findings& findings) {
  if (!isLiveRecord(fields))
    findings.add(isBlank(record.number)
                     ? "deleted (no number) but still in the file"
                     : "deleted (number " + quotedField(record.number) + ") but still in the file",
                 "all");
  // Without a name the key would hold the zip code alone, and nameless records from one place
  // would count as duplicates.
  if (isBlank(record.firstName) && isBlank(record.lastName)) return;
  // emplace leaves an existing entry as it was, so a third copy also refers to the first record
  // and not to the second. Deleted records take part as well.
  const auto [first, inserted] = firstWithKey.emplace(duplicateKey(record), place);
  if (!inserted)
    findings.add("likely duplicate of record " + std::to_string(first->second) +
                     " (same last name, first name and zip code)",
                 "all");
}

// The directory reads the record table up to the record whose number ends
// its selection, and never past the table's capacity.
void checkDirectoryPlace(const Record& record, int place, std::optional<int> selectionEnded,
                         Findings& findings) {
  // The reasons exclude one another: a record that the directory never reaches is not also checked
  // for its last name and telephone.
  if (place > SharedBlock::kRecordCapacity)
    findings.add("past the " + std::to_string(SharedBlock::kRecordCapacity) +
                     " records of the record table, so it is left out",
                 "the directory");
  else if (selectionEnded)
    findings.add("after record " + std::to_string(*selectionEnded) +
                     ", whose number ends the selection, so it is left out",
                 "the directory");
  else
    checkDirectory(record, findings);
}

}  // namespace

std::vector<Problem> checkMailingList(const CheckSubject& subject, CheckedRun run,
                                      const std::optional<CheckedLetter>& letter) {
  const bool all = run == CheckedRun::All;
  const bool envelopes = all || run == CheckedRun::Envelopes, labels = all || run == CheckedRun::Labels;
  const bool letters = all || run == CheckedRun::Letters, directory = all || run == CheckedRun::Directory;
  // The letter is the same for all records, so its codes are looked up once before the loop.
  const std::vector<MergeCode> codes = letter ? codesMerged(*letter) : std::vector<MergeCode>{};
  const int recordCount = static_cast<int>(subject.records.size());

  std::vector<Problem> problems;
  std::map<std::string, int> firstWithKey;
  // The place after which the directory's selection has ended, if it has.
  std::optional<int> selectionEnded;
  // Places count from 1, as the messages show them, hence the minus one for the index.
  for (int place = 1; place <= recordCount; ++place) {
    const RecordFields& fields = subject.records[static_cast<std::size_t>(place - 1)];
    const Record record = recordOf(fields);
    Findings findings(problems, place, shownName(record));

    if (envelopes || labels) checkAddressBlock(record, envelopes, labels, findings);
    if (letters) checkLetter(record, letter, codes, findings);
    if (directory) {
      checkDirectoryPlace(record, place, selectionEnded, findings);
      // This comes after the check because the record that ends the selection still belongs to it;
      // the records after it are the ones left out. Only the first such record counts, and without
      // a record table the selection is never taken as ended.
      if (subject.recordTable && !selectionEnded && endsDirectorySelection(record.number, recordCount))
        selectionEnded = place;
    }
    if (all) checkForAllRuns(fields, record, place, firstWithKey, findings);
  }
  // The incomplete record is not among the records, so it gets the next place: after 40 records
  // and 7 more lines it is reported as record 41.
  if (all && subject.linesAfterLastRecord > 0) {
    Findings findings(problems, recordCount + 1, "incomplete");
    findings.add("the file ends after " + std::to_string(subject.linesAfterLastRecord) +
                     " of its 15 lines, so QUIL11 leaves it out",
                 "all");
  }
  return problems;
}

// Gives, for example, "record 12 (no name): no zip code, for labels".
std::string problemLine(const Problem& problem) {
  return "record " + std::to_string(problem.record) + " (" + problem.name + "): " + problem.what + ", for " +
         problem.forWhat;
}

}  // namespace quil::data
