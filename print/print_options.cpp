#include "print/print_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "print/forms.h"

namespace quil::print {
namespace {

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

std::string formList() {
  std::string names;
  for (const std::string_view name : formNames()) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

// The form by name; "page" is the system's paper.
std::optional<Form> namedForm(const std::string& name, const PrintEnvironment& environment,
                              std::vector<std::string>& warnings) {
  if (isSystemPageName(name)) {
    SystemPage page = systemPage(environment.systemPaper);
    if (!page.warning.empty()) warnings.push_back(std::move(page.warning));
    return page.form;
  }
  return findForm(name);
}

// The main program names the form of each print job; a name it should not
// have sent prints on the system's paper rather than not at all.
Form formOfEnvironment(const PrintEnvironment& environment, std::vector<std::string>& warnings) {
  if (!environment.formVariable.empty()) {
    if (auto form = namedForm(environment.formVariable, environment, warnings)) return *form;
    warnings.push_back("QUIL_PRINT_FORM '" + environment.formVariable + "' is no form (forms: " + formList() +
                       "); printing on the system's page");
  }
  return *namedForm(std::string(kSystemPageName), environment, warnings);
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

PrintEnvironment printEnvironment() {
  const char* form = std::getenv("QUIL_PRINT_FORM");
  return {form ? form : "", systemPaperName()};
}

namespace {

// The options as they are read, before the form is settled.
struct ReadOptions {
  PrintOptions options;
  std::optional<std::string> formName;
};

// An option without a value; false when the name is none of them.
bool takeFlag(const std::string& name, ReadOptions& read) {
  if (name == "-h" || name == "--help") {
    read.options.help = true;
  } else if (name == "--exact") {
    read.options.exact = true;
  } else {
    return false;
  }
  return true;
}

bool takesValue(const std::string& name) {
  for (const std::string_view option : {"-o", "--output", "--form", "--offset-x", "--offset-y"})
    if (name == option) return true;
  return false;
}

// One of the options that takesValue() names.
void takeValue(const std::string& name, const std::string& value, ReadOptions& read) {
  if (name == "-o" || name == "--output") {
    read.options.output = value == "-" ? std::string() : value;
  } else if (name == "--form") {
    if (!isSystemPageName(value) && !findForm(value))
      throw UsageError("unknown form '" + value + "' (forms: " + formList() + ")");
    read.formName = value;
  } else if (name == "--offset-x") {
    read.options.nudge.right = offsetInPoints(name, value);
  } else {
    read.options.nudge.down = offsetInPoints(name, value);
  }
}

}  // namespace

PrintOptions parsePrintOptions(const std::vector<std::string>& arguments,
                               const PrintEnvironment& environment) {
  ReadOptions read;
  PrintOptions& options = read.options;
  bool inputNamed = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Argument argument = optionsEnded ? Argument{arguments[i], std::nullopt} : split(arguments[i]);
    const bool isOption = !optionsEnded && argument.name.size() > 1 && argument.name.front() == '-';
    if (!isOption) {
      if (inputNamed) throw UsageError("one input file only, not also '" + arguments[i] + "'");
      inputNamed = true;
      options.input = argument.name == "-" ? std::string() : argument.name;
    } else if (argument.name == "--") {
      optionsEnded = true;
    } else if (argument.value || !takeFlag(argument.name, read)) {
      if (!takesValue(argument.name))
        throw UsageError("unknown option " + argument.name + " (quil-print --help lists them)");
      // The value after '=', else the next argument.
      if (!argument.value && i + 1 == arguments.size()) throw UsageError(argument.name + " wants a value");
      takeValue(argument.name, argument.value ? *argument.value : arguments[++i], read);
    }
  }
  // --form wins over the environment, and only the form used is looked up,
  // so that a variable it overrides warns of nothing.
  options.form = read.formName ? *namedForm(*read.formName, environment, options.warnings)
                               : formOfEnvironment(environment, options.warnings);
  if (!options.exact) options.form = fittedToPrintableArea(options.form);
  return options;
}

std::string usageText() {
  return "Usage: quil-print [--form FORM] [--exact] [--offset-x MM] [--offset-y MM] [-o OUTPUT.pdf] "
         "[STREAM]\n"
         "Renders a dot-matrix printer stream (a file, or standard input) as a PDF\n"
         "(to OUTPUT.pdf, or standard output). %n in OUTPUT becomes the lowest number\n"
         "that names a new file.\n"
         "Forms: " +
         formList() +
         ".\n"
         "The form is --form, else QUIL_PRINT_FORM, else page (the system's paper size).\n"
         "Sheets (page, letter, a4) are shrunk into their printable area; --exact\n"
         "prints them at the dot-matrix geometry, to the paper's edges.\n"
         "--offset-x and --offset-y move the print right and down, in millimetres.\n";
}

}  // namespace quil::print
