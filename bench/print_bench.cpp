// quil-print: pages per second for a 300-letter form-letter run, and what
// the PDF costs per page.

#include <chrono>
#include <cstdio>

#include "print/forms.h"
#include "print/pdf_document.h"
#include "print/printer_stream.h"
#include "print/tests/printer_streams.h"

int main() {
  using namespace quil::print;
  std::vector<streams::Address> addressees;
  for (int letter = 0; letter < 300; ++letter)
    addressees.push_back(
        streams::kAddressees[static_cast<std::size_t>(letter) % streams::kAddressees.size()]);
  const std::string stream =
      streams::formLetterRun(addressees, streams::kBalanceLetter, &streams::kLetterhead);
  const Form& letter = defaultForm();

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
