// Every refusal and failure of the seven programs, and hostile bytes, as one
// table: each run ends without a signal, with the documented status, one
// "<program>: ..." line on standard error when it fails and none when it
// succeeds, and the documented bytes in output.txt or on standard output.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogues.hpp"
#include "run.hpp"

namespace {

struct BadInput {
  const char *name;
  const char *program;
  Scene scene;
  int status;
  std::string error;                 // without the program's name; empty on success
  std::optional<std::string> bytes;  // output.txt for the cipher programs, else standard output
};

void PrintTo(const BadInput &c, std::ostream *os) { *os << c.program << "/" << c.name; }

bool writes_output_txt(const std::string &program) {
  return program == "caesar" || program == "vigenere" || program == "railfence" || program == "playfair";
}

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreAnsweredAsDocumented) {
  const BadInput &c = GetParam();
  const Outcome outcome = run_program(c.program, c.scene);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.standard_error, c.error.empty() ? "" : std::string(c.program) + ": " + c.error + "\n");
  if (writes_output_txt(c.program)) {
    EXPECT_EQ(outcome.standard_output, "");
    EXPECT_EQ(outcome.output_txt, c.bytes);
  } else {
    EXPECT_EQ(outcome.standard_output, c.bytes.value_or(""));
  }
}

Scene file(std::optional<std::string> input_txt) { return Scene{std::move(input_txt), "", false, false}; }
Scene console(std::string standard_input) { return Scene{std::nullopt, std::move(standard_input), false, false}; }
const Scene output_folder{"abc\n3\n", "", true, false};
const Scene input_folder{std::nullopt, "", false, true};

const std::string megabyte(1 << 20, 'a');
const std::string nul_ff("a\0b\xff c", 6);

const std::string unreadable = "cannot read input.txt: Is a directory";
const std::string no_output = "cannot create output.txt: Is a directory";
const std::string rails = "the number of rails must be at least 1";

const std::string alphabetical = "abcde\nfghik\nlmnop\nqrstu\nvwxyz\n";
const std::string digest_prompt = "Enter the message\n";
const std::string first_prompt = "Enter the privateNumber of A and B respectively \n";
const std::string both_prompts = first_prompt + "Enter a prime Number and a primitive root \n";

