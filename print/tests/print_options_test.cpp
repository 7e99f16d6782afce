/*
 * Checks how a command line and the environment become print options, by calling the parser
 * directly instead of starting the program. Accepted arguments are compared with the options that
 * come back, refused ones with the text of the UsageError thrown. Two further tables follow the
 * chosen form into its page size, line count, scale and margins. The last one covers the numbers
 * put into output names, which involves no options at all.
 */
#include "print/print_options.h"

#include <gtest/gtest.h>

#include "print/print_files.h"

namespace quil::print {
namespace {

// Offsets are typed in millimetres and kept in points, 72 to the inch of 25.4 mm: 3 mm become
// about 8.504 points.
constexpr double kPointsPerMillimetre = 72 / 25.4;

// An empty input or output stands for the standard stream. right and down default to 0, so a row
// gives them only when it tests offsets; negative values mean left and up.
struct OptionsCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string input, output, form;
  double right = 0, down = 0;  // millimetres
};

class CommandLine : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(CommandLine, IsReadAsTheUserMeantIt) {
  const OptionsCase& expected = GetParam();
  const PrintOptions options = parsePrintOptions(expected.arguments);
  EXPECT_EQ(options.input, expected.input);
  EXPECT_EQ(options.output, expected.output);
  EXPECT_EQ(options.form.name, expected.form);
  EXPECT_NEAR(options.nudge.right, expected.right * kPointsPerMillimetre, 1e-9);
  EXPECT_NEAR(options.nudge.down, expected.down * kPointsPerMillimetre, 1e-9);
}

// A dash and a missing name both come back as an empty string. "-2.5" after --offset-x is taken as
// its value although it starts with a dash, and after "--" even "--form" is a file name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        OptionsCase{"nothing_reads_standard_input_for_the_system_page", {}, "", "", "page"},
        OptionsCase{
            "file_and_output", {"-o", "LETTERS-%n.pdf", "RUN.PRN"}, "RUN.PRN", "LETTERS-%n.pdf", "page"},
        OptionsCase{"joined_output", {"-oout.pdf"}, "", "out.pdf", "page"},
        OptionsCase{"long_output", {"--output=out.pdf"}, "", "out.pdf", "page"},
        OptionsCase{"dash_is_standard_input_and_output", {"-o", "-", "-"}, "", "", "page"},
        OptionsCase{"form_by_name", {"--form", "envelope"}, "", "", "envelope"},
        OptionsCase{"form_joined_any_case", {"--form=A4"}, "", "", "a4"},
        OptionsCase{"negative_offsets", {"--offset-x", "-2.5", "--offset-y=3"}, "", "", "page", -2.5, 3},
        OptionsCase{"input_after_double_dash", {"--", "--form"}, "--form", "", "page"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrong) {
  try {
    parsePrintOptions(GetParam().arguments);
    // FAIL records the failure and returns from the test. An exception of another type is not
    // caught here, and GoogleTest reports it as a failure too.
    FAIL() << "accepted";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// The whole value has to be a finite number: "2mm" is refused for what follows the 2, and "inf"
// though many number parsers accept it. 250 is a number but beyond the limit of 100 mm, so it gets
// a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{
            "unknown_form",
            {"--form", "postcard"},
            "unknown form 'postcard' (forms: page, letter, a4, envelope, envelope-plain, label, sticker, "
            "rolodex)"},
        RefusedCase{"offset_not_a_number",
                    {"--offset-x", "2mm"},
                    "--offset-x wants a number of millimetres, not '2mm'"},
        RefusedCase{"offset_empty", {"--offset-y="}, "--offset-y wants a number of millimetres, not ''"},
        RefusedCase{"offset_too_far", {"--offset-y", "250"}, "--offset-y of 250 mm is more than 100 mm"},
        RefusedCase{"offset_not_finite",
                    {"--offset-x", "inf"},
                    "--offset-x wants a number of millimetres, not 'inf'"},
        RefusedCase{"missing_value", {"-o"}, "-o wants a value"},
        RefusedCase{"unknown_option", {"--color"}, "unknown option --color (quil-print --help lists them)"},
        RefusedCase{"two_inputs", {"A.PRN", "B.PRN"}, "one input file only, not also 'B.PRN'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpNamesEveryForm) {
  EXPECT_TRUE(parsePrintOptions({"--help"}).help);
  // The names come from formNames, so a form added there also has to appear in the usage text.
  for (const std::string_view name : formNames())
    EXPECT_NE(usageText().find(name), std::string::npos) << name;
}

constexpr double kInch = 72;

// Which paper a job is rendered on: --form, else the main program's
// QUIL_PRINT_FORM, else the system's paper size.
struct FormChoiceCase {
  const char* name;
  std::vector<std::string> arguments;
  // Rows give the value of QUIL_PRINT_FORM first and the system's paper size second; an empty
  // string counts as not set.
  PrintEnvironment environment;
  std::string form;
  double width, height;  // points
  // On sheets this is the height over 12 points, rounded down: A4 gives 841.89 / 12 = 70.2, so 70.
  // Other stock can differ: a label 67.5 points high has 6 lines, as the gap below it is counted
  // in.
  int lines;
  std::vector<std::string> warnings;
};

class FormChoice : public ::testing::TestWithParam<FormChoiceCase> {};

TEST_P(FormChoice, FollowsTheOptionTheEnvironmentAndTheSystemPaper) {
  const FormChoiceCase& expected = GetParam();
  const PrintOptions options = parsePrintOptions(expected.arguments, expected.environment);
  EXPECT_EQ(options.form.name, expected.form);
  EXPECT_NEAR(options.form.pageWidth, expected.width, 0.01);
  EXPECT_NEAR(options.form.pageHeight, expected.height, 0.01);
  EXPECT_EQ(options.form.linesPerPage, expected.lines);
  // The whole list is compared, so a row with {} demands that nothing is warned about.
  EXPECT_EQ(options.warnings, expected.warnings);
}

// Written out by hand, in the order the messages use, so a form added, renamed or moved has to be
// changed here as well.
const std::string kFormList = "page, letter, a4, envelope, envelope-plain, label, sticker, rolodex";

// A wrong name in the variable only warns and falls back to the system's page, while the same name
// after --form is refused. With --form given, a wrong variable goes unmentioned. --form page with
// the variable label and legal paper gives legal: the option overrides the variable, not the paper
// size.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormChoice,
    ::testing::Values(
        FormChoiceCase{"no_system_paper_is_letter", {}, {}, "page", 8.5 * kInch, 11 * kInch, 66, {}},
        FormChoiceCase{"system_a4", {}, {"", "a4"}, "page", 595.28, 841.89, 70, {}},
        FormChoiceCase{"system_legal", {}, {"", "legal"}, "page", 8.5 * kInch, 14 * kInch, 84, {}},
        FormChoiceCase{"system_paper_unknown",
                       {},
                       {"", "quarto-ish"},
                       "page",
                       8.5 * kInch,
                       11 * kInch,
                       66,
                       {"the system's paper size 'quarto-ish' is not known; printing on letter"}},
        FormChoiceCase{
            "variable_envelope", {}, {"envelope", "a4"}, "envelope", 9.5 * kInch, 4.125 * kInch, 21, {}},
        FormChoiceCase{
            "variable_envelope_plain", {}, {"envelope-plain", ""}, "envelope-plain", 684, 297, 21, {}},
        FormChoiceCase{"variable_label", {}, {"label", ""}, "label", 3.5 * kInch, 67.5, 6, {}},
        FormChoiceCase{"variable_sticker", {}, {"sticker", ""}, "sticker", 7 * kInch, 67.5, 6, {}},
        FormChoiceCase{"variable_rolodex", {}, {"rolodex", ""}, "rolodex", 4 * kInch, 156, 13, {}},
        FormChoiceCase{"variable_page", {}, {"page", "a4"}, "page", 595.28, 841.89, 70, {}},
        FormChoiceCase{"variable_letter_any_case", {}, {"LETTER", "a4"}, "letter", 612, 792, 66, {}},
        FormChoiceCase{"variable_unknown_is_the_system_page",
                       {},
                       {"postcard", "a4"},
                       "page",
                       595.28,
                       841.89,
                       70,
                       {"QUIL_PRINT_FORM 'postcard' is no form (forms: " + kFormList +
                        "); printing on the system's page"}},
        FormChoiceCase{"option_wins_over_the_variable",
                       {"--form", "label"},
                       {"envelope", ""},
                       "label",
                       252,
                       67.5,
                       6,
                       {}},
        FormChoiceCase{"option_wins_over_a_wrong_variable",
                       {"--form=a4"},
                       {"postcard", ""},
                       "a4",
                       595.28,
                       841.89,
                       70,
                       {}},
        FormChoiceCase{"option_page", {"--form", "page"}, {"label", "legal"}, "page", 612, 1008, 84, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sheets lose a quarter inch along each edge in a laser or inkjet printer;
// the stock of the tractor feed keeps the dot-matrix geometry.
struct FittingCase {
  const char* form;
  bool exact;
  double scale, left, top;
};

class SheetFitting : public ::testing::TestWithParam<FittingCase> {};

TEST_P(SheetFitting, ShrinksSheetsIntoThePrintableAreaUnlessExact) {
  const FittingCase& expected = GetParam();
  std::vector<std::string> arguments{"--form", expected.form};
  if (expected.exact) arguments.push_back("--exact");
  const Form form = parsePrintOptions(arguments).form;
  EXPECT_NEAR(form.scale, expected.scale, 1e-4);
  EXPECT_NEAR(form.leftMargin, expected.left, 0.01);
  EXPECT_NEAR(form.topMargin, expected.top, 0.01);
  // The whole dot-matrix page lies inside the printable area.
  if (!expected.exact && form.sheet) {
    // 8 inches are the 80 columns of the print line, and a line is a sixth of an inch. Letter
    // meets the lower limit exactly: 18 + 66 x 12 x 10.5 / 11 = 774 = 792 - 18. The 1e-9 keeps
    // rounding from failing such a case.
    EXPECT_GE(form.leftMargin, kUnprintableEdge - 1e-9);
    EXPECT_LE(form.leftMargin + 8 * kInch * form.scale, form.pageWidth - kUnprintableEdge + 1e-9);
    EXPECT_LE(form.topMargin + form.linesPerPage * kInch / 6 * form.scale,
              form.pageHeight - kUnprintableEdge + 1e-9);
  }
}

// Letter is scaled by 756 / 792 = 0.9545, so the 576 point print line becomes 549.8 wide and (612
// - 549.8) / 2 = 31.1 is left on each side. The test name carries the exact flag because letter
// and a4 are listed twice and names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Forms, SheetFitting,
    ::testing::Values(
        // 66 lines in 10.5 inches; the narrower print line stays centred.
        FittingCase{"letter", false, 10.5 / 11, (612 - 576 * 10.5 / 11) / 2, 18},
        FittingCase{"letter", true, 1, 18, 0},
        // A4 is narrower and longer: 70 lines in 297 mm less half an inch.
        FittingCase{"a4", false, (841.89 - 36) / 840, (595.276 - 576 * (841.89 - 36) / 840) / 2, 18},
        FittingCase{"a4", true, 1, (595.276 - 576) / 2, 0}, FittingCase{"label", false, 1, 0, 0},
        FittingCase{"rolodex", false, 1, 0, 12}, FittingCase{"envelope", false, 1, 18, 22.5}),
    [](const auto& info) { return std::string(info.param.form) + (info.param.exact ? "_exact" : ""); });

struct NameCase {
  std::string pattern;
  int number;
  std::string name;
};

class NumberedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NumberedName, ReplacesEveryPercentN) {
  EXPECT_EQ(numberedName(GetParam().pattern, GetParam().number), GetParam().name);
}

// A percent sign counts only with an n right after it, and there is no escape for it: in "a%%n"
// the first sign stays and "%n" becomes 7. Folder names in the pattern are replaced as well.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberedName,
                         ::testing::Values(NameCase{"LETTERS-%n.pdf", 1, "LETTERS-1.pdf"},
                                           NameCase{"%n/%n.pdf", 12, "12/12.pdf"},
                                           NameCase{"plain.pdf", 3, "plain.pdf"},
                                           NameCase{"100%.pdf", 3, "100%.pdf"}, NameCase{"a%%n", 7, "a%7"}));

}  // namespace
}  // namespace quil::print
