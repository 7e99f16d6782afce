/*
 * Prints a form letter to one recipient or to each record of a file that the caller has already
 * opened. A record is cut down to a recipient, and the letter goes out in a fixed order: optional
 * letterhead, date, inside address, greeting, body, form feed. The body is read from the letter
 * file again for each recipient, and its codes are merged line by line. Printer modes outlast a
 * line and are reset just once, when the run is constructed, so the letterhead has to switch off
 * what it switches on.
 */
#include "main/printing/form_letter.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/address_file.h"
#include "common/numbers.h"

namespace quil {
namespace {

constexpr char kLineFeed = 10;
constexpr char kFormFeed = 12;
constexpr char kDoubleWidth = 14;  // shift-out: double width for the rest of the line
constexpr std::string_view kPrinterReset = "\x1b@";
// Split in two because E is a hex digit: written together, \x1bE would be read as one oversized
// character. F needs the same split; G, H and @ do not.
constexpr std::string_view kHeadingOn =
    "\x1bG\x1b"
    "E";  // double-strike and emphasized on
constexpr std::string_view kEmphasizedOn =
    "\x1b"
    "E";
constexpr std::string_view kDoubleStrikeOff = "\x1bH";
constexpr std::string_view kEmphasizedOff =
    "\x1b"
    "F";
constexpr int kPageCentre = 40;

// False for an empty string and for a single blank, true for "A", but also for two blanks, since
// the longer string sorts later.
bool sortsAfterBlank(std::string_view text) { return text.compare(" ") > 0; }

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
  // The negated test also sends NaN to the default, along with zero and negatives. With the upper
  // limit applied next, the cast to int stays in range.
  if (!(margin > 0)) return kDefaultLetterMargin;
  if (margin > kWidestLetterMargin) return kWidestLetterMargin;
  return static_cast<int>(margin);
}

bool marginNeedsConfirmation(int margin) { return margin > kWidestUnquestionedMargin; }

LetterRecipient letterRecipient(const Record& record) {
  // Values are matched by position, so a swapped pair of strings would still compile and print in
  // the wrong place.
  return {{record.title, record.firstName, record.lastName, record.company, record.street, record.cityState,
           record.telephone, record.zipCode},
          record.variable,
          record.expirationDate,
          record.salutation};
}

std::string mergeLine(std::string_view line, const LetterRecipient& recipient) {
  const std::array<std::pair<std::string_view, std::string>, 4> codes = {{
      {"*VA", recipient.variable},
      {"*CO", recipient.address.company},
      {"*NA", recipient.salutation},
      {"*EX", letterDate(recipient.expirationDate)},
  }};
  // At most one code is replaced per line, chosen by the order of the table and not by its place
  // in the line: "*NA of *CO" with company Acme becomes "*NA of Acme".
  for (const auto& [code, value] : codes) {
    const std::size_t at = line.find(code);
    if (at == std::string_view::npos) continue;
    return std::string(line.substr(0, at)) + value + std::string(line.substr(at + code.size()));
  }
  return std::string(line);
}

FormLetterRun::FormLetterRun(LinePrinter& printer, FileSystem& files, FormLetter letter, LetterPauses pauses)
    : printer_(printer),
      files_(files),
      letter_(std::move(letter)),
      pauses_(std::move(pauses)),
      job_(printer) {
  printer_.print(kPrinterReset);
}

void FormLetterRun::printAtMargin(std::string_view text) {
  printer_.tab(letter_.setup.margin);
  printer_.printLine(text);
}

void FormLetterRun::printLetterhead(const Letterhead& letterhead) {
  printer_.printLine(kHeadingOn);
  if (letterhead.dotMatrixPrinter()) {
    // The blanks go out before the shift-out and so stay single width. A name of 10 characters
    // starts at 30 and fills 20 columns; the other branch starts it at 35.
    printer_.tab(doubleWidthColumn(letterhead.companyName));
    printer_.printLine(std::string(1, kDoubleWidth) + letterhead.companyName);
  } else {
    printer_.tab(centredColumn(letterhead.companyName));
    printer_.printLine(letterhead.companyName);
  }
  // The printer takes the E of the escape as a command, not a column, so it
  // follows the blanks: the street lands in the paper column it is centred on.
  printer_.tab(centredColumn(letterhead.streetAddress));
  printer_.printLine(std::string(kEmphasizedOn) + letterhead.streetAddress);
  for (const std::string* line : {&letterhead.cityStateZip, &letterhead.telephone}) {
    printer_.tab(centredColumn(*line));
    printer_.printLine(*line);
  }
  printer_.printLine(kDoubleStrikeOff);
  printer_.printLine(kEmphasizedOff);
  printer_.printLine();
}

void FormLetterRun::printInsideAddress(const PrintedAddress& address) {
  std::string name = address.firstName + " " + address.lastName;
  if (!address.title.empty()) name += ", " + address.title;
  printAtMargin(name);
  // A blank company gets no line, so the address closes up.
  if (sortsAfterBlank(address.company)) printAtMargin(address.company);
  printAtMargin(address.street);
  printAtMargin(address.cityState + "  " + address.zipCode);
}

void FormLetterRun::printBody(const LetterRecipient& recipient) {
  LetterFileReader letter(files_, letter_.fileName);
  // The first line is read even from an empty file, which then fails as a
  // file without data.
  for (int lines = 1; lines <= kMostLetterLines; ++lines) {
    const std::string line = mergeLine(letter.readLine(), recipient);
    printAtMargin(line);
    // A form feed inside the letter ends a sheet, so single sheets need a pause before the next
    // line is sent.
    if (line.find(kFormFeed) != std::string::npos && letter_.setup.paper == Paper::SingleSheets &&
        pauses_.newSheet)
      pauses_.newSheet();
    if (letter.atEnd()) break;
  }
}

void FormLetterRun::print(const LetterRecipient& recipient) {
  if (letter_.letterhead) printLetterhead(*letter_.letterhead);
  printer_.printLine();
  printAtMargin(dateLine_);
  printer_.printLine();
  printer_.printLine();
  printInsideAddress(recipient.address);
  printer_.printLine(std::string(1, kLineFeed));
  // Invoices, recognised by their file name, go without a greeting.
  if (!isInvoice(letter_.fileName))
    printAtMargin(sortsAfterBlank(recipient.salutation) ? "Dear " + recipient.salutation + ":" : "Dear Sir:");
  printer_.printLine();
  printBody(recipient);
  printer_.printLine(std::string(1, kFormFeed));
}

void FormLetterRun::printFromFile(int fileNumber) {
  for (;;) {
    Record record;
    for (const Field f : kFileOrder) record[f] = files_.readLine(fileNumber);
    print(letterRecipient(record));
    // Tested after printing, so the file must hold at least one record, and the pause falls only
    // between letters: three records give two pauses.
    if (files_.atEnd(fileNumber)) return;
    if (pauses_.betweenLetters) pauses_.betweenLetters(letter_.setup.paper == Paper::SingleSheets);
  }
}

}  // namespace quil
