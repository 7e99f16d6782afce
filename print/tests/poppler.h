#pragma once
// Reading a PDF back the way a user's tools see it, through poppler's
// command-line programs: page count and size, each word at its line and
// column, the fonts, and a page as a grey image.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/harness/scratch_folder.h"
#include "print/forms.h"
#include "print/pdf_document.h"

namespace quil::print::test {

using ::quil::test::ScratchFolder;

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs a shell command (the test's own paths only) and returns its output.
inline std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  ::pclose(pipe);
  return output;
}

inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

struct PdfInfo {
  int pages = 0;
  std::string pageSize;  // "612 x 792 pts (letter)"
};

inline PdfInfo pdfInfo(const std::filesystem::path& pdf) {
  PdfInfo info;
  std::istringstream lines(commandOutput("pdfinfo " + quoted(pdf) + " 2>&1"));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Pages:")) info.pages = std::atoi(line.substr(6).c_str());
    if (line.starts_with("Page size:")) info.pageSize = line.substr(line.find_first_not_of(' ', 10));
  }
  return info;
}

// The base font names, without the subset tag: "DejaVuSansMono-Bold".
inline std::vector<std::string> pdfFonts(const std::filesystem::path& pdf) {
  std::vector<std::string> fonts;
  std::istringstream lines(commandOutput("pdffonts " + quoted(pdf) + " 2>&1"));
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  while (lines >> line) {
    const auto plus = line.find('+');
    fonts.push_back(plus == std::string::npos ? line : line.substr(plus + 1));
    std::getline(lines, line);
  }
  return fonts;
}

// A word as printed: its line and column on the form, counted from 0, the
// way the printer counts them (the form's margins and scale taken off).
struct PrintedWord {
  int line = 0;
  int column = 0;
  std::string text;
  friend bool operator==(const PrintedWord&, const PrintedWord&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const PrintedWord& word) {
  return out << "{" << word.line << ", " << word.column << ", \"" << word.text << "\"}";
}

inline std::string unescapedXml(std::string text) {
  for (const auto& [entity, character] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                          {"&gt;", ">"},
                                          {"&quot;", "\""},
                                          {"&apos;", "'"},
                                          {"&amp;", "&"}}) {
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, entity.size(), character);
  }
  return text;
}

// Each word's box on the page, in points, as pdftotext -bbox gives it.
struct WordBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
};

inline std::vector<WordBox> wordBoxes(const std::filesystem::path& pdf, int page) {
  const std::string html = commandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                         std::to_string(page) + " " + quoted(pdf) + " - 2>&1");
  static const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<WordBox> boxes;
  for (std::sregex_iterator found(html.begin(), html.end(), word), end; found != end; ++found)
    boxes.push_back({std::stod((*found)[1]), std::stod((*found)[2]), std::stod((*found)[3]),
                     std::stod((*found)[4]), unescapedXml((*found)[5])});
  return boxes;
}

// Every word of a page (from 1) with its place from pdftotext -bbox.
inline std::vector<PrintedWord> wordsOnPage(const std::filesystem::path& pdf, int page, const Form& form,
                                            Nudge nudge = {}) {
  std::vector<PrintedWord> words;
  for (const WordBox& box : wordBoxes(pdf, page)) {
    const double x = (box.left - form.leftMargin - nudge.right) / form.scale;
    // The middle of the glyphs' box: the box itself reaches above the line.
    const double y = ((box.top + box.bottom) / 2 - form.topMargin - nudge.down) / form.scale;
    words.push_back({static_cast<int>(std::floor(y / kLineHeight)),
                     static_cast<int>(std::lround(x / kColumnWidth)), box.text});
  }
  return words;
}

// A page's text by pdftotext -layout at the printer's pitch, one string a
// line, trailing blanks and form feeds taken off. pdftotext places text in
// columns exactly but may close up empty lines, so callers look lines up
// by their text.
inline std::vector<std::string> layoutLines(const std::filesystem::path& pdf, int page) {
  const std::string text = commandOutput("pdftotext -layout -fixed 7.2 -f " + std::to_string(page) + " -l " +
                                         std::to_string(page) + " " + quoted(pdf) + " - 2>&1");
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    std::erase(line, '\f');
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// A page as 8-bit grey (0 black, 255 white) at a low resolution.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline GreyImage parsePgm(const std::string& bytes) {
  GreyImage image;
  std::istringstream header(bytes);
  std::string magic;
  int maximum = 0;
  header >> magic >> image.width >> image.height >> maximum;
  if (magic != "P5" || maximum != 255 || image.width <= 0 || image.height <= 0) return {};
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;
  const auto size = static_cast<std::size_t>(image.width * image.height);
  if (bytes.size() < start + size) return {};
  image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                      bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
  return image;
}

inline GreyImage renderedPage(const std::filesystem::path& pdf, int page, int dotsPerInch) {
  return parsePgm(commandOutput("pdftoppm -gray -r " + std::to_string(dotsPerInch) + " -f " +
                                std::to_string(page) + " -l " + std::to_string(page) + " " + quoted(pdf) +
                                " 2>/dev/null"));
}

inline std::string pgmBytes(const GreyImage& image) {
  std::string bytes = "P5\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  bytes.append(image.pixels.begin(), image.pixels.end());
  return bytes;
}

}  // namespace quil::print::test
