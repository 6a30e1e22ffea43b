// The command line: --help and --version answer on standard output, any
// other argument is refused, and in all three cases nothing is read and no
// file is touched. Standard input and input.txt are folders here, so that
// a program that read them would fail, and output.txt holds bytes that must
// stay as they were.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "run.hpp"

namespace {

// One command line with its expected answer, shared by all seven programs, which is why the texts
// cannot name one of them.
struct ArgumentCase {
  const char *name;
  std::vector<std::string> arguments;
  int status;
  std::string standard_output;  // with "{}" for the program's name
  std::string standard_error;   // likewise
};

// GoogleTest finds this overload by argument-dependent lookup and shows the short name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ArgumentCase &c, std::ostream *os) { *os << c.name; }

// Fills in the program's name: for caesar, "Usage: {} [OPTION]" becomes "Usage: caesar [OPTION]".
std::string named(std::string text, const std::string &program) {
  // The search resumes where the name was put in, so the loop ends only as long as the name itself
  // holds no "{}".
  for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at))
    text.replace(at, 2, program);
  return text;
}

class Arguments : public testing::TestWithParam<std::tuple<std::string, ArgumentCase>> {};

TEST_P(Arguments, ReadAndTouchNothing) {
  const auto &[program, c] = GetParam();
  Scene scene;
  scene.input_txt_is_folder = true;
  scene.standard_input_is_folder = true;
  scene.output_txt = "kept as it was\n";
  scene.arguments = c.arguments;
  const Outcome outcome = run_program(program, scene);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, c.status);
  // The name is a character pointer, so std::string is needed to compare the text and not the
  // address. Help alone is matched by its start, as its case gives just the first line.
  if (c.name == std::string("Help")) {
    // The form help2man reads: the usage line first, then the options.
    EXPECT_EQ(outcome.standard_output.rfind(named(c.standard_output, program), 0), 0U) << outcome.standard_output;
    // The line break and the two spaces in front ask for an entry in the list of options; a
    // mention inside a sentence would not do.
    EXPECT_NE(outcome.standard_output.find("\n  --help "), std::string::npos);
    EXPECT_NE(outcome.standard_output.find("\n  --version "), std::string::npos);
    std::istringstream lines(outcome.standard_output);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79U) << line;
  } else
    EXPECT_EQ(outcome.standard_output, named(c.standard_output, program));
  EXPECT_EQ(outcome.standard_error, named(c.standard_error, program));
  EXPECT_EQ(outcome.output_txt, "kept as it was\n");
}

// VERSION must be a macro for a string literal, because it is joined to the literals beside it.
// HelpAndMore expects --help to be refused when it has company, with the second argument named in
// the message. After -- even --help counts as an ordinary argument. The byte 0x1b must come back
// as the four characters \x1b, so that it never reaches a terminal raw.
const std::vector<ArgumentCase> cases = {
    {"Help", {"--help"}, 0, "Usage: {} [OPTION]\n", ""},
    {"Version",
     {"--version"},
     0,
     "{} (classic-crypto) " VERSION "\nCopyright (C) 2026 the classic-crypto authors.\nLicense: MIT.\n"
     "This is free software: you are free to change and redistribute it.\n"
     "There is NO WARRANTY, to the extent permitted by law.\n\nWritten by the classic-crypto authors.\n",
     ""},
    {"FileName", {"input.txt"}, 1, "", "{}: unexpected argument \"input.txt\" (it takes none; try --help)\n"},
    {"HelpAndMore",
     {"--help", "--version"},
     1,
     "",
     "{}: unexpected argument \"--version\" (it takes none; try --help)\n"},
    {"AfterTheEndOfOptions",
     {"--", "input.txt"},
     1,
     "",
     "{}: unexpected argument \"input.txt\" (it takes none; try --help)\n"},
    {"HelpAfterTheEndOfOptions",
     {"--", "--help"},
     1,
     "",
     "{}: unexpected argument \"--help\" (it takes none; try --help)\n"},
    {"EscapedArgument", {"\x1b[31m"}, 1, "", "{}: unexpected argument \"\\x1b[31m\" (it takes none; try --help)\n"},
};

// Combine pairs each of the seven programs with each of the seven cases, 49 tests in all. Test
// names such as caesar_Help must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllPrograms, Arguments,
                         testing::Combine(testing::ValuesIn(std::vector<std::string>{"caesar", "vigenere", "railfence",
                                                                                     "playfair", "playfair_enc",
                                                                                     "sha512", "dh_exchange"}),
                                          testing::ValuesIn(cases)),
                         [](const auto &info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

// A lone -- ends the options: the run is the one without it, byte for byte.
struct UsualRun {
  const char *program;
  const char *input_txt;
  // Empty for the four programs whose input is in input.txt; for the other three it is input_txt
  // that is empty.
  const char *standard_input;
};

void PrintTo(const UsualRun &c, std::ostream *os) { *os << c.program; }

class EndOfOptions : public testing::TestWithParam<UsualRun> {};

TEST_P(EndOfOptions, RunsAsWithNoArgument) {
  const UsualRun &c = GetParam();
  Scene scene;
  scene.input_txt = c.input_txt;
  scene.standard_input = c.standard_input;
  // Both runs use one scene that differs only in its arguments, so a difference in the outcomes
  // points to the --.
  const Outcome usual = run_program(c.program, scene);
  scene.arguments = {"--"};
  const Outcome outcome = run_program(c.program, scene);
  // Without this check, two runs that fail alike would pass as equal.
  EXPECT_EQ(usual.status, 0);
  EXPECT_EQ(outcome.status, usual.status);
  EXPECT_EQ(outcome.standard_output, usual.standard_output);
  EXPECT_EQ(outcome.standard_error, usual.standard_error);
  EXPECT_EQ(outcome.output_txt, usual.output_txt);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, EndOfOptions,
                         testing::Values(UsualRun{"caesar", "meet me\n3\n", ""},
                                         UsualRun{"vigenere", "attack at dawn\nlemon\n", ""},
                                         UsualRun{"railfence", "we are discovered\n3\n", ""},
                                         UsualRun{"playfair", "attack at dawn\nmonarchy\n", ""},
                                         UsualRun{"playfair_enc", "", "monarchy instruments\n"},
                                         UsualRun{"sha512", "", "abc\n"}, UsualRun{"dh_exchange", "", "6 15 23 5\n"}),
                         [](const auto &info) { return std::string(info.param.program); });

}  // namespace
