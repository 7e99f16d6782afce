#pragma once
// Form letters: a letter file merged with address records, one personalised
// letter per record. Every line of a letter but its heading starts at the
// left margin; the heading is centred on 80 columns.
//
// A letter, counted from its first line: the heading (when wanted) and an
// empty line, the date, two empty lines, the inside address, a line feed
// that leaves two blank lines, the salutation (not for invoices), an empty
// line, the body with its merge codes replaced, and a form feed.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/address_file.h"
#include "common/files.h"
#include "common/letterhead.h"
#include "common/line_printer.h"
#include "common/record.h"
#include "office/letter_date.h"
#include "office/letter_file.h"
#include "office/printed_address.h"

namespace quil {

enum class Paper { SingleSheets, Forms };

constexpr int kDefaultLetterMargin = 10;
// Ten print columns make an inch and the paper is eight inches wide: a wider
// margin is asked about first.
constexpr int kWidestUnquestionedMargin = 45;
// The widest line a printer takes; a larger margin would only print blanks.
constexpr int kWidestLetterMargin = 255;

// What is asked before a run.
struct LetterSetup {
  Paper paper = Paper::SingleSheets;
  bool letterhead = true;
  int margin = kDefaultLetterMargin;
};

// "F" means forms; any other key single sheets.
Paper paperForKey(char key);
// "O" omits the letterhead; any other key prints it.
bool letterheadForKey(char key);
// The typed margin as a print column: the nearest whole number, halves away
// from zero; 0 or less (an empty entry is 0) gives the default of 10.
int letterMargin(double entered);
bool marginNeedsConfirmation(int margin);

// The addressee of one letter: a view of the record a letter is printed
// for (the print record, or a record read from the working file), with the
// fields a letter uses by name. As with PrintedAddress, the record must
// outlive the view.
class LetterRecipient {
 public:
  // Not explicit: a letter is printed for the record itself.
  LetterRecipient(const Record& record) : record_(&record) {}
  LetterRecipient(const Record&& record) = delete;

  PrintedAddress address() const { return *record_; }
  const std::string& variable() const { return record_->variable; }
  const std::string& expirationDate() const { return record_->expirationDate; }
  const std::string& salutation() const { return record_->salutation; }

 private:
  const Record* record_;
};

// The merge codes in the order they are looked for, and the field each
// stands for.
enum class MergeField { Variable, Company, Salutation, ExpirationDate };

struct MergeCode {
  std::string_view code;  // "*VA", "*CO", "*NA" or "*EX"
  MergeField field;
};

constexpr std::array<MergeCode, 4> kMergeCodes = {{
    {"*VA", MergeField::Variable},
    {"*CO", MergeField::Company},
    {"*NA", MergeField::Salutation},
    {"*EX", MergeField::ExpirationDate},
}};

// The code a letter line merges and where it stands: the first of
// kMergeCodes that the line holds, at its first occurrence.
struct MergeInLine {
  MergeCode code;
  std::size_t at;
};
std::optional<MergeInLine> mergeCodeIn(std::string_view line);

// The recipient's field that a code stands for, as stored.
const std::string& mergeFieldValue(MergeField field, const LetterRecipient& recipient);

// A letter line with its first merge code replaced. The codes are looked for
// in the order *VA (variable), *CO (company), *NA (salutation), *EX
// (expiration date, as a letter date); only the first one found is replaced,
// at its first occurrence, and any other code stays as it stands.
std::string mergeLine(std::string_view line, const LetterRecipient& recipient);

// A salutation of its own is one that sorts after a single blank; any other
// gives "Dear Sir:".
bool hasOwnSalutation(std::string_view salutation);
std::string salutationLine(std::string_view salutation);

// What stays the same for every letter of a run.
struct FormLetter {
  std::string fileName;  // with ".LTR"
  LetterSetup setup;
  // The letterhead as fetched when the user asked for it; none when omitted.
  std::optional<Letterhead> letterhead;
};

// Calls back into the screens when the user has to load paper.
struct LetterPauses {
  // Single sheets: after a line of the body that holds a page break.
  std::function<void()> newSheet;
  // Between two letters of a subset run, on every paper: the screen is made
  // ready for the next letter, and on single sheets (loadSheet) the user
  // puts in the next sheet first.
  std::function<void(bool loadSheet)> betweenLetters;
};

// One form-letter run as one print job, from the printer reset before its
// first letter; a run that prints no letter sends nothing. The job ends with
// finish(), or when a failure or an escape at the prompt unwinds it.
class FormLetterRun {
 public:
  FormLetterRun(LinePrinter& printer, FileSystem& files, FormLetter letter, LetterPauses pauses);

  // Today's date, converted once for all letters when the prompt is answered.
  void setDate(std::string_view systemDate) { dateLine_ = letterDate(systemDate); }
  void print(const LetterRecipient& recipient);
  // A letter for every record of the working file, from its next record
  // until it holds no more data. A file without a record fails with 62.
  void printFromFile(RecordFileReader& records);
  void finish() { job_.finish(); }

 private:
  void printLetterhead(const Letterhead& letterhead);
  void printInsideAddress(const PrintedAddress& address);
  void printBody(const LetterRecipient& recipient);
  void printAtMargin(std::string_view text);

  LinePrinter& printer_;
  FileSystem& files_;
  FormLetter letter_;
  LetterPauses pauses_;
  std::string dateLine_;
  bool resetSent_ = false;
  PrintJob job_;
};

}  // namespace quil
