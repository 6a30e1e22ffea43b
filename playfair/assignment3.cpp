// playfair: encrypts the first line of input.txt with a Playfair square
// built from the key word that follows it, and decrypts it again, writing
// the square and the whole dialogue to output.txt.
#include <algorithm>
#include <string>

#include "frame.hpp"
#include "playfair.hpp"
#include "program.hpp"
#include "quote.hpp"

namespace {

const About about{"playfair", "Encrypt and decrypt a text with the Playfair cipher, showing the key square.",
                  "Reads input.txt in the working folder: the plain text on its first line,\n"
                  "then the key, one word holding at least one letter.\n"
                  "Writes the whole dialogue to output.txt there, replacing it.\n",
                  "  printf 'attack at dawn\\nmonarchy\\n' > input.txt\n"
                  "  playfair && cat output.txt\n",
                  "  (echo attack at dawn& echo monarchy) > input.txt\n"
                  "  playfair && type output.txt\n"};

}  // namespace

int main(int argc, char **argv) {
  if (const auto status = command_line(argc, argv, about)) return *status;
  Dialogue dialogue("playfair");
  dialogue.line("Enter plain text");
  Text text = dialogue.read_text();
  dialogue.line("Enter key");
  const Text key = dialogue.read_word_key();
  // A key without a letter leaves the bare alphabet as the square: the run
  // goes on, as a missing key's does, but it is an error.
  const bool has_letter = std::any_of(key.begin(), key.end(), [](unsigned char c) { return letter_of(c) != '\0'; });
  if (!has_letter) dialogue.fail("key " + quote(key) + " has no letter");

  const playfair::Square square(key);
  dialogue.write("\n");
  dialogue.write(square.lines());
  playfair::Prepared prepared = playfair::prepare(std::move(text));
  dialogue.echo(prepared.text, key);

  square.encrypt(prepared.text);
  dialogue.write("Cipher text is: ");
  dialogue.write(prepared.text);

  square.decrypt(prepared.text);
  dialogue.write("\n\nPlain text after decription is: ");
  dialogue.write(playfair::drop_fillers(std::move(prepared)));
  return dialogue.finish();
}
