#include "office/form_letter.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/address_file.h"
#include "common/numbers.h"
#include "office/printer_codes.h"

namespace quil {
namespace {

constexpr char kLineFeed = 10;
constexpr char kFormFeed = 12;
constexpr std::string_view kPrinterReset = "\x1b@";
constexpr std::string_view kHeadingOn =
    "\x1bG\x1b"
    "E";  // double-strike and emphasized on
constexpr std::string_view kDoubleStrikeOff = "\x1bH";
constexpr int kPageCentre = 40;

int length(std::string_view text) { return static_cast<int>(text.size()); }

// Centred on 80 columns; an odd length leans right by half a column.
int centredColumn(std::string_view text) { return std::max(1, kPageCentre - length(text) / 2); }

// Double width doubles every character after the shift-out, so starting a
// full length left of the centre centres it.
int doubleWidthColumn(std::string_view text) { return std::max(1, kPageCentre - length(text)); }

}  // namespace

Paper paperForKey(char key) { return key == 'F' || key == 'f' ? Paper::Forms : Paper::SingleSheets; }

bool letterheadForKey(char key) { return !(key == 'O' || key == 'o'); }

int letterMargin(double entered) {
  const double margin = roundToWhole(entered);
  if (!(margin > 0)) return kDefaultLetterMargin;
  if (margin > kWidestLetterMargin) return kWidestLetterMargin;
  return static_cast<int>(margin);
}

bool marginNeedsConfirmation(int margin) { return margin > kWidestUnquestionedMargin; }

std::optional<MergeInLine> mergeCodeIn(std::string_view line) {
  for (const MergeCode& code : kMergeCodes)
    if (const std::size_t at = line.find(code.code); at != std::string_view::npos)
      return MergeInLine{code, at};
  return std::nullopt;
}

const std::string& mergeFieldValue(MergeField field, const LetterRecipient& recipient) {
  switch (field) {
    case MergeField::Variable:
      return recipient.variable();
    case MergeField::Company:
      return recipient.address().company();
    case MergeField::Salutation:
      return recipient.salutation();
    case MergeField::ExpirationDate:
      break;
  }
  return recipient.expirationDate();
}

std::string mergeLine(std::string_view line, const LetterRecipient& recipient) {
  const std::optional<MergeInLine> merge = mergeCodeIn(line);
  if (!merge) return std::string(line);
  const std::string& stored = mergeFieldValue(merge->code.field, recipient);
  const std::string value = merge->code.field == MergeField::ExpirationDate ? letterDate(stored) : stored;
  return std::string(line.substr(0, merge->at)) + value +
         std::string(line.substr(merge->at + merge->code.code.size()));
}

bool hasOwnSalutation(std::string_view salutation) { return sortsAfterBlank(salutation); }

std::string salutationLine(std::string_view salutation) {
  return hasOwnSalutation(salutation) ? "Dear " + std::string(salutation) + ":" : "Dear Sir:";
}

FormLetterRun::FormLetterRun(LinePrinter& printer, FileSystem& files, FormLetter letter, LetterPauses pauses)
    : printer_(printer),
      files_(files),
      letter_(std::move(letter)),
      pauses_(std::move(pauses)),
      job_(printer) {}

void FormLetterRun::printAtMargin(std::string_view text) {
  printer_.tab(letter_.setup.margin);
  printer_.printLine(text);
}

void FormLetterRun::printLetterhead(const Letterhead& letterhead) {
  printer_.printLine(kHeadingOn);
  if (letterhead.dotMatrixPrinter()) {
    printer_.tab(doubleWidthColumn(letterhead.companyName));
    printer_.printLine(std::string(1, printer_codes::kDoubleWidth) + letterhead.companyName);
  } else {
    printer_.tab(centredColumn(letterhead.companyName));
    printer_.printLine(letterhead.companyName);
  }
  // The printer takes the E of the escape as a command, not a column, so it
  // follows the blanks: the street lands in the paper column it is centred on.
  printer_.tab(centredColumn(letterhead.streetAddress));
  printer_.printLine(std::string(printer_codes::kEmphasizedOn) + letterhead.streetAddress);
  for (const std::string* line : {&letterhead.cityStateZip, &letterhead.telephone}) {
    printer_.tab(centredColumn(*line));
    printer_.printLine(*line);
  }
  printer_.printLine(kDoubleStrikeOff);
  printer_.printLine(printer_codes::kEmphasizedOff);
  printer_.printLine();
}

void FormLetterRun::printInsideAddress(const PrintedAddress& address) {
  std::string name = address.firstName() + " " + address.lastName();
  if (!address.title().empty()) name += ", " + address.title();
  printAtMargin(name);
  if (sortsAfterBlank(address.company())) printAtMargin(address.company());
  printAtMargin(address.street());
  printAtMargin(address.cityState() + "  " + address.zipCode());
}

void FormLetterRun::printBody(const LetterRecipient& recipient) {
  LetterFileReader letter(files_, letter_.fileName);
  // The first line is read even from an empty file, which then fails as a
  // file without data.
  for (int lines = 1; lines <= kMostLetterLines; ++lines) {
    const std::string line = mergeLine(letter.readLine(), recipient);
    printAtMargin(line);
    if (line.find(kFormFeed) != std::string::npos && letter_.setup.paper == Paper::SingleSheets &&
        pauses_.newSheet)
      pauses_.newSheet();
    if (letter.atEnd()) break;
  }
}

void FormLetterRun::print(const LetterRecipient& recipient) {
  // The reset belongs to the first letter: sent at the prompt it would make
  // a job of its own of a run left there, a blank page on some printers.
  if (!resetSent_) printer_.print(kPrinterReset);
  resetSent_ = true;
  if (letter_.letterhead) printLetterhead(*letter_.letterhead);
  printer_.printLine();
  printAtMargin(dateLine_);
  printer_.printLine();
  printer_.printLine();
  printInsideAddress(recipient.address());
  printer_.printLine(std::string(1, kLineFeed));
  if (!isInvoice(letter_.fileName)) printAtMargin(salutationLine(recipient.salutation()));
  printer_.printLine();
  printBody(recipient);
  printer_.printLine(std::string(1, kFormFeed));
}

void FormLetterRun::printFromFile(RecordFileReader& records) {
  for (;;) {
    const Record record = records.readWhole();
    print(record);
    if (records.atEnd()) return;
    if (pauses_.betweenLetters) pauses_.betweenLetters(letter_.setup.paper == Paper::SingleSheets);
  }
}

}  // namespace quil
