// End to end: the console programs read standard input and write standard
// output; both streams and the exit status must match.
#include <gtest/gtest.h>

#include <string>

#include "run.hpp"

namespace {

struct ConsoleCase {
  const char *name;
  const char *program;
  std::string input;
  std::string output;
  int status;
  std::string error;  // whole lines on standard error
};

void PrintTo(const ConsoleCase &c, std::ostream *os) { *os << c.name; }

class Console : public testing::TestWithParam<ConsoleCase> {};

TEST_P(Console, WritesTheExpectedBytes) {
  const ConsoleCase &c = GetParam();
  const Outcome outcome = run_program(c.program, Scene{std::nullopt, c.input, false});
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.standard_output, c.output);
  EXPECT_EQ(outcome.standard_error, c.error);
  EXPECT_FALSE(outcome.output_txt.has_value());
}

const std::string alphabetical = "abcde\nfghik\nlmnop\nqrstu\nvwxyz\n";

INSTANTIATE_TEST_SUITE_P(
    PlayfairEnc, Console,
    testing::Values(
        ConsoleCase{"Instruments", "playfair_enc", "abcde instruments\n",
                    alphabetical + "i-n s-t r-u m-e n-t s-x Encryption of above input: hotusqpbosxc\n", 0, ""},
        ConsoleCase{"WordsOnSeparateLines", "playfair_enc", "\n  monarchy\n\n balloon trailing words",
                    "monar\nchybd\nefgik\nlpqst\nuvwxz\nb-a l-x l-o o-n Encryption of above input: ibsupmna\n", 0, ""},
        ConsoleCase{"KeyOnly", "playfair_enc", "abc", alphabetical + "Encryption of above input: \n", 0, ""},
        ConsoleCase{"EmptyInput", "playfair_enc", "", alphabetical + "Encryption of above input: \n", 0, ""},
        ConsoleCase{"UpperCaseAndPunctuation", "playfair_enc", "ABCDE In-Tune!",
                    alphabetical + "i-n t-u n-e Encryption of above input: houqpc\n", 0, ""},
        ConsoleCase{"JHoldsTheSharedCell", "playfair_enc", "jk hij",
                    "jkabc\ndefgh\nlmnop\nqrstu\nvwxyz\nh-j j-x Encryption of above input: dcav\n", 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
