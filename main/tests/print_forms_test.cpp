// Every print job names its paper, so that one printer command (a renderer
// piped to a print queue) puts each run on the right page.

#include <gtest/gtest.h>

#include "main/tests/print_test_support.h"

namespace quil::test {
namespace {

struct FormCase {
  const char* run;
  std::vector<KeyInput> keys;
  // The form of every job sent, in order: the samples, then the run.
  std::vector<std::string> forms;
};

std::vector<KeyInput> stickerKeys() {
  std::vector<KeyInput> keys{"5", "3"};
  for (const char* line : {"QUIL OFFICE", "1 Main St", "Springfield", "IL", "USA"}) {
    keys.emplace_back(line);
    keys.emplace_back(keys::enter);
  }
  keys.insert(keys.end(), {"1", keys::enter, "s", " "});
  return keys;
}

TEST(PrintForms, EachRunAndEachSampleNamesItsPaper) {
  const std::vector<FormCase> cases = {
      {"envelopes with a return address", {"5", "2", "1", "y", "s", " ", " ", " "}, {"envelope", "envelope"}},
      {"envelopes without", {"5", "2", "1", "n", "s", " ", " ", " "}, {"envelope-plain", "envelope-plain"}},
      {"labels", {"5", "5", "1", "s", " "}, {"label", "label"}},
      {"the envelope of the record view", {"4", "1", "2", keys::enter, "p", "y", " "}, {"envelope"}},
      {"stickers", stickerKeys(), {"sticker", "sticker"}},
      {"rolodex cards", {"5", "7", "c", "s", " "}, {"rolodex", "rolodex"}},
      {"form letters", {"5", "1", " ", "p", "THANKS", keys::enter, "f", "o", keys::enter, " "}, {"page"}},
      {"the letter to the record on show",
       {"4", "1", "1", keys::enter, "m", "THANKS", keys::enter, "f", "o", keys::enter, " "},
       {"page"}},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.run);
    PrintSession s;
    s.writeFile("QUIL6", letterheadFile(kLetterhead));
    s.writeFile("QUIL7", addressFile(threeAddressees()));
    s.writeFile("THANKS.LTR", "Thank you.\r\n\x1a");
    for (const KeyInput& key : c.keys) s.keys({key});
    std::vector<std::string> forms;
    for (const CapturePrinter::Job& job : s.printer.printed) forms.push_back(job.form);
    EXPECT_EQ(forms, c.forms);
  }
}

}  // namespace
}  // namespace quil::test
