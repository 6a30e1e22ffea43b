// Every refusal and failure of the seven programs, and hostile bytes, as one
// table: each run ends without a signal, with the documented status, one
// "<program>: ..." line on standard error when it fails and none when it
// succeeds, and the documented bytes in output.txt or on standard output.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogues.hpp"
#include "run.hpp"

namespace {

// One row of the table: a program, the scene it runs in and the whole answer expected of it.
struct BadInput {
  // Joined to the program's name to form the test's name, so it need be unique only among the rows
  // of one program. Letters, digits and underscores are allowed.
  const char *name;
  const char *program;
  Scene scene;
  int status;
  std::string error;          // without the program's name; empty on success
  // When absent, a cipher program must leave no output.txt, which is not the same as an empty one,
  // and the others must print nothing. A failing run may still have bytes here: many rows pair a
  // refused key with a dialogue.
  std::optional<Lazy> bytes;  // output.txt for the cipher programs, else standard output
};

void PrintTo(const BadInput &c, std::ostream *os) { *os << c.program << "/" << c.name; }

// Decides where the test looks for the result. The three programs not listed are judged by their
// standard output, so a further program that writes output.txt has to be added here.
bool writes_output_txt(const std::string &program) {
  return program == "caesar" || program == "vigenere" || program == "railfence" || program == "playfair";
}

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreAnsweredAsDocumented) {
  const BadInput &c = GetParam();
  // Must come before the run: in a scene that is only partly set up the expected failure might not
  // occur, and the row would fail for no fault of the program.
  if (!can_stage(c.scene)) GTEST_SKIP() << "this system cannot set the scene up";
  const Outcome outcome = run_program(c.program, c.scene);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, c.status);
  // The whole stream is compared, so an extra line or a missing line break fails the row. For
  // caesar with the key "key" it has to be: caesar: key "key" is not a number.
  EXPECT_EQ(outcome.standard_error, c.error.empty() ? "" : std::string(c.program) + ": " + c.error + "\n");
  if (writes_output_txt(c.program)) {
    EXPECT_EQ(outcome.standard_output, "");
    // The first star opens the optional and the second gets the bytes out of the Lazy. Wrapping
    // them in an optional again keeps a missing file apart from an empty one.
    EXPECT_EQ(outcome.output_txt, c.bytes ? std::optional(**c.bytes) : std::nullopt);
  } else {
    // Standard output cannot be missing, so absent bytes and empty bytes ask for the same thing
    // here.
    EXPECT_EQ(outcome.standard_output, c.bytes ? **c.bytes : "");
  }
}

// std::nullopt leaves input.txt out, while "" stages an empty file. Both end with status 1, but
// the rows expect no_input_file for the first and missing_key for the second.
Scene file(std::optional<Lazy> input_txt) {
  Scene scene;
  scene.input_txt = std::move(input_txt);
  return scene;
}
// For the programs that read standard input. In playfair_enc's NulAndFF row the first word is the
// key and has no letters, so the alphabetical square is expected, and the second word, abc, is
// paired as a-b c-x.
Scene console(Lazy standard_input) {
  Scene scene;
  scene.standard_input = std::move(standard_input);
  return scene;
}
// The same input serves all four cipher programs, although 3 is no valid key for vigenere or
// playfair. Their rows expect no_output all the same, so they also pin down that the unusable
// output is reported ahead of a bad key.
Scene output_folder() {
  Scene scene = file("abc\n3\n");
  scene.output_txt_is_folder = true;
  return scene;
}
// The rows expect the same bytes as for a missing input.txt and differ only in the message.
Scene input_folder() {
  Scene scene;
  scene.input_txt_is_folder = true;
  return scene;
}
// The input is a parameter because each program needs a key it accepts, 3 for caesar and railfence
// and "key" for vigenere and playfair; the failure then has to come from the writing.
Scene output_full(const char *input_txt) {
  Scene scene = file(input_txt);
  scene.output_txt_is_full = true;
  return scene;
}
// The arguments are for the --help and --version rows, whose answers also go to standard output
// and must report a failed write with status 1.
Scene full_standard_output(Lazy standard_input, std::vector<std::string> arguments = {}) {
  Scene scene = console(std::move(standard_input));
  scene.standard_output_is_full = true;
  scene.arguments = std::move(arguments);
  return scene;
}
// The prompts expected before the failure differ: sha512 and dh_exchange have already printed one,
// playfair_enc nothing.
Scene standard_input_folder() {
  Scene scene;
  scene.standard_input_is_folder = true;
  return scene;
}

