// playfair_enc: reads a key word and a text word, prints the key square and
// the digraphs of the text, and then the text's Playfair encryption.
#include <string>
#include <string_view>
#include <utility>

#include "PlayFair.hpp"
#include "input.hpp"
#include "platform.hpp"
#include "program.hpp"

namespace {

const About about{"playfair_enc", "Encrypt a word with the Playfair cipher and show the working.",
                  "Reads two words from standard input: the key, then the text.\n"
                  "Writes the key square, the text's digraphs and its encryption to\n"
                  "standard output.\n",
                  "  echo monarchy instruments | playfair_enc\n"};

}  // namespace

int main(int argc, char **argv) {
  if (const auto status = command_line(argc, argv, about)) return *status;
  // Standard output is a fixed dialogue with no prompt, so a person at a
  // terminal is told on standard error what to type.
  if (platform::is_terminal(platform::descriptor(stdin)))
    report(about.name, "type the key word, then the word to encrypt");
  Input in(stdin);
  const Text key = in.word();
  Text text = in.word();
  if (in.error() != 0) return report(about.name, "cannot read standard input: " + reason(in.error()));

  Output out(stdout);
  const Text cipher = PlayFairEnc(key, std::move(text), [&](std::string_view piece) { out.write(piece); });
  out.write("Encryption of above input: ");
  out.write(cipher);
  out.write("\n");
  out.flush();
  if (out.error() != 0) return report(about.name, "cannot write the result: " + reason(out.error()));
  return 0;
}
