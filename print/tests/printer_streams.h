#pragma once
// Printer streams as the system's print runs send them, byte for byte:
// envelopes, labels, form letters, stickers, rolodex cards and the
// telephone directory. They go through the common LinePrinter, so print
// columns count as the programs count them (the letter of an escape
// sequence counts, its Esc does not).

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/devices.h"
#include "common/line_printer.h"

namespace quil::print::streams {

struct Address {
  std::string title, firstName, lastName, company, street, cityState, telephone, zipCode;
  std::string salutation, variable;
};

struct Letterhead {
  std::string dotMatrix = "Y";
  std::string company, street, cityState, telephone;
};

inline const Letterhead kLetterhead{"Y", "ACME", "100 Main Street", "Springfield, IL 62701",
                                    "(217) 555-0100"};

// Three addressees; the second has no title, company or street, the third a
// title of two blanks, which prints as a line of blanks.
inline const std::vector<Address> kAddressees{
    {"Ph.D.", "Mary", "Jones", "Jones & Sons", "12 Oak Lane", "Dayton, OH", "513-555-0123", "45402", "Mary",
     "125.00"},
    {"", "Bob", "Smith", "", "", "Fargo, ND", "701-555-0144", "58102", "", "7.50"},
    {"  ", "Ann", "Lee", "Lee Crafts", "9 Elm St.", "Reno, NV", "", "89501", "Ann", "0.00"},
};

class StreamPrinter : public PrinterDevice {
 public:
  void send(std::string_view bytes) override { stream.append(bytes); }
  void close() override {}
  std::string stream;
};

class StreamBuilder {
 public:
  StreamBuilder() : printer_(device_) {}
  LinePrinter& printer() { return printer_; }
  std::string stream() const { return device_.stream; }

 private:
  StreamPrinter device_;
  LinePrinter printer_;
};

// "Sorts after a single blank": empty and one-blank fields are left out.
inline bool printable(const std::string& field) { return field > " "; }

inline void addressBlock(LinePrinter& printer, const Address& address, int column) {
  int lines = 0;
  const auto line = [&](const std::string& text) {
    printer.tab(column);
    printer.printLine(text);
    ++lines;
  };
  line(address.firstName + " " + address.lastName);
  if (printable(address.title)) line(address.title);
  if (printable(address.company)) line(address.company);
  if (printable(address.street)) line(address.street);
  line(address.cityState + "  " + address.zipCode);
  for (; lines < 6; ++lines) printer.printLine();
}

// An envelope run from a file: every envelope but the last takes 21 lines.
inline std::string envelopeRun(const std::vector<Address>& addresses, const Letterhead* returnAddress) {
  StreamBuilder builder;
  LinePrinter& printer = builder.printer();
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (returnAddress) {
      printer.printLine(returnAddress->company);
      printer.printLine(returnAddress->street);
      printer.printLine(returnAddress->cityState);
      for (int blank = 0; blank < 8; ++blank) printer.printLine();
    } else {
      printer.printLine();
    }
    addressBlock(printer, addresses[i], 40);
    if (i + 1 == addresses.size()) break;
    for (int blank = 0; blank < (returnAddress ? 4 : 14); ++blank) printer.printLine();
  }
  return builder.stream();
}

inline std::string labelRun(const std::vector<Address>& addresses) {
  StreamBuilder builder;
  for (const Address& address : addresses) addressBlock(builder.printer(), address, 1);
  return builder.stream();
}

// The alignment sample of the printer prompt.
inline std::string alignmentSample() {
  StreamBuilder builder;
  for (int line = 0; line < 5; ++line) builder.printer().printLine(std::string(30, 'X'));
  builder.printer().printLine();
  return builder.stream();
}

// Centred on column 40, halves upwards; below 1 means 1.
inline int centredColumn(const std::string& text) {
  return std::max(1, static_cast<int>(std::floor(40 - static_cast<double>(text.size()) / 2 + 0.5)));
}

inline void letterheadLines(LinePrinter& printer, const Letterhead& letterhead) {
  printer.printLine(
      "\x1bG\x1b"
      "E");
  if (letterhead.dotMatrix == "Y" || letterhead.dotMatrix == "y") {
    printer.tab(std::max(1, 40 - static_cast<int>(letterhead.company.size())));
    printer.printLine("\x0e" + letterhead.company);
  } else {
    printer.tab(centredColumn(letterhead.company));
    printer.printLine(letterhead.company);
  }
  printer.print(
      "\x1b"
      "E");
  printer.tab(centredColumn(letterhead.street));
  printer.printLine(letterhead.street);
  for (const std::string* text : {&letterhead.cityState, &letterhead.telephone}) {
    printer.tab(centredColumn(*text));
    printer.printLine(*text);
  }
  printer.printLine("\x1bH");
  printer.printLine(
      "\x1b"
      "F");
  printer.printLine();
}

