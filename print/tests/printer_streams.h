#pragma once
// Printer streams made by the system's own print runs, captured byte for
// byte: envelopes, labels, form letters, stickers, rolodex cards and the
// telephone directory. What quil-print is tested on is then exactly what the
// programs send, not a copy of their layouts that could drift from them.

#include <string>
#include <string_view>
#include <vector>

#include "common/harness/fake_devices.h"
#include "common/harness/fake_file_system.h"
#include "common/harness/scratch_folder.h"
#include "common/letterhead.h"
#include "common/line_printer.h"
#include "common/record.h"
#include "common/tests/record_files.h"
#include "office/address_printing.h"
#include "office/directory_table.h"
#include "office/form_letter.h"
#include "office/rolodex_cards.h"
#include "office/stickers.h"

namespace quil::print::streams {

inline const Letterhead kLetterhead{"Y", "ACME", "100 Main Street", "Springfield, IL 62701",
                                    "(217) 555-0100"};

// Three addressees; the second has no title, company or street, the third a
// title of two blanks, which prints as a line of blanks in an address block.
inline const std::vector<Record> kAddressees{
    quil::test::letterRecord(quil::test::addressRecord("Ph.D.", "Mary", "Jones", "Jones & Sons",
                                                       "12 Oak Lane", "Dayton, OH", "513-555-0123", "45402"),
                             "125.00", "", "Mary"),
    quil::test::letterRecord(
        quil::test::addressRecord("", "Bob", "Smith", "", "", "Fargo, ND", "701-555-0144", "58102"), "7.50",
        "", ""),
    quil::test::letterRecord(
        quil::test::addressRecord("  ", "Ann", "Lee", "Lee Crafts", "9 Elm St.", "Reno, NV", "", "89501"),
        "0.00", "", "Ann"),
};

// What a run sent to the printer, as one job.
template <typename Print>
std::string captured(Print&& print) {
  quil::test::CapturePrinter device;
  LinePrinter printer(device);
  print(printer);
  return device.output;
}

// An envelope run from a file: every envelope but the last takes 21 lines.
inline std::string envelopeRun(const std::vector<Record>& addressees, const Letterhead* returnAddress) {
  return captured([&](LinePrinter& printer) {
    AddressRun run(printer, AddressRun::Item::Envelope,
                   returnAddress ? std::optional<Letterhead>(*returnAddress) : std::nullopt);
    for (std::size_t i = 0; i < addressees.size(); ++i) run.print(addressees[i], i + 1 == addressees.size());
    run.finish();
  });
}

inline std::string labelRun(const std::vector<Record>& addressees) {
  return captured([&](LinePrinter& printer) {
    AddressRun run(printer, AddressRun::Item::Label);
    for (const Record& addressee : addressees) run.print(addressee, false);
    run.finish();
  });
}

// The alignment sample of the printer prompt, alone in its job.
inline std::string alignmentSample() {
  return captured([](LinePrinter& printer) {
    AddressRun run(printer, AddressRun::Item::Label);
    run.printSample();
    run.finish();
  });
}

// A letter file as the letter writer saves it: CR LF line ends and the end
// mark.
struct Letter {
  std::vector<std::string> body;
  std::string systemDate = "12-31-1985";
  int margin = kDefaultLetterMargin;
};

inline const Letter kBalanceLetter{{
    "Thank you for your order of last month.",
    "Your balance is *VA dollars.",
    "",
    "We hope *CO will stay with us in the new year.",
    "\x0c",
    "Sincerely,",
}};

// A form-letter run on forms: the reset at the printer prompt, then one
// letter per addressee, each ended by a form feed.
inline std::string formLetterRun(const std::vector<Record>& addressees, const Letter& letter,
                                 const Letterhead* letterhead) {
  const quil::test::ScratchFolder folder("print-letters");
  std::string file;
  for (const std::string& line : letter.body) file += line + "\r\n";
  folder.put("BALANCE.LTR", file + "\x1a");
  quil::test::FakeFileSystem files(folder.path());
  return captured([&](LinePrinter& printer) {
    FormLetterRun run(
        printer, files,
        FormLetter{"BALANCE.LTR", LetterSetup{Paper::Forms, letterhead != nullptr, letter.margin},
                   letterhead ? std::optional<Letterhead>(*letterhead) : std::nullopt},
        LetterPauses{});
    run.setDate(letter.systemDate);
    for (const Record& addressee : addressees) run.print(addressee);
    run.finish();
  });
}

// The directory as its program prints it, entries already alphabetized.
inline std::string telephoneDirectory(const std::vector<DirectoryEntry>& entries, std::string_view date) {
  return captured([&](LinePrinter& printer) { printDirectory(printer, date, entries); });
}

inline std::string stickers(const StickerText& text, double count) {
  return captured([&](LinePrinter& printer) {
    StickerRun run(printer, text);
    run.printCopies(count);
    run.finish();
  });
}

inline std::string nameCards(const std::vector<Record>& addressees) {
  const std::vector<PrintedAddress> records(addressees.begin(), addressees.end());
  return captured([&](LinePrinter& printer) {
    CardRun run(printer);
    run.printAll(records, CardKind::Name);
    run.finish();
  });
}

}  // namespace quil::print::streams
