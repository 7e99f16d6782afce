#include "main/return_address_question.h"

#include "main/next_screen.h"

namespace quil {

Next ReturnAddressQuestion::show(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(14, 18, "Do you want a return address printed? [Y]");
  if (c.keyboard().waitKey().isLetter('N'))
    return AddressPrinterPrompt{AddressItem::Envelope, std::move(source), std::nullopt};
  // Read from QUIL6 only the first time while the program runs; a missing
  // file goes to the error box, and the source file closes with this screen.
  const Letterhead& returnAddress = c.letterhead.get(c.files());
  return AddressPrinterPrompt{AddressItem::Envelope, std::move(source), returnAddress};
}

}  // namespace quil
