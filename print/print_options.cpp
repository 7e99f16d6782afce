#include "print/print_options.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace quil::print {
namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;
// More than a few centimetres is no printer's margin but a wrong number.
constexpr double kLargestOffsetMillimetres = 100;

double offsetInPoints(const std::string& option, const std::string& value) {
  double millimetres = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, millimetres);
  if (value.empty() || error != std::errc() || stop != end || !std::isfinite(millimetres))
    throw UsageError(option + " wants a number of millimetres, not '" + value + "'");
  if (std::fabs(millimetres) > kLargestOffsetMillimetres)
    throw UsageError(option + " of " + value + " mm is more than 100 mm");
  return millimetres * kPointsPerMillimetre;
}

std::string formNames() {
  std::string names;
  for (const Form& form : allForms()) {
    if (!names.empty()) names += ", ";
    names += form.name;
  }
  return names;
}

// Splits "--name=value"; options without '=' take the next argument, even
// one starting with '-', so that "--offset-x -2" works.
struct Argument {
  std::string name;
  std::optional<std::string> value;
};
Argument split(const std::string& argument) {
  if (argument.starts_with("--")) {
    const auto equals = argument.find('=');
    if (equals != std::string::npos) return {argument.substr(0, equals), argument.substr(equals + 1)};
  } else if (argument.starts_with("-o") && argument.size() > 2) {
    return {"-o", argument.substr(2)};
  }
  return {argument, std::nullopt};
}

}  // namespace

PrintOptions parsePrintOptions(const std::vector<std::string>& arguments) {
  PrintOptions options;
  bool inputNamed = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Argument argument = optionsEnded ? Argument{arguments[i], std::nullopt} : split(arguments[i]);
    const bool isOption = !optionsEnded && argument.name.size() > 1 && argument.name.front() == '-';
    if (!isOption) {
      if (inputNamed) throw UsageError("one input file only, not also '" + arguments[i] + "'");
      inputNamed = true;
      options.input = argument.name == "-" ? std::string() : argument.name;
      continue;
    }
    if (argument.name == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument.name == "-h" || argument.name == "--help") {
      options.help = true;
      continue;
    }
    const bool takesValue = argument.name == "-o" || argument.name == "--output" ||
                            argument.name == "--form" || argument.name == "--offset-x" ||
                            argument.name == "--offset-y";
    if (!takesValue) throw UsageError("unknown option " + argument.name + " (quil-print --help lists them)");
    std::string value;
    if (argument.value) {
      value = *argument.value;
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      throw UsageError(argument.name + " wants a value");
    }
    if (argument.name == "-o" || argument.name == "--output") {
      options.output = value == "-" ? std::string() : value;
    } else if (argument.name == "--form") {
      const auto form = findForm(value);
      if (!form) throw UsageError("unknown form '" + value + "' (forms: " + formNames() + ")");
      options.form = *form;
    } else if (argument.name == "--offset-x") {
      options.nudge.right = offsetInPoints(argument.name, value);
    } else {
      options.nudge.down = offsetInPoints(argument.name, value);
    }
  }
  return options;
}

std::string usageText() {
  return "Usage: quil-print [--form FORM] [--offset-x MM] [--offset-y MM] [-o OUTPUT.pdf] [STREAM]\n"
         "Renders a dot-matrix printer stream (a file, or standard input) as a PDF\n"
         "(to OUTPUT.pdf, or standard output). %n in OUTPUT becomes the lowest number\n"
         "that names a new file.\n"
         "Forms: " +
         formNames() +
         " (default letter).\n"
         "--offset-x and --offset-y move the print right and down, in millimetres.\n";
}

}  // namespace quil::print
