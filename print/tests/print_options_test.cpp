#include "print/print_options.h"

#include <gtest/gtest.h>

#include "print/print_files.h"

namespace quil::print {
namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;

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

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        OptionsCase{"nothing_reads_standard_input_for_letters", {}, "", "", "letter"},
        OptionsCase{
            "file_and_output", {"-o", "LETTERS-%n.pdf", "RUN.PRN"}, "RUN.PRN", "LETTERS-%n.pdf", "letter"},
        OptionsCase{"joined_output", {"-oout.pdf"}, "", "out.pdf", "letter"},
        OptionsCase{"long_output", {"--output=out.pdf"}, "", "out.pdf", "letter"},
        OptionsCase{"dash_is_standard_input_and_output", {"-o", "-", "-"}, "", "", "letter"},
        OptionsCase{"form_by_name", {"--form", "envelope"}, "", "", "envelope"},
        OptionsCase{"form_joined_any_case", {"--form=A4"}, "", "", "a4"},
        OptionsCase{"negative_offsets", {"--offset-x", "-2.5", "--offset-y=3"}, "", "", "letter", -2.5, 3},
        OptionsCase{"input_after_double_dash", {"--", "--form"}, "--form", "", "letter"}),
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
    FAIL() << "accepted";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{"unknown_form",
                    {"--form", "postcard"},
                    "unknown form 'postcard' (forms: letter, a4, envelope, label, rolodex)"},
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
  for (const Form& form : allForms()) EXPECT_NE(usageText().find(form.name), std::string::npos) << form.name;
}

struct NameCase {
  std::string pattern;
  int number;
  std::string name;
};

class NumberedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NumberedName, ReplacesEveryPercentN) {
  EXPECT_EQ(numberedName(GetParam().pattern, GetParam().number), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Patterns, NumberedName,
                         ::testing::Values(NameCase{"LETTERS-%n.pdf", 1, "LETTERS-1.pdf"},
                                           NameCase{"%n/%n.pdf", 12, "12/12.pdf"},
                                           NameCase{"plain.pdf", 3, "plain.pdf"},
                                           NameCase{"100%.pdf", 3, "100%.pdf"}, NameCase{"a%%n", 7, "a%7"}));

}  // namespace
}  // namespace quil::print