// Megabyte fixtures are made by the test that uses them, never at start-up.
std::string megabyte() {
  // These are 1048576 letters without a line break, so a program that takes its key from the
  // second line finds none.
  std::string bytes(1 << 20, 'a');
  return bytes;
}
// Hands over the function and not its result, so that building the table allocates no megabyte
// string.
Scene megabyte_file() { return file(Lazy(megabyte)); }
// The length 6 is needed because a plain literal would end at the zero byte. The expected texts
// drop the space and have 5 bytes. Their literals are split after \xff, since a following c or d
// would be read as part of the escape. With key 1 caesar turns the letters a, b, c into b, c, d
// and keeps the other two bytes.
const std::string nul_ff("a\0b\xff c", 6);

const std::string unreadable = folder_as_input;
const std::string no_output = folder_as_output;
// The part after the colon is the system's wording for ENOSPC, and in the next string for EISDIR,
// so these rows depend on the C library's messages.
const std::string full = "cannot write output.txt: No space left on device";
const std::string stdin_unreadable = "cannot read standard input: Is a directory";
// Only the system's part, since each program puts its own words in front, such as "cannot write
// the digest: " for sha512.
const std::string stdout_full = "No space left on device";
// Ends in a space because the rows append the refused number, "0" or "-1".
const std::string rails = "the number of rails must be at least 1, not ";

