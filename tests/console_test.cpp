// End to end: the console programs read standard input and write standard
// output; both streams and the exit status must match.
#include <gtest/gtest.h>

#include <string>

#include "dialogues.hpp"
#include "run.hpp"

namespace {

struct ConsoleCase {
  const char *name;
  const char *program;
  Lazy input;
  Lazy output;
  int status;
  std::string error;  // whole lines on standard error
};

void PrintTo(const ConsoleCase &c, std::ostream *os) { *os << c.name; }

class Console : public testing::TestWithParam<ConsoleCase> {};

TEST_P(Console, WritesTheExpectedBytes) {
  const ConsoleCase &c = GetParam();
  Scene scene;
  scene.standard_input = c.input;
  const Outcome outcome = run_program(c.program, scene);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.standard_output, *c.output);
  EXPECT_EQ(outcome.standard_error, c.error);
  EXPECT_FALSE(outcome.output_txt.has_value());
}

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
                    "jkabc\ndefgh\nlmnop\nqrstu\nvwxyz\nh-j j-x Encryption of above input: dcav\n", 0, ""},
        // The list goes out in blocks of 65,536 digraphs; the last one is
        // the only a-b.
        ConsoleCase{"PastTheFirstBlockOfDigraphs", "playfair_enc",
                    Lazy([] { return "k " + std::string(65'537, 'a') + "b"; }), Lazy([] {
                      return "kabcd\nefghi\nlmnop\nqrstu\nvwxyz\n" + repeated("a-x ", 65'536) +
                             "a-b Encryption of above input: " + repeated("bw", 65'536) + "bc\n";
                    }),
                    0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

const std::string hello =
    "9b71d224bd62f3785d96d46ad3ea3d73319bfbc2890caadae2dff72519673ca72323c3d99ba5c11d7c7acc6e14b8c5da0c4663475c2e5c3ade"
    "f46f73bcdec043";

// Two mebibytes of a, as openssl dgst -sha512 gives it: a word that large
// is mapped from its file rather than read.
const std::string two_mebibytes_of_a =
    "0e40a436f8fb0e52220bfc58105122a14bb42e90ddc03e6366334c6d9e8ed50fafb075fbaee9183980e86fe2990a6291a5374b7e3d916f8614"
    "c7a5c68f8bbfd7";

std::string left_out(const std::string &shown) {
  return "sha512: warning: only the first word was hashed; left out: \"" + shown + "\"\n";
}

INSTANTIATE_TEST_SUITE_P(
    Sha512, Console,
    testing::Values(
        ConsoleCase{"Abc", "sha512", "abc", digest_prompt + abc_digest, 0, ""},
        ConsoleCase{"LeadingWhiteSpace", "sha512", " \t\r\n\n  abc\n", digest_prompt + abc_digest, 0, ""},
        ConsoleCase{"FirstWordOnly", "sha512", "hello world\n", digest_prompt + hello, 0, left_out("world")},
        ConsoleCase{"RestOfLineWithoutLineEnd", "sha512", "hello  big world \t", digest_prompt + hello, 0,
                    left_out("big world")},
        ConsoleCase{"RestOfLineCut", "sha512", "hello " + std::string(40, 'w') + " \x1b\n", digest_prompt + hello, 0,
                    left_out(std::string(40, 'w') + "...")},
        ConsoleCase{"RestOfLineEscaped", "sha512", "hello \x1b[31m\n", digest_prompt + hello, 0, left_out("\\x1b[31m")},
        ConsoleCase{"WhiteSpaceAfterTheWord", "sha512", "hello \t\r\n", digest_prompt + hello, 0, ""},
        ConsoleCase{"NextLinesAreNotLookedAt", "sha512", "hello\nworld\n", digest_prompt + hello, 0, ""},
        ConsoleCase{"EmptyInput", "sha512", "", digest_prompt + empty_digest, 0, ""},
        ConsoleCase{"WhiteSpaceOnly", "sha512", " \n\t ", digest_prompt + empty_digest, 0, ""},
        ConsoleCase{"LargeFileWord", "sha512", Lazy([] { return std::string(2 << 20, 'a'); }),
                    digest_prompt + two_mebibytes_of_a, 0, ""},
        ConsoleCase{"LargeFileWordAfterBlanksAndBeforeMore", "sha512",
                    Lazy([] { return " \n\t" + std::string(2 << 20, 'a') + " more\nlines\n"; }),
                    digest_prompt + two_mebibytes_of_a, 0, left_out("more")}),
    [](const auto &info) { return std::string(info.param.name); });

std::string exchange(const char *x, const char *y, const char *secret_a, const char *secret_b) {
  return both_prompts + "the private key a for A is : " + x + "the private key a for B is : " + y +
         "\n Secret key for the A is :" + secret_a + "\n Secret key for the B is : " + secret_b;
}

INSTANTIATE_TEST_SUITE_P(
    DhExchange, Console,
    testing::Values(
        ConsoleCase{"SmallPrime", "dh_exchange", "6 15\n23 5\n", exchange("8", "19", "2", "2"), 0, ""},
        ConsoleCase{"SecretsAgreePastTwoTo53", "dh_exchange", "5\n17\n23\n2\n", exchange("9", "18", "3", "3"), 0,
                    "dh_exchange: warning: 2 is not a primitive root modulo 23\n"},
        ConsoleCase{"PrivateNumberOneReducesTheRoot", "dh_exchange", "1 3 7 10", exchange("3", "6", "6", "6"), 0, ""},
        ConsoleCase{"PrivateNumberZero", "dh_exchange", "0 0 23 5", exchange("1", "1", "1", "1"), 0, ""},
        ConsoleCase{"NegativeRoot", "dh_exchange", "3 2 23 -18", exchange("-13", "2", "8", "8"), 0, ""},
        ConsoleCase{"LargestPrime", "dh_exchange", "123456789 987654321 2147483647 7",
                    exchange("510444705", "1018773341", "366175671", "366175671"), 0, ""},
        ConsoleCase{"NotAPrime", "dh_exchange", "2 3 15 2", exchange("4", "8", "4", "4"), 0,
                    "dh_exchange: warning: 15 is not a prime\n"},
        ConsoleCase{"FirstNumberUnreadable", "dh_exchange", "x 3 23 5", first_prompt, 1,
                    "dh_exchange: A's private number \"x\" is not a number\n"},
        ConsoleCase{"SecondNumberOutOfRange", "dh_exchange", "3 99999999999 23 5", first_prompt, 1,
                    "dh_exchange: B's private number \"99999999999\" is out of range\n"},
        ConsoleCase{"InputEndsEarly", "dh_exchange", "3 4 23", both_prompts, 1,
                    "dh_exchange: input ended before the primitive root\n"},
        ConsoleCase{"NegativePrivateNumber", "dh_exchange", "3 -4 23 5", both_prompts, 1,
                    "dh_exchange: B's private number must not be negative\n"},
        ConsoleCase{"PrimeBelowTwo", "dh_exchange", "3 4 1 5", both_prompts, 1,
                    "dh_exchange: the prime must be at least 2, not 1\n"},
        ConsoleCase{"PrimeZero", "dh_exchange", "3 4 0 5", both_prompts, 1,
                    "dh_exchange: the prime must be at least 2, not 0\n"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
