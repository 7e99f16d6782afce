#pragma once
// Comma-separated values as RFC 4180 has them: fields quoted when they hold
// the separator, a quote or a line end, quotes inside doubled, rows ended by
// CR LF (a bare LF is read as well). The separator is a comma, or the
// semicolon or tab that spreadsheets write in much of the world.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil::data {

struct CsvRow {
  int line = 0;  // the line the row starts on
  std::vector<std::string> values;
  // Why the row cannot be trusted; its values are then whatever was read.
  std::optional<std::string> fault;
};

// A byte order mark at the start is dropped. Lines with nothing on them
// give no row.
std::vector<CsvRow> readCsv(std::string_view text, char separator = ',');

std::string csvRow(const std::vector<std::string>& values, char separator = ',');

// The separator of a file: the comma, semicolon or tab its first line holds
// most of outside quotes; a comma when it holds none.
char csvSeparatorOf(std::string_view text);

}  // namespace quil::data