struct Letter {
  std::vector<std::string> body;
  std::string date = "December 31, 1985";
  int margin = 10;
  bool invoice = false;
};

inline std::string mergedLine(const std::string& line, const Address& address) {
  for (const auto& [code, value] : {std::pair<std::string, std::string>{"*VA", address.variable},
                                    {"*CO", address.company},
                                    {"*NA", address.salutation}}) {
    const auto at = line.find(code);
    if (at != std::string::npos) return line.substr(0, at) + value + line.substr(at + 3);
  }
  return line;
}

inline void oneLetter(LinePrinter& printer, const Address& address, const Letter& letter,
                      const Letterhead* letterhead) {
  if (letterhead) letterheadLines(printer, *letterhead);
  printer.printLine();
  const auto atMargin = [&](const std::string& text) {
    printer.tab(letter.margin);
    printer.printLine(text);
  };
  atMargin(letter.date);
  printer.printLine();
  printer.printLine();
  std::string name = address.firstName + " " + address.lastName;
  if (!address.title.empty()) name += ", " + address.title;
  atMargin(name);
  if (printable(address.company)) atMargin(address.company);
  atMargin(address.street);
  atMargin(address.cityState + "  " + address.zipCode);
  printer.printLine("\n");
  if (!letter.invoice)
    atMargin(printable(address.salutation) ? "Dear " + address.salutation + ":" : "Dear Sir:");
  printer.printLine();
  for (const std::string& line : letter.body) atMargin(mergedLine(line, address));
  printer.printLine("\x0c");
}

// A form-letter run: the reset at the printer prompt, then one letter per
// addressee, each ended by a form feed.
inline std::string formLetterRun(const std::vector<Address>& addresses, const Letter& letter,
                                 const Letterhead* letterhead) {
  StreamBuilder builder;
  builder.printer().print("\x1b@");
  for (const Address& address : addresses) oneLetter(builder.printer(), address, letter, letterhead);
  return builder.stream();
}

inline const Letter kBalanceLetter{{
    "Thank you for your order of last month.",
    "Your balance is *VA dollars.",
    "",
    "We hope *CO will stay with us in the new year.",
    "\x0c",
    "Sincerely,",
}};

struct DirectoryEntry {
  std::string lastName, firstName, telephone;
};

// The directory as its program prints it, entries already alphabetized.
inline std::string telephoneDirectory(const std::vector<DirectoryEntry>& entries, const std::string& date) {
  StreamBuilder builder;
  LinePrinter& printer = builder.printer();
  printer.printLine("\x0e  TELEPHONE DIRECTORY");
  printer.printLine(std::string(18, ' ') + date);
  printer.printLine();
  printer.printLine();
  for (const DirectoryEntry& entry : entries) {
    printer.print(
        "     \x1b"
        "E" +
        entry.lastName +
        "\x1b"
        "F, " +
        entry.firstName);
    printer.tab(40);
    printer.printLine(entry.telephone);
  }
  return builder.stream();
}

inline std::string stickers(const std::vector<std::string>& lines, int count) {
  StreamBuilder builder;
  for (int sticker = 0; sticker < count; ++sticker) {
    builder.printer().printLine("\x0e" + lines.at(0));
    for (std::size_t line = 1; line < 5; ++line) builder.printer().printLine(lines.at(line));
    builder.printer().printLine();
  }
  return builder.stream();
}

inline std::string nameCards(const std::vector<Address>& addresses) {
  StreamBuilder builder;
  LinePrinter& printer = builder.printer();
  const auto at = [&](int column, const std::string& text) {
    if (!text.empty()) {
      printer.tab(column);
      printer.print(text);
    }
    printer.printLine();
  };
  for (const Address& address : addresses) {
    if (address.lastName.empty()) continue;
    at(20, address.telephone);
    printer.printLine();
    at(5, address.lastName + ", " + address.firstName);
    printer.printLine();
    at(5, address.company);
    at(5, address.street);
    at(5, address.cityState + "  " + address.zipCode);
    for (int line = 8; line <= 13; ++line) printer.printLine();
  }
  return builder.stream();
}

}  // namespace quil::print::streams
