// quil-print: pages per second for a 300-letter form-letter run, and what
// the PDF costs per page; beside it, where they are installed, the same
// text through enscript and ps2pdf. The run is printed by the form-letter
// code itself; the benchmarks build without the test harness, so the
// stream is caught by a device of its own and the letter file lives in a
// folder of its own.

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/harness/scratch_folder.h"
#include "common/line_printer.h"
#include "common/record.h"
#include "office/form_letter.h"
#include "print/forms.h"
#include "print/pdf_document.h"
#include "print/printer_stream.h"

namespace {

class StreamDevice : public quil::PrinterDevice {
 public:
  void send(std::string_view bytes) override { stream.append(bytes); }
  void close() override {}
  std::string stream;
};

// A record of its fields in file order, as an address file holds them.
quil::Record recordOf(const std::array<std::string_view, quil::kRecordFields>& fields) {
  quil::Record record;
  for (std::size_t i = 0; i < fields.size(); ++i) record[quil::kFileOrder[i]] = fields[i];
  return record;
}

std::string formLetterStream(int letters) {
  const quil::test::ScratchFolder scratch("print-bench");
  const std::filesystem::path& folder = scratch.path();
  scratch.put("BALANCE.LTR",
              "Thank you for your order of last month.\r\nYour balance is *VA dollars.\r\n\r\n"
              "We hope *CO will stay with us in the new year.\r\n\f\r\nSincerely,\r\n\x1a");
  const quil::Letterhead letterhead{"Y", "ACME", "100 Main Street", "Springfield, IL 62701",
                                    "(217) 555-0100"};
  const std::vector<quil::Record> addressees{
      recordOf({"", "Ph.D.", "Mary", "Jones", "Jones & Sons", "12 Oak Lane", "Dayton, OH", "513-555-0123",
                "45402", "", "", "125.00", "", "", "Mary"}),
      recordOf(
          {"", "", "Bob", "Smith", "", "", "Fargo, ND", "701-555-0144", "58102", "", "", "7.50", "", "", ""}),
  };
  StreamDevice device;
  {
    quil::RealFileSystem files(folder);
    quil::LinePrinter printer(device);
    quil::FormLetterRun run(printer, files, {"BALANCE.LTR", {quil::Paper::Forms, true, 10}, letterhead}, {});
    run.setDate("12-31-1985");
    for (int letter = 0; letter < letters; ++letter)
      run.print(addressees[static_cast<std::size_t>(letter) % addressees.size()]);
    run.finish();
  }
  return device.stream;
}

// The stream as plain text for a text printer: the printer codes taken
// out, form feeds kept, LF line ends.
std::string plainText(std::string_view stream) {
  std::string text;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const char byte = stream[i];
    if (byte == '\x1b') {
      ++i;  // every code the form letters send is one letter long
    } else if (byte == '\n' || byte == '\f' || static_cast<unsigned char>(byte) >= 32) {
      text += byte;
    }
  }
  return text;
}

bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// enscript (letter, Courier 10 points on 12, no header) and ps2pdf, timed
// apart: the figures of a text printer's usual road to PDF.
void measureEnscript(const std::string& stream) {
  if (!installed("enscript") || !installed("ps2pdf")) {
    std::printf("enscript and ps2pdf: not installed, not measured\n");
    return;
  }
  const quil::test::ScratchFolder scratch("enscript-bench");
  const std::filesystem::path& folder = scratch.path();
  scratch.put("run.txt", plainText(stream));
  const auto timed = [&](const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(("cd '" + folder.string() + "' && " + command).c_str());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return status == 0 ? elapsed.count() : -1.0;
  };
  const double enscript = timed(
      "enscript --quiet --no-header --media=Letter --font=Courier@10/12 -p run.ps run.txt 2>enscript.txt");
  const double ps2pdf = timed("ps2pdf run.ps run.pdf");
  const std::string report = scratch.get("run.ps");
  // enscript names its page count in the document's trailer.
  const std::regex pagesLine(R"(%%Pages: ([0-9]+))");
  std::size_t pages = 0;
  for (std::sregex_iterator match(report.begin(), report.end(), pagesLine), end; match != end; ++match)
    pages = std::stoul((*match)[1]);
  const auto bytes =
      std::filesystem::exists(folder / "run.pdf") ? std::filesystem::file_size(folder / "run.pdf") : 0;
  if (enscript < 0 || ps2pdf < 0 || pages == 0) {
    std::printf("enscript and ps2pdf: failed, not measured\n");
  } else {
    std::printf(
        "enscript + ps2pdf, the same text: %zu pages, %.0f pages/s (enscript %.0f, ps2pdf %.0f), "
        "%.0f PDF bytes/page\n",
        pages, static_cast<double>(pages) / (enscript + ps2pdf), static_cast<double>(pages) / enscript,
        static_cast<double>(pages) / ps2pdf, static_cast<double>(bytes) / static_cast<double>(pages));
  }
}

}  // namespace

int main() {
  using namespace quil::print;
  const std::string stream = formLetterStream(300);
  const Form letter = fittedToPrintableArea(*findForm("letter"));

  constexpr int kRounds = 3;
  std::size_t pages = 0;
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) {
    const StreamLayout layout = layOutStream(stream, letter.linesPerPage);
    const std::string document = renderPdf(layout.pages, letter, {});
    pages = layout.pages.size();
    bytes = document.size();
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf(
      "quil-print, 300 form letters (%zu stream bytes): %zu pages, %.0f pages/s, %.0f PDF bytes/page\n",
      stream.size(), pages, static_cast<double>(pages * kRounds) / elapsed.count(),
      static_cast<double>(bytes) / static_cast<double>(pages));
  measureEnscript(stream);
}