std::string repeated(const std::string &piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    testing::Values(
        // caesar
        BadInput{"MissingInput", "caesar", file(std::nullopt), 1, no_input_file, caesar_dialogue("", "0", "")},
        BadInput{"InputIsFolder", "caesar", input_folder, 1, unreadable, caesar_dialogue("", "0", "")},
        BadInput{"OutputIsFolder", "caesar", output_folder, 1, no_output, std::nullopt},
        BadInput{"EmptyInput", "caesar", file(""), 1, "missing key", caesar_dialogue("", "0", "")},
        BadInput{"KeyNotANumber", "caesar", file("abc\nkey\n"), 1, "key is not a number",
                 caesar_dialogue("abc", "0", "abc")},
        BadInput{"KeyOutOfRange", "caesar", file("abc\n-99999999999\n"), 1, "key is out of range",
                 caesar_dialogue("abc", "-2147483648", "cde")},
        BadInput{"NulAndFF", "caesar", file(nul_ff + "\n1\n"), 0, "",
                 caesar_dialogue(std::string("a\0b\xff"
                                             "c",
                                             5),
                                 "1",
                                 std::string("b\0c\xff"
                                             "d",
                                             5))},
        BadInput{"MegabyteLineWithoutEnd", "caesar", file(megabyte), 1, "missing key",
                 caesar_dialogue(megabyte, "0", megabyte)},
        BadInput{"SpacesOnly", "caesar", file("        \n3\n"), 0, "", caesar_dialogue("", "3", "")},
        // vigenere
        BadInput{"MissingInput", "vigenere", file(std::nullopt), 1, no_input_file, vigenere_dialogue("", "", "")},
        BadInput{"InputIsFolder", "vigenere", input_folder, 1, unreadable, vigenere_dialogue("", "", "")},
        BadInput{"OutputIsFolder", "vigenere", output_folder, 1, no_output, std::nullopt},
        BadInput{"EmptyInput", "vigenere", file(""), 0, "", vigenere_dialogue("", "", "")},
        BadInput{"KeyNotLetters", "vigenere", file("abc\nab1\n"), 1, "key must hold letters only", head("abc", "ab1")},
        BadInput{"KeyOfHighBytes", "vigenere", file("abc\n\xe9t\xe9\n"), 1, "key must hold letters only",
                 head("abc", "\xe9t\xe9")},
        BadInput{"EmptyKey", "vigenere", file("abc\n"), 1, "key is empty", head("abc", "")},
        BadInput{"NulAndFF", "vigenere", file(nul_ff + "\nb\n"), 0, "",
                 vigenere_dialogue(std::string("a\0b\xff"
                                               "c",
                                               5),
                                   "b",
                                   std::string("b\0c\xff"
                                               "d",
                                               5))},
        BadInput{"MegabyteLineWithoutEnd", "vigenere", file(megabyte), 1, "key is empty", head(megabyte, "")},
        BadInput{"SpacesOnly", "vigenere", file("        \nkey\n"), 0, "", vigenere_dialogue("", "key", "")},
        // railfence
        BadInput{"MissingInput", "railfence", file(std::nullopt), 1, no_input_file, head("", "0")},
        BadInput{"InputIsFolder", "railfence", input_folder, 1, unreadable, head("", "0")},
        BadInput{"OutputIsFolder", "railfence", output_folder, 1, no_output, std::nullopt},
        BadInput{"EmptyInput", "railfence", file(""), 1, "missing key", head("", "0")},
        BadInput{"KeyNotANumber", "railfence", file("abc\nthree\n"), 1, "key is not a number", head("abc", "0")},
        BadInput{"ZeroRails", "railfence", file("abc\n0\n"), 1, rails, head("abc", "0")},
        BadInput{"NegativeRails", "railfence", file("abc\n-1\n"), 1, rails, head("abc", "-1")},
        BadInput{"KeyOutOfRange", "railfence", file("abc\n-5000000000\n"), 1, "key is out of range",
                 head("abc", "-2147483648")},
        BadInput{"NulAndFF", "railfence", file(nul_ff + "\n2\n"), 0, "",
                 railfence_dialogue(std::string("a\0b\xff"
                                                "c",
                                                5),
                                    "2", std::string("ABC\0\xff", 5))},
        BadInput{"MegabyteLineWithoutEnd", "railfence", file(megabyte), 1, "missing key", head(megabyte, "0")},
        BadInput{"SpacesOnly", "railfence", file("        \n3\n"), 0, "", railfence_dialogue("", "3", "")},
        // playfair
        BadInput{"MissingInput", "playfair", file(std::nullopt), 1, no_input_file,
                 playfair_dialogue(alphabetical_square, "", "", "", "")},
        BadInput{"InputIsFolder", "playfair", input_folder, 1, unreadable,
                 playfair_dialogue(alphabetical_square, "", "", "", "")},
        BadInput{"OutputIsFolder", "playfair", output_folder, 1, no_output, std::nullopt},
        BadInput{"EmptyInput", "playfair", file(""), 0, "", playfair_dialogue(alphabetical_square, "", "", "", "")},
        BadInput{"NulAndFF", "playfair", file(nul_ff + "\n\n"), 0, "",
                 playfair_dialogue(alphabetical_square, "abcx", "", "bchc", "abc")},
        BadInput{
            "MegabyteLineWithoutEnd", "playfair", file(megabyte), 0, "",
            playfair_dialogue(alphabetical_square, repeated("ax", 1 << 20), "", repeated("cv", 1 << 20), megabyte)},
        BadInput{"SpacesOnly", "playfair", file("        \nkey\n"), 0, "",
                 playfair_dialogue("k e y a b \nc d f g h \ni l m n o \np q r s t \nu v w x z \n", "", "key", "", "")},
        // playfair_enc
        BadInput{"EmptyInput", "playfair_enc", console(""), 0, "", alphabetical + "Encryption of above input: \n"},
        BadInput{"NulAndFF", "playfair_enc", console(std::string("\0\xff abc", 6)), 0, "",
                 alphabetical + "a-b c-x Encryption of above input: bchc\n"},
        BadInput{"MegabyteWordWithoutEnd", "playfair_enc", console(megabyte), 0, "",
                 alphabetical + "Encryption of above input: \n"},
        BadInput{"SpacesOnly", "playfair_enc", console("     \n\t "), 0, "",
                 alphabetical + "Encryption of above input: \n"},
        // sha512
        BadInput{"EmptyInput", "sha512", console(""), 0, "",
                 digest_prompt + "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                                 "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        BadInput{"NulAndFF", "sha512", console(std::string("\0\xff", 2)), 0, "",
                 digest_prompt + "fb9c0429487655082fe197f64eb8f045a706a4a5de8817478ee3ab47e208c27f"
                                 "d87502458026613794e69b0d1b3fc6916456754bd08088422144503682db5986"},
        BadInput{"MegabyteWordWithoutEnd", "sha512", console(megabyte), 0, "",
                 digest_prompt + "f083039442f4a8cee2985641fa49cada4ca54d9bf3de03f9ef9f1f726dbb655d"
                                 "2a844aa1014e54fd239a5b3f37ae46d64744fee51ab2d7f5fe9b209e90b5ad52"},
        BadInput{"SpacesOnly", "sha512", console("   \n  "), 0, "",
                 digest_prompt + "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                                 "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        // dh_exchange
        BadInput{"EmptyInput", "dh_exchange", console(""), 1, "input ended before A's private number", first_prompt},
        BadInput{"NotANumber", "dh_exchange", console("five 3 23 5"), 1, "A's private number is not a number",
                 first_prompt},
        BadInput{"OutOfRange", "dh_exchange", console("3 4 99999999999 5"), 1, "the prime is out of range",
                 both_prompts},
        BadInput{"NegativePrivateNumber", "dh_exchange", console("-3 4 23 5"), 1,
                 "a private number must not be negative", both_prompts},
        BadInput{"PrimeBelowTwo", "dh_exchange", console("3 4 1 5"), 1, "the prime must be at least 2", both_prompts},
        BadInput{"PrimeZero", "dh_exchange", console("3 4 0 5"), 1, "the prime must be at least 2", both_prompts},
        BadInput{"NegativePrime", "dh_exchange", console("3 4 -23 5"), 1, "the prime must be at least 2", both_prompts},
        BadInput{"Nul", "dh_exchange", console(std::string("\0", 1)), 1, "A's private number is not a number",
                 first_prompt},
        BadInput{"MegabyteNumberWithoutEnd", "dh_exchange", console(std::string(1 << 20, '7')), 1,
                 "A's private number is out of range", first_prompt},
        BadInput{"SpacesOnly", "dh_exchange", console("    \n "), 1, "input ended before A's private number",
                 first_prompt}),
    [](const auto &info) { return std::string(info.param.program) + "_" + info.param.name; });

}  // namespace
