// railfence: encrypts the first line of input.txt over the number of rails
// that follows it, prints the cipher in upper case, and reads it back.
#include <string>

#include "frame.hpp"
#include "program.hpp"
#include "railfence.hpp"

namespace {

const About about{"railfence", "Encrypt and decrypt a text with the rail fence (zig-zag) cipher.",
                  "Reads input.txt in the working folder: the plain text on its first line,\n"
                  "then the key, the number of rails (1 or more).\n"
                  "Writes the whole dialogue to output.txt there, replacing it.\n",
                  "  printf 'we are discovered flee at once\\n3\\n' > input.txt\n"
                  "  railfence && cat output.txt\n",
                  "  (echo we are discovered flee at once& echo 3) > input.txt\n"
                  "  railfence && type output.txt\n"};

}  // namespace

int main(int argc, char **argv) {
  if (const auto status = command_line(argc, argv, about)) return *status;
  Dialogue dialogue("railfence");
  dialogue.line("Enter plain text");
  Text text = dialogue.read_text();
  dialogue.line("Enter key");
  const std::int32_t rails = dialogue.read_int_key();
  dialogue.echo(text, std::to_string(rails));
  if (rails < 1) {
    dialogue.fail("the number of rails must be at least 1, not " + std::to_string(rails));
    return dialogue.finish();
  }

  // The decryption reuses the plain text's storage rather than take a third buffer.
  const Text cipher = railfence::encrypt(text, rails);
  dialogue.write("\nCipher text is: ");
  dialogue.write_upper(cipher);
  dialogue.write("\n");

  railfence::decrypt(cipher, rails, text);
  dialogue.write("\n\nPlain text after decription is: ");
  dialogue.write(text);
  return dialogue.finish();
}
