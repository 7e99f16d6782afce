/*
 * Reads CSV text into rows and writes rows back as CSV. CsvReader goes through the text once, its
 * position and line number moving together, and marks a malformed row with a fault instead of
 * stopping. csvRow quotes in the form that the reader undoes, and csvSeparatorOf works out the
 * separator from the first line.
 */
#include "data/csv.h"

#include "data/contact.h"
#include "data/text_conversion.h"

namespace quil::data {
namespace {

// Keeps a view of the text, which must outlive the reader. Position and line are not reset, so
// rows() gives the rows once.
class CsvReader {
 public:
  CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

  std::vector<CsvRow> rows() {
    std::vector<CsvRow> rows;
    while (at_ < text_.size()) {
      CsvRow row = nextRow();
      // An empty line reads as one empty value and is dropped, though its line is still counted. A
      // row with a fault is kept so that the caller can report it.
      if (row.fault || row.values.size() > 1 || !row.values.front().empty()) rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  bool atLineEnd() const { return text_[at_] == '\n' || text_[at_] == '\r'; }

  void skipLineEnd() {
    at_ += lineEndLength(text_, at_);
    ++line_;
  }

  CsvRow nextRow() {
    CsvRow row;
    row.line = line_;
    for (;;) {
      // The position may be at the end of the text here: after the last separator of "a,b," the
      // loop comes round once more and adds an empty third value.
      const bool quoted = at_ < text_.size() && text_[at_] == '"';
      row.values.push_back(quoted ? quotedField(row) : bareField());
      if (at_ >= text_.size()) break;
      if (text_[at_] == separator_) {
        ++at_;
        continue;
      }
      if (atLineEnd()) {
        skipLineEnd();
        break;
      }
      // Text after a closing quote: keep it, but the row is suspect.
      if (!row.fault) row.fault = "text after a closing quote on line " + std::to_string(line_);
      // "ab"cd gives abcd. Reading on to the next separator or line end keeps the following rows
      // in step.
      row.values.back() += bareField();
      if (at_ < text_.size() && text_[at_] == separator_) {
        ++at_;
        continue;
      }
      if (at_ < text_.size()) skipLineEnd();
      break;
    }
    return row;
  }

  std::string bareField() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != separator_ && !atLineEnd()) ++at_;
    return std::string(text_.substr(start, at_ - start));
  }

  std::string quotedField(CsvRow& row) {
    const int opened = line_;
    std::string value;
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
          value += '"';
          at_ += 2;
          continue;
        }
        ++at_;
        return value;
      }
      // A line end inside quotes belongs to the value and is kept as written; it is taken whole so
      // that CR LF counts as one line.
      if (const std::size_t end = lineEndLength(text_, at_); end > 0) {
        value += text_.substr(at_, end);
        at_ += end;
        ++line_;
        continue;
      }
      value += c;
      ++at_;
    }
    // The open quote has taken in all the text to its end, so this is the last row.
    row.fault = "the quote opened on line " + std::to_string(opened) + " is never closed";
    return value;
  }

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
  int line_ = 1;
};

// Blanks at either end are quoted too, so that a spreadsheet keeps them.
bool needsQuotes(std::string_view value, char separator) {
  if (value.empty()) return false;
  return value.find_first_of("\"\r\n") != std::string_view::npos ||
         value.find(separator) != std::string_view::npos || value.front() == ' ' || value.back() == ' ';
}

// Left in place, the mark would become part of the first heading, which would then match no known
// name.
std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace

std::vector<CsvRow> readCsv(std::string_view text, char separator) {
  return CsvReader(withoutByteOrderMark(text), separator).rows();
}

char csvSeparatorOf(std::string_view text) {
  text = withoutByteOrderMark(text);
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (const char c : text) {
    // A doubled quote switches twice and changes nothing. Separators and line ends inside quotes
    // are passed over.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
    if (c == '\t') ++tabs;
  }
  // A tie with commas goes to the comma, one between semicolons and tabs to the semicolon.
  // Name;"City, State";Zip has two semicolons and no comma that counts.
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

std::string csvRow(const std::vector<std::string>& values, char separator) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += separator;
    if (!needsQuotes(values[i], separator)) {
      out += values[i];
      continue;
    }
    out += '"';
    for (const char c : values[i]) {
      // A quote inside is doubled, so 5" pipe is written as "5"" pipe".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out + "\r\n";
}

}  // namespace quil::data
