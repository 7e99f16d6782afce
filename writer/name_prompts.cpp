// The file-name prompts of SAVE, LOAD and MERGE on rows 24 and 25, with the
// listing of the folder that "?" asks for. Each returns the typed name, or
// nothing when the user cancelled with an empty name.

#include "common/file_listing_view.h"
#include "common/line_entry.h"
#include "writer/letter_file.h"
#include "writer/writer_program.h"

namespace quil {

// Typed on the prompt's row, the cursor staying there, up to column 79 so
// that nothing runs onto the next row; rubbing out gives back what the
// prompt showed.
LineEntrySettings WriterProgram::promptEntry() {
  LineEntrySettings settings{false, false, false};
  settings.lastColumn = Screen::kColumns - 1;
  settings.restoresUnderneath = true;
  return settings;
}

std::optional<std::string> WriterProgram::askNameToSave() {
  const NamePrompt prompt{
      palette_.lightBlue, "ENTER FILENAME TO BE SAVED ===>         .LTR " + std::string(34, ' '),
      "  Enter <?> for file directory      Press <ENTER> to cancel                    ", 33};
  const std::optional<std::string> typed = askName(prompt);
  if (!typed) return std::nullopt;
  return letterFileNameToSave(*typed);
}

std::optional<std::string> WriterProgram::askNameToLoad() {
  const NamePrompt prompt{palette_.lightGreen, " ENTER FILENAME TO BE LOADED ===> " + std::string(45, ' '),
                          "  ENTER <?> FOR FILE DIRECTORY           Press <ENTER> to cancel               ",
                          35};
  return askName(prompt);
}

std::optional<std::string> WriterProgram::askName(const NamePrompt& prompt) {
  bool listed = false;
  for (;;) {
    text_.store();
    help_.spoil();
    p_.screen.setColours(prompt.colour, colour::kBlack);
    p_.screen.writeAt(HelpRows::kUpperRow, 1, prompt.upper);
    p_.screen.setColours(colour::kBlack, prompt.colour);
    p_.screen.writeAt(HelpRows::kLowerRow, 1, prompt.lower);
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    p_.screen.locate(HelpRows::kUpperRow, prompt.column);
    const std::string typed = lineEntry(p_, "", promptEntry());
    if (typed == "?") {
      showDirectory();
      listed = true;
      continue;
    }
    // The listing may have written anywhere, the left of the margin
    // included and, when it scrolled, over the whole text.
    if (listed) {
      p_.screen.clear();
      drawText();
    }
    if (typed.empty()) return std::nullopt;
    return typed;
  }
}

// The names of every file of the default directory on row 23, each row of
// them moving what is above it up, so that all of them are seen above the
// prompt that comes back on rows 24 and 25. When a screenful of names is
// shown and more are to come, a key goes on.
void WriterProgram::showDirectory() {
  const std::vector<std::string> rows = listingRows(p_.files.list("*"));
  std::string blankRow(Screen::kColumns, ' ');
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (index > 0 && index % kTextRows == 0) {
      p_.screen.writeAt(HelpRows::kUpperRow, 1, blankRow);
      p_.screen.writeAt(HelpRows::kLowerRow, 1, "  MORE FILES: PRESS ANY KEY");
      p_.keyboard.waitKey();
      p_.screen.writeAt(HelpRows::kLowerRow, 1, blankRow);
    }
    // The first row takes the row of the text above the prompt.
    if (index > 0) {
      p_.screen.locate(Screen::kRows, 1);
      p_.screen.writeLine();
    }
    std::string row = rows[index];
    row.resize(Screen::kColumns, ' ');
    p_.screen.writeAt(kTextRows, 1, row);
  }
}

}  // namespace quil
