#include "common/letterhead.h"

#include <array>

#include "common/failure.h"

namespace quil {
namespace {

bool endsALine(char c) { return c == '\r' || c == '\n' || c == kEndMark; }

std::string withoutLineEnds(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (!endsALine(c)) kept += c;
  return kept;
}

// The values as the file can hold them: one line each.
Letterhead storedForm(const Letterhead& l) {
  return {withoutLineEnds(l.dotMatrixKey), withoutLineEnds(l.companyName), withoutLineEnds(l.streetAddress),
          withoutLineEnds(l.cityStateZip), withoutLineEnds(l.telephone)};
}

}  // namespace

std::string dotMatrixLine(char key) {
  if (endsALine(key)) return {};
  return std::string(1, key);
}

Letterhead readLetterheadFile(FileSystem& files) {
  FileReader file = files.openToRead(kLetterheadFileName);
  std::array<std::string, 5> lines;
  for (std::string& line : lines) line = file.readLine();
  // A file written by a set-up that stored Enter as it was typed holds an
  // extra line end in front of the company name: its first line is empty
  // and a sixth line follows. Reading on past that line puts the company
  // name back in its place.
  if (lines[0].empty() && lines[1].empty() && !file.atEnd()) {
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) lines[i] = lines[i + 1];
    lines[4] = file.readLine();
  }
  return Letterhead{lines[0], lines[1], lines[2], lines[3], lines[4]};
}

void writeLetterheadFile(FileSystem& files, const Letterhead& letterhead) {
  FileWriter file = files.openToWrite(kLetterheadFileName);
  const Letterhead stored = storedForm(letterhead);
  for (const std::string* line : {&stored.dotMatrixKey, &stored.companyName, &stored.streetAddress,
                                  &stored.cityStateZip, &stored.telephone})
    file.writeLine(*line);
  file.close();
}

const Letterhead& LetterheadCopy::get(FileSystem& files) {
  if (!values_.loaded()) values_ = readLetterheadFile(files);
  return values_;
}

void LetterheadCopy::replace(FileSystem& files, const Letterhead& letterhead) {
  writeLetterheadFile(files, letterhead);
  values_ = storedForm(letterhead);
}

}  // namespace quil
