// The printer prompt of envelopes and labels and the run it starts. The
// samples and every item of the run are one print job, so a piped printer
// command gets the whole run at once; a failure on the way ends the job as
// it unwinds to the error box, and the run is not resumed.

#include "main/address_run_screen.h"

#include "main/next_screen.h"

namespace quil {
namespace {

using namespace standard_text;

// S prints one more sample each time; any other key starts the run, which
// cannot be cancelled from here.
void promptWithSamples(MainContext& c, AddressItem item, AddressRun& run) {
  Screen& s = c.screen();
  for (;;) {
    s.clear();
    s.writeAt(14, 18, "Prepare printer and strike any key when ready");
    if (item == AddressItem::Label) s.writeAt(16, 20, "<S> for Sample Label to align Printer");
    if (!c.keyboard().waitKey().isLetter('S')) return;
    run.printSample();
  }
}

// The next record of the source file into the print record; true when the
// file holds no more data after it, and then it is closed. A record cut
// short by the end of the file is printed with the fields it has, and a
// file without a single line fails here (62).
bool readIntoPrintRecord(MainContext& c, RecordFileReader& file) {
  c.printRecord = file.readAsFarAsItGoes();
  if (!file.atEnd()) return false;
  file.close();
  return true;
}

void waitForNextEnvelope(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(14, 18, std::string("Load next Envelope--") + kPressAnyKey);
  c.keyboard().waitKey();
}

}  // namespace

Next AddressPrinterPrompt::show(MainContext& c) {
  AddressRun run(c.platform.printer, item, returnAddress);
  promptWithSamples(c, item, run);
  RecordFileReader* const file = std::get_if<RecordFileReader>(&source);
  // Without a file the print record is printed as it stands: the record
  // view's P filled it, and the hidden X prints it once more.
  for (;;) {
    const bool last = file && readIntoPrintRecord(c, *file);
    c.screen().writeAt(12, 25, "Press <Ctl><NumLock> to Pause");
    run.print(c.printRecord, last);
    if (last || !file) break;
    if (item == AddressItem::Envelope) waitForNextEnvelope(c);
  }
  run.finish();
  if (file) return MainMenu{MainMenu::Draw::Full};
  c.screen().clear();
  return std::get<RecordView>(source);
}

}  // namespace quil
