// Any bytes at all, and every cut of a real stream, render without harm.

#include <gtest/gtest.h>

#include <random>

#include "print/pdf_document.h"
#include "print/printer_stream.h"
#include "print/tests/printer_streams.h"

namespace quil::print {
namespace {

void expectWholePdf(const std::string& document) {
  EXPECT_TRUE(document.starts_with("%PDF-"));
  EXPECT_NE(document.rfind("%%EOF"), std::string::npos);
}

// Random bytes, weighted towards the control bytes and escapes the printer
// acts on, so that modes and page breaks are hit often.
std::string randomStream(std::mt19937& random, std::size_t length) {
  static const std::string kInteresting = "\x1b\x0e\x0c\r\n\x14\x0f\x12\x08\x09@EFGHW-w!3AJK*^&(01";
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kInteresting.size()) - 1);
  std::string stream;
  for (std::size_t i = 0; i < length; ++i)
    stream += byte(random) < 64 ? kInteresting[static_cast<std::size_t>(pick(random))]
                                : static_cast<char>(byte(random));
  return stream;
}

TEST(RandomBytes, LayOutAndRenderOnEveryForm) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 40; ++round) {
    const std::string stream = randomStream(random, static_cast<std::size_t>(round) * 97);
    for (const Form& form : namedForms()) {
      const StreamLayout layout = layOutStream(stream, form.linesPerPage);
      ASSERT_FALSE(layout.pages.empty());
      for (const PrintedPage& page : layout.pages) {
        for (const PrintedCharacter& c : page.characters) {
          ASSERT_GE(c.y, 0);
          ASSERT_LT(c.y, form.linesPerPage * kLineSpacing);
          ASSERT_GE(c.x, 0);
          ASSERT_LE(c.x + c.width, kCarriageWidth);
          ASSERT_GE(c.code, 32);
        }
      }
      if (round % 8 == 0) expectWholePdf(renderPdf(layout.pages, form, {-3, 2}));
    }
  }
}

TEST(TruncatedStreams, EveryCutRendersWhatCameBeforeIt) {
  const std::string letter =
      streams::formLetterRun({streams::kAddressees[0]}, streams::kBalanceLetter, &streams::kLetterhead);
  const Form form = fittedToPrintableArea(*findForm("letter"));
  for (std::size_t cut = 0; cut <= letter.size(); ++cut) {
    const std::string_view prefix = std::string_view(letter).substr(0, cut);
    const StreamLayout layout = layOutStream(prefix, form.linesPerPage);
    // A cut right after an Esc leaves the escape unfinished: it changes nothing.
    if (cut > 0 && letter[cut - 1] == '\x1b') {
      const StreamLayout before = layOutStream(prefix.substr(0, cut - 1), form.linesPerPage);
      ASSERT_EQ(layout.pages.size(), before.pages.size());
      for (std::size_t page = 0; page < layout.pages.size(); ++page)
        ASSERT_EQ(layout.pages[page].characters, before.pages[page].characters) << "cut at " << cut;
    }
    if (cut % 61 == 0) expectWholePdf(renderPdf(layout.pages, form, {}));
  }
}

}  // namespace
}  // namespace quil::print
