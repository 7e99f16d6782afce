#include "office/stickers.h"

#include "office/printer_codes.h"

namespace quil {

void printSticker(LinePrinter& printer, const StickerText& text) {
  printer.printLine(std::string(1, printer_codes::kDoubleWidth) + text.lines[0]);
  for (std::size_t i = 1; i < text.lines.size(); ++i) printer.printLine(text.lines[i]);
  printer.printLine();
}

void printStickers(LinePrinter& printer, const StickerText& text, double count) {
  // Counted in whole numbers: a single-precision count stops growing past
  // 2^24 and would never pass a larger request.
  for (long long sticker = 1; static_cast<double>(sticker) <= count; ++sticker) printSticker(printer, text);
}

}  // namespace quil
