#pragma once
// Repeating stickers: five typed lines and a count, a sample at the
// printer prompt, and the printer check when the printer fails.

#include "main/main_context.h"

namespace quil {

struct Next;

struct StickerEntry {
  Next show(MainContext& c) const;
};

// The stickers are not resumed after it: the main menu follows.
struct StickerPrinterCheck {
  Next show(MainContext& c) const;
};

}  // namespace quil