// The rows are grouped by program. For a number out of range the expected dialogue goes on with
// the nearest int: -99999999999 becomes -2147483648, which is 2 modulo 26, so caesar turns abc
// into cde. A key quoted in a message has its control and high bytes escaped, and a long one is
// cut after 40 characters. For dh_exchange the expected prompts show when a number is refused:
// "five" stops the run at the first prompt, -3 only after both.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    testing::Values(
        // caesar
        BadInput{"MissingInput", "caesar", file(std::nullopt), 1, no_input_file, caesar_dialogue("", "0", "")},
        BadInput{"InputIsFolder", "caesar", input_folder(), 1, unreadable, caesar_dialogue("", "0", "")},
        BadInput{"OutputIsFolder", "caesar", output_folder(), 1, no_output, std::nullopt},
        BadInput{"OutputIsFull", "caesar", output_full("abc\n3\n"), 1, full, std::nullopt},
        BadInput{"EmptyInput", "caesar", file(""), 1, missing_key, caesar_dialogue("", "0", "")},
        BadInput{"KeyNotANumber", "caesar", file("abc\nkey\n"), 1, "key \"key\" is not a number",
                 caesar_dialogue("abc", "0", "abc")},
        BadInput{"KeyOfControlBytes", "caesar", file("abc\n\x1b[2J\x7f\xff\"\\\n"), 1,
                 "key \"\\x1b[2J\\x7f\\xff\\\"\\\\\" is not a number", caesar_dialogue("abc", "0", "abc")},
        BadInput{"LongKeyIsCut", "caesar", file("abc\n" + std::string(100, 'k') + "\n"), 1,
                 "key \"" + std::string(40, 'k') + "...\" is not a number", caesar_dialogue("abc", "0", "abc")},
        BadInput{"KeyOutOfRange", "caesar", file("abc\n-99999999999\n"), 1, "key \"-99999999999\" is out of range",
                 caesar_dialogue("abc", "-2147483648", "cde")},
        BadInput{"NulAndFF", "caesar", file(nul_ff + "\n1\n"), 0, "",
                 caesar_dialogue(std::string("a\0b\xff"
                                             "c",
                                             5),
                                 "1",
                                 std::string("b\0c\xff"
                                             "d",
                                             5))},
        BadInput{"MegabyteLineWithoutEnd", "caesar", megabyte_file(), 1, missing_key,
                 Lazy([] { return caesar_dialogue(megabyte(), "0", megabyte()); })},
        BadInput{"SpacesOnly", "caesar", file("        \n3\n"), 0, "", caesar_dialogue("", "3", "")},
        // vigenere
        BadInput{"MissingInput", "vigenere", file(std::nullopt), 1, no_input_file, vigenere_dialogue("", "", "")},
        BadInput{"InputIsFolder", "vigenere", input_folder(), 1, unreadable, vigenere_dialogue("", "", "")},
        BadInput{"OutputIsFolder", "vigenere", output_folder(), 1, no_output, std::nullopt},
        BadInput{"EmptyInput", "vigenere", file(""), 1, missing_key, vigenere_dialogue("", "", "")},
        BadInput{"WhiteSpaceOnlyAfterText", "vigenere", file("abc\n \t\r\n\n"), 1, missing_key, head("abc", "")},
        BadInput{"OutputIsFull", "vigenere", output_full("abc\nkey\n"), 1, full, std::nullopt},
        BadInput{"KeyNotLetters", "vigenere", file("abc\nab1\n"), 1, "key \"ab1\" must hold letters only",
                 head("abc", "ab1")},
        BadInput{"KeyOfHighBytes", "vigenere", file("abc\n\xe9t\xe9\n"), 1,
                 "key \"\\xe9t\\xe9\" must hold letters only", head("abc", "\xe9t\xe9")},
        BadInput{"EmptyKey", "vigenere", file("abc\n"), 1, missing_key, head("abc", "")},
        BadInput{"NulAndFF", "vigenere", file(nul_ff + "\nb\n"), 0, "",
                 vigenere_dialogue(std::string("a\0b\xff"
                                               "c",
                                               5),
                                   "b",
                                   std::string("b\0c\xff"
                                               "d",
                                               5))},
        BadInput{"MegabyteLineWithoutEnd", "vigenere", megabyte_file(), 1, missing_key,
                 Lazy([] { return head(megabyte(), ""); })},
        BadInput{"SpacesOnly", "vigenere", file("        \nkey\n"), 0, "", vigenere_dialogue("", "key", "")},
        // railfence
        BadInput{"MissingInput", "railfence", file(std::nullopt), 1, no_input_file, head("", "0")},
        BadInput{"InputIsFolder", "railfence", input_folder(), 1, unreadable, head("", "0")},
        BadInput{"OutputIsFolder", "railfence", output_folder(), 1, no_output, std::nullopt},
        BadInput{"OutputIsFull", "railfence", output_full("abc\n3\n"), 1, full, std::nullopt},
        BadInput{"EmptyInput", "railfence", file(""), 1, missing_key, head("", "0")},
        BadInput{"KeyNotANumber", "railfence", file("abc\nthree\n"), 1, "key \"three\" is not a number",
                 head("abc", "0")},
        BadInput{"ZeroRails", "railfence", file("abc\n0\n"), 1, rails + "0", head("abc", "0")},
        BadInput{"NegativeRails", "railfence", file("abc\n-1\n"), 1, rails + "-1", head("abc", "-1")},
        BadInput{"KeyOutOfRange", "railfence", file("abc\n-5000000000\n"), 1, "key \"-5000000000\" is out of range",
                 head("abc", "-2147483648")},
        BadInput{"NulAndFF", "railfence", file(nul_ff + "\n2\n"), 0, "",
                 railfence_dialogue(std::string("a\0b\xff"
                                                "c",
                                                5),
                                    "2", std::string("ABC\0\xff", 5))},
        BadInput{"MegabyteLineWithoutEnd", "railfence", megabyte_file(), 1, missing_key,
                 Lazy([] { return head(megabyte(), "0"); })},
        BadInput{"SpacesOnly", "railfence", file("        \n3\n"), 0, "", railfence_dialogue("", "3", "")},
        // playfair
        BadInput{"MissingInput", "playfair", file(std::nullopt), 1, no_input_file,
                 playfair_dialogue(alphabetical_square, "", "", "", "")},
        BadInput{"InputIsFolder", "playfair", input_folder(), 1, unreadable,
                 playfair_dialogue(alphabetical_square, "", "", "", "")},
        BadInput{"OutputIsFolder", "playfair", output_folder(), 1, no_output, std::nullopt},
        BadInput{"OutputIsFull", "playfair", output_full("abc\nkey\n"), 1, full, std::nullopt},
        BadInput{"EmptyInput", "playfair", file(""), 1, missing_key,
                 playfair_dialogue(alphabetical_square, "", "", "", "")},
        BadInput{"TextOnly", "playfair", file("abc\n"), 1, missing_key,
                 playfair_dialogue(alphabetical_square, "abcx", "", "bchc", "abc")},
        BadInput{"KeyWithoutLetter", "playfair", file("abc\n123\n"), 1, "key \"123\" has no letter",
                 playfair_dialogue(alphabetical_square, "abcx", "123", "bchc", "abc")},
        BadInput{"KeyOfDashes", "playfair", file("abc\n--\n"), 1, "key \"--\" has no letter",
                 playfair_dialogue(alphabetical_square, "abcx", "--", "bchc", "abc")},
        BadInput{"NulAndFF", "playfair", file(nul_ff + "\n\n"), 1, missing_key,
                 playfair_dialogue(alphabetical_square, "abcx", "", "bchc", "abc")},
        BadInput{"MegabyteLineWithoutEnd", "playfair", megabyte_file(), 1, missing_key, Lazy([] {
                   // Two equal letters cannot form a pair, so an x goes behind each a, and the
                   // last a is filled up with x too: 1048576 letters give as many pairs ax. In the
                   // alphabetical square a and x share neither row nor column, so each takes the
                   // letter of its own row in the other's column, which makes cv. The lambda
                   // delays building these strings until the row's test needs them.
                   return playfair_dialogue(alphabetical_square, repeated("ax", 1 << 20), "", repeated("cv", 1 << 20),
                                            megabyte());
                 })},
        BadInput{"SpacesOnly", "playfair", file("        \nkey\n"), 0, "",
                 playfair_dialogue("k e y a b \nc d f g h \ni l m n o \np q r s t \nu v w x z \n", "", "key", "", "")},
        // playfair_enc
        BadInput{"EmptyInput", "playfair_enc", console(""), 0, "", alphabetical + "Encryption of above input: \n"},
        BadInput{"NulAndFF", "playfair_enc", console(std::string("\0\xff abc", 6)), 0, "",
                 alphabetical + "a-b c-x Encryption of above input: bchc\n"},
        BadInput{"InputIsFolder", "playfair_enc", standard_input_folder(), 1, stdin_unreadable, std::nullopt},
        BadInput{"OutputIsFull", "playfair_enc", full_standard_output("monarchy instruments"), 1,
                 "cannot write the result: " + stdout_full, std::nullopt},
        BadInput{"MegabyteWordWithoutEnd", "playfair_enc", console(Lazy(megabyte)), 0, "",
                 alphabetical + "Encryption of above input: \n"},
        BadInput{"SpacesOnly", "playfair_enc", console("     \n\t "), 0, "",
                 alphabetical + "Encryption of above input: \n"},
        // sha512
        BadInput{"EmptyInput", "sha512", console(""), 0, "", digest_prompt + empty_digest},
        BadInput{"NulAndFF", "sha512", console(std::string("\0\xff", 2)), 0, "",
                 digest_prompt + "fb9c0429487655082fe197f64eb8f045a706a4a5de8817478ee3ab47e208c27f"
                                 "d87502458026613794e69b0d1b3fc6916456754bd08088422144503682db5986"},
        BadInput{"InputIsFolder", "sha512", standard_input_folder(), 1, stdin_unreadable, digest_prompt},
        BadInput{"OutputIsFull", "sha512", full_standard_output("abc"), 1, "cannot write the digest: " + stdout_full,
                 std::nullopt},
        BadInput{"MegabyteWordWithoutEnd", "sha512", console(Lazy(megabyte)), 0, "",
                 digest_prompt + "f083039442f4a8cee2985641fa49cada4ca54d9bf3de03f9ef9f1f726dbb655d"
                                 "2a844aa1014e54fd239a5b3f37ae46d64744fee51ab2d7f5fe9b209e90b5ad52"},
        BadInput{"SpacesOnly", "sha512", console("   \n  "), 0, "", digest_prompt + empty_digest},
        // dh_exchange
        BadInput{"EmptyInput", "dh_exchange", console(""), 1, "input ended before A's private number", first_prompt},
        BadInput{"InputIsFolder", "dh_exchange", standard_input_folder(), 1, stdin_unreadable, first_prompt},
        BadInput{"OutputIsFull", "dh_exchange", full_standard_output("6 15 23 5"), 1,
                 "cannot write the results: " + stdout_full, std::nullopt},
        BadInput{"NotANumber", "dh_exchange", console("five 3 23 5"), 1, "A's private number \"five\" is not a number",
                 first_prompt},
        BadInput{"RootNotANumber", "dh_exchange", console("3 4 23 q3"), 1, "the primitive root \"q3\" is not a number",
                 both_prompts},
        BadInput{"OutOfRange", "dh_exchange", console("3 4 99999999999 5"), 1,
                 "the prime \"99999999999\" is out of range", both_prompts},
        BadInput{"NegativePrivateNumberOfA", "dh_exchange", console("-3 4 23 5"), 1,
                 "A's private number must not be negative", both_prompts},
        BadInput{"NegativePrivateNumberOfB", "dh_exchange", console("3 -4 23 5"), 1,
                 "B's private number must not be negative", both_prompts},
        BadInput{"PrimeBelowTwo", "dh_exchange", console("3 4 1 5"), 1, "the prime must be at least 2, not 1",
                 both_prompts},
        BadInput{"PrimeZero", "dh_exchange", console("3 4 0 5"), 1, "the prime must be at least 2, not 0",
                 both_prompts},
        BadInput{"NegativePrime", "dh_exchange", console("3 4 -23 5"), 1, "the prime must be at least 2, not -23",
                 both_prompts},
        BadInput{"Nul", "dh_exchange", console(std::string("\0", 1)), 1, "A's private number \"\\x00\" is not a number",
                 first_prompt},
        BadInput{"MegabyteNumberWithoutEnd", "dh_exchange", console(Lazy([] { return std::string(1 << 20, '7'); })), 1,
                 "A's private number \"" + std::string(40, '7') + "...\" is out of range", first_prompt},
        BadInput{"SpacesOnly", "dh_exchange", console("    \n "), 1, "input ended before A's private number",
                 first_prompt},
        // the command line's answers
        BadInput{"HelpOnAFullDevice", "caesar", full_standard_output("", {"--help"}), 1,
                 "cannot write to standard output: " + stdout_full, std::nullopt},
        BadInput{"VersionOnAFullDevice", "sha512", full_standard_output("", {"--version"}), 1,
                 "cannot write to standard output: " + stdout_full, std::nullopt}),
    [](const auto &info) { return std::string(info.param.program) + "_" + info.param.name; });

}  // namespace
