#pragma once
// Repeating stickers: five typed lines, the first double width, printed as
// many times as asked for.

#include <array>
#include <string>

#include "common/line_printer.h"

namespace quil {

struct StickerText {
  std::array<std::string, 5> lines;
};

// Six lines: shift-out and line 1, lines 2 to 5, an empty line.
void printSticker(LinePrinter& printer, const StickerText& text);

// The whole part of the count: 2.5 prints 2; zero, a negative count or
// anything that is no number prints none.
void printStickers(LinePrinter& printer, const StickerText& text, double count);

// A sticker run as one print job; each sample at the prompt is a job of its
// own, sent at once.
class StickerRun {
 public:
  StickerRun(LinePrinter& printer, StickerText text)
      : printer_(printer), text_(std::move(text)), job_(printer, PrintForm::Sticker) {}

  void printSample() {
    PrintJob::printAlone(printer_, PrintForm::Sticker,
                         [this](LinePrinter& printer) { printSticker(printer, text_); });
  }
  void printCopies(double count) { printStickers(printer_, text_, count); }
  void finish() { job_.finish(); }

 private:
  LinePrinter& printer_;
  StickerText text_;
  PrintJob job_;
};

}  // namespace quil
