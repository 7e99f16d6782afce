// quil-print: pages per second for a 300-letter form-letter run, and what
// the PDF costs per page. The run is printed by the form-letter code itself;
// the benchmarks build without the test harness, so the stream is caught by
// a device of its own and the letter file lives in a folder of its own.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/line_printer.h"
#include "main/printing/form_letter.h"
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

std::string formLetterStream(int letters) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quil-print-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "BALANCE.LTR", std::ios::binary)
      << "Thank you for your order of last month.\r\nYour balance is *VA dollars.\r\n\r\n"
         "We hope *CO will stay with us in the new year.\r\n\f\r\nSincerely,\r\n\x1a";
  const quil::Letterhead letterhead{"Y", "ACME", "100 Main Street", "Springfield, IL 62701",
                                    "(217) 555-0100"};
  const std::vector<quil::LetterRecipient> addressees{
      {{"Ph.D.", "Mary", "Jones", "Jones & Sons", "12 Oak Lane", "Dayton, OH", "513-555-0123", "45402"},
       "125.00",
       "",
       "Mary"},
      {{"", "Bob", "Smith", "", "", "Fargo, ND", "701-555-0144", "58102"}, "7.50", "", ""},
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
  std::filesystem::remove_all(folder);
  return device.stream;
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
}
