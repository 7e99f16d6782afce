/*
 * Writes the notice in the menu panel and reads keys until P or Esc gives the caller an answer or
 * S leaves for the selection program; other keys beep.
 */
#include "main/subset_notice.h"

#include "main/main_menu.h"

namespace quil {

SubsetAnswer askAboutSubset(MainContext& c) {
  Screen& s = c.screen();
  clearMenuPanel(c);
  s.writeAt(11, 27, "This function assumes that you");
  s.writeAt(12, 27, "have selected a sub-set of the");
  s.writeAt(13, 27, "database to to be used.");
  s.writeAt(14, 27, "If not, do so now.         ");
  s.writeAt(16, 27, "   <P>rint   or   <S>elect");
  s.writeAt(18, 32, standard_text::kEscapeToMainMenu);
  for (;;) {
    const Key key = c.keyboard().waitKey();
    if (key.isLetter('P')) return SubsetAnswer::Print;
    if (key.isLetter('S')) {
      s.clear();
      // No return follows, since chain does not come back here.
      c.platform.chain("QUIL4");
    }
    if (key.is(key::kEsc)) {
      c.files().closeAll();
      return SubsetAnswer::Escape;
    }
    c.beep();
  }
}

}  // namespace quil
