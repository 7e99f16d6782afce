// Repeating stickers, from their five lines to the printed run.

#include "main/sticker_screen.h"

#include <string>

#include "common/failure.h"
#include "common/line_entry.h"
#include "main/next_screen.h"
#include "office/stickers.h"

namespace quil {
namespace {

using namespace standard_text;

struct StickerOrder {
  StickerText text;
  double count = 0;
};

StickerOrder askForStickers(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(8, 18, "Enter five text lines of 35 characters each");
  s.writeAt(9, 25, "(LINE 1 WILL BE DOUBLE WIDTH)");
  StickerOrder order;
  for (int i = 0; i < 5; ++i) {
    s.locate(12 + i, 25);
    order.text.lines[static_cast<std::size_t>(i)] = plainEntry(c.platform, std::to_string(i + 1) + " ");
  }
  s.locate(18, 25);
  order.count = numericEntry(c.platform, "How many stickers do you want");
  return order;
}

// The prompt, the samples and the stickers, one print job. A printer
// failure unwinds out of here with the job ended.
void printStickers(MainContext& c, const StickerOrder& order) {
  Screen& s = c.screen();
  StickerRun run(c.platform.printer, order.text);
  s.clear();
  s.writeAt(12, 26, "Prepare printer and strike any key when ready");
  for (;;) {
    s.writeAt(14, 26, "<S> for Sample Label");
    const Key key = c.keyboard().waitKey();
    s.writeAt(15, 26, "Press <Ctl><NumLock> to Pause");
    if (!key.isLetter('S')) break;
    run.printSample();
  }
  run.printCopies(order.count);
  run.finish();
}

}  // namespace

Next StickerEntry::show(MainContext& c) const {
  const StickerOrder order = askForStickers(c);
  try {
    printStickers(c, order);
  } catch (const Failure&) {
    // Nothing but the printer is at work here.
    return StickerPrinterCheck{};
  }
  return MainMenu{MainMenu::Draw::Full};
}

Next StickerPrinterCheck::show(MainContext& c) const {
  Screen& s = c.screen();
  s.clear();
  s.locate(12, 35);
  c.beep();
  s.write("CHECK PRINTER!");
  s.writeAt(14, 28, "HIT ANY KEY TO CONTINUE");
  c.keyboard().waitKey();
  return MainMenu{MainMenu::Draw::Full};
}

}  // namespace quil
