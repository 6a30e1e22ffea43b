// The command line: --help and --version answer on standard output, any
// other argument is refused, and in all three cases nothing is read and no
// file is touched. Standard input and input.txt are folders here, so that
// a program that read them would fail, and output.txt holds bytes that must
// stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "run.hpp"

namespace {

struct ArgumentCase {
  const char *name;
  std::vector<std::string> arguments;
  int status;
  std::string standard_output;  // with "{}" for the program's name
  std::string standard_error;   // likewise
};

void PrintTo(const ArgumentCase &c, std::ostream *os) { *os << c.name; }

std::string named(std::string text, const std::string &program) {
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
  if (c.name == std::string("Help"))
    EXPECT_EQ(outcome.standard_output.rfind(named(c.standard_output, program), 0), 0U) << outcome.standard_output;
  else
    EXPECT_EQ(outcome.standard_output, named(c.standard_output, program));
  EXPECT_EQ(outcome.standard_error, named(c.standard_error, program));
  EXPECT_EQ(outcome.output_txt, "kept as it was\n");
}

const std::vector<ArgumentCase> cases = {
    {"Help", {"--help"}, 0, "Usage: {}\n", ""},
    {"Version", {"--version"}, 0, "{} " VERSION "\n", ""},
    {"FileName", {"input.txt"}, 1, "", "{}: unexpected argument \"input.txt\" (it takes none; try --help)\n"},
    {"HelpAndMore",
     {"--help", "--version"},
     1,
     "",
     "{}: unexpected argument \"--version\" (it takes none; try --help)\n"},
    {"EscapedArgument", {"\x1b[31m"}, 1, "", "{}: unexpected argument \"\\x1b[31m\" (it takes none; try --help)\n"},
};

INSTANTIATE_TEST_SUITE_P(AllPrograms, Arguments,
                         testing::Combine(testing::ValuesIn(std::vector<std::string>{"caesar", "vigenere", "railfence",
                                                                                     "playfair", "playfair_enc",
                                                                                     "sha512", "dh_exchange"}),
                                          testing::ValuesIn(cases)),
                         [](const auto &info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

}  // namespace
