// The console programs at a terminal, through a pseudo-terminal: the end of
// input (Ctrl-D) is pressed once, and is final. A program that went on
// reading after it would wait for the line typed after it, or take it as
// its next value; it must instead end at once, without reading again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogues.hpp"
#include "run.hpp"
#include "spawn.hpp"

namespace fs = std::filesystem;

namespace {

// One row of the table: the keys sent, then what the program must write to each stream and its
// exit status. The arguments come last with a default, so rows without them can leave them out.
struct Typing {
  const char *name;
  const char *program;
  std::string typed;  // \x04 is Ctrl-D
  std::string standard_output;
  std::string standard_error;
  int status;
  std::vector<std::string> arguments = {};
};

// GoogleTest finds this by the argument's type and prints the row's name in failures, in place of
// a dump of its bytes.
void PrintTo(const Typing &c, std::ostream *os) { *os << c.name; }

// A file that cannot be opened reads as empty, so a missing output file shows up as a mismatch
// unless nothing was expected.
std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtATerminal : public testing::TestWithParam<Typing> {};

TEST_P(AtATerminal, OneEndOfInputEndsIt) {
  const Typing &c = GetParam();
  // The process id keeps test processes running at the same time out of each other's files. A
  // folder left over from before is no error, and its two files are emptied on opening.
  const fs::path out = fs::temp_directory_path() / ("terminal-" + std::to_string(getpid()));
  fs::create_directory(out);
  int master = -1, terminal = -1;
  // The test types into the master end; the program sees the other end as its terminal.
  ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);

  // Standard input is the terminal; what the program writes goes to files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The terminal must be copied to descriptor 0 before the closes below drop the original. The
  // child also gives up the master, so that the test holds the only keyboard end.
  posix_spawn_file_actions_adddup2(&actions, terminal, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (out / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&actions, master);
  posix_spawn_file_actions_addclose(&actions, terminal);
  std::vector<std::string> words = command(program_path(c.program), c.arguments);
  std::vector<char *> argv = argument_vector(words);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, words.front().c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The child keeps the terminal open through its standard input, so the test's own copy is no
  // longer needed.
  close(terminal);

  // Typed, then a line more, which the ended program must never take.
  const std::string keys = c.typed + "999 tail\n";
  // The terminal holds the keys until the program reads them, so it need not be waiting yet.
  // Ctrl-D hands over what the current line holds: on an empty line that is nothing, which reads
  // as the end of input, but after "abc" the first one only delivers "abc" and a second is needed
  // for the end.
  ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));

  int wait_status = 0;
  // A program that asks for more input gets the tail line or blocks; the time limit turns blocking
  // into a failure instead of a hung test run.
  const bool ended = ended_in_time(child, wait_status);
  // Closed only once the child is gone, since closing it earlier would hang up the terminal and
  // end the reading for another reason.
  close(master);
  EXPECT_TRUE(ended) << "still reading after the end of input";
  EXPECT_TRUE(WIFEXITED(wait_status));
  EXPECT_EQ(WEXITSTATUS(wait_status), c.status);
  EXPECT_EQ(read_file(out / "stdout"), c.standard_output);
  EXPECT_EQ(read_file(out / "stderr"), c.standard_error);
  fs::remove_all(out);
}

// The key square for "monarchy", with i standing for j as well. In "balloon" the pair b-a shares a
// column, so each letter moves one down and gives "ib"; l-x forms a rectangle and gives "su".
const std::string monarchy = "monar\nchybd\nefgik\nlpqst\nuvwxz\n";
// Said at a terminal only: the console tests see no such line.
const std::string what_to_type = "playfair_enc: type the key word, then the word to encrypt\n";
// Expected just where "def" was typed on the same line as "abc"; the tail line must never appear
// in it.
const std::string left_out_def = "sha512: warning: only the first word was hashed; left out: \"def\"\n";

// The rows press Ctrl-D at the first prompt, after a whole line and, pressed twice, in the middle
// of a line. "abc def\n" has no Ctrl-D at all: the program must end after the line, warn about
// "def" and leave the tail. "6 15 23" supplies three of the four numbers, so the error names the
// fourth, the primitive root. The last argument turns each row's name into the test's name, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, AtATerminal,
    testing::Values(Typing{"Sha512AtFirstPrompt", "sha512", "\x04", digest_prompt + empty_digest, "", 0},
                    Typing{"Sha512AfterAWholeLine", "sha512", "abc\n\x04", digest_prompt + abc_digest, "", 0},
                    Typing{"Sha512AfterAPartialLine", "sha512", "abc\x04\x04", digest_prompt + abc_digest, "", 0},
                    Typing{"Sha512SaysWhatTheLineHeldMore", "sha512", "abc def\n", digest_prompt + abc_digest,
                           left_out_def, 0},
                    Typing{"Sha512LooksOnlyAtWhatWasTyped", "sha512", "abc def\x04\x04", digest_prompt + abc_digest,
                           left_out_def, 0},
                    Typing{"PlayfairEncAtFirstPrompt", "playfair_enc", "\x04",
                           alphabetical + "Encryption of above input: \n", what_to_type, 0},
                    Typing{"PlayfairEncAfterAWholeLine", "playfair_enc", "monarchy\n\x04",
                           monarchy + "Encryption of above input: \n", what_to_type, 0},
                    Typing{"PlayfairEncAfterAPartialLine", "playfair_enc", "monarchy balloon\x04\x04",
                           monarchy + "b-a l-x l-o o-n Encryption of above input: ibsupmna\n", what_to_type, 0},
                    Typing{"DhExchangeAtFirstPrompt", "dh_exchange", "\x04", first_prompt,
                           "dh_exchange: input ended before A's private number\n", 1},
                    Typing{"DhExchangeAfterAWholeLine", "dh_exchange", "6\n\x04", first_prompt,
                           "dh_exchange: input ended before B's private number\n", 1},
                    Typing{"DhExchangeAfterAPartialLine", "dh_exchange", "6 15 23\x04\x04", both_prompts,
                           "dh_exchange: input ended before the primitive root\n", 1},
                    // codebreaker says what it waits for, then reads to the end.
                    Typing{"CodebreakerSaysWhatToType",
                           "codebreaker",
                           "wkh\n\x04",
                           "",
                           "codebreaker: type or paste the cipher text, then press Ctrl-D at the start of a line\n"
                           "codebreaker: too few letters to rank the keys: 3 (caesar needs at least 4)\n",
                           1,
                           {"caesar"}},
                    Typing{"CodebreakerDigestFromTheTerminal",
                           "codebreaker",
                           "xyz\n\x04",
                           "",
                           "codebreaker: type or paste the digest, then press Ctrl-D at the start of a line\n"
                           "codebreaker: a digest is 128 hexadecimal digits, as sha512 prints it; \"xyz\" has 3\n",
                           1,
                           {"sha512", "-"}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
