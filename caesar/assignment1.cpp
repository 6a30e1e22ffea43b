// caesar: encrypts and decrypts the first line of input.txt with a Caesar
// shift whose key follows it, writing the whole dialogue to output.txt.
#include <string>

#include "caesar.hpp"
#include "frame.hpp"
#include "program.hpp"

namespace {

const About about{"caesar", "Encrypt and decrypt a text with the Caesar shift.",
                  "Reads input.txt in the working folder: the plain text on its first line,\n"
                  "then the key, a whole number of places to shift each letter.\n"
                  "Writes the whole dialogue to output.txt there, replacing it.\n",
                  "  printf 'meet me at the old oak tree\\n3\\n' > input.txt\n"
                  "  caesar && cat output.txt\n",
                  "  (echo meet me at the old oak tree& echo 3) > input.txt\n"
                  "  caesar && type output.txt\n"};

}  // namespace

int main(int argc, char **argv) {
  if (const auto status = command_line(argc, argv, about)) return *status;
  Dialogue dialogue("caesar");
  dialogue.line("Enter plain text");
  Text text = dialogue.read_text();
  dialogue.line("Enter key");
  const std::int32_t key = dialogue.read_int_key();
  dialogue.echo(text, std::to_string(key));

  caesar::encrypt(text, key);
  dialogue.write("\nCipher text is: ");
  dialogue.write(text);

  caesar::decrypt(text, key);
  dialogue.write("\n\nPlain text after decription is: ");
  dialogue.write(text);
  return dialogue.finish();
}
