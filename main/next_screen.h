#pragma once
// The screen the main program shows next: every screen returns one, with
// what it needs to know to draw itself.

#include <type_traits>
#include <utility>
#include <variant>

#include "main/address_run_screen.h"
#include "main/display_menu.h"
#include "main/error_box.h"
#include "main/file_choice.h"
#include "main/filing.h"
#include "main/form_letters.h"
#include "main/letterhead_setup.h"
#include "main/main_menu.h"
#include "main/print_menu.h"
#include "main/record_entry.h"
#include "main/record_list.h"
#include "main/record_source_menu.h"
#include "main/record_view.h"
#include "main/return_address_question.h"
#include "main/rolodex_screen.h"
#include "main/search_menu.h"
#include "main/sort_select_menu.h"
#include "main/sticker_screen.h"

namespace quil {

struct Next {
  using Any = std::variant<MainMenu, FileChoice, Filing, ErrorBox, RecordEntry, SearchMenu, NumberPrompt,
                           NumberEvaluation, NameSearch, CompanySearch, RecordView, RecordList, DisplayMenu,
                           SelectedRecords, SortSelectMenu, PrintMenu, RecordSourceMenu,
                           ReturnAddressQuestion, AddressPrinterPrompt, StickerEntry, StickerPrinterCheck,
                           LetterheadSetup, RolodexCards, FormLetters>;

  template <typename ScreenType>
  requires std::is_constructible_v<Any, ScreenType> Next(ScreenType next) : screen(std::move(next)) {}

  // A screen that holds a file (a reader of QUIL7, say) hands it on to the
  // screen it returns or lets it close as it goes: Next is moved, never
  // copied.
  Next show(MainContext& c) {
    return std::visit([&c](auto& next) { return next.show(c); }, screen);
  }

  Any screen;
};

}  // namespace quil
