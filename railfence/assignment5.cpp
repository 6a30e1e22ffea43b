// railfence: encrypts the first line of input.txt over the number of rails
// that follows it, prints the cipher in upper case, and reads it back.
#include <string>

#include "frame.hpp"
#include "railfence.hpp"

int main() {
  Dialogue dialogue("railfence");
  dialogue.line("Enter plain text");
  std::string text = dialogue.read_text();
  dialogue.line("Enter key");
  const std::int32_t rails = dialogue.read_int_key();
  dialogue.echo(text, std::to_string(rails));
  if (rails < 1) {
    dialogue.fail("the number of rails must be at least 1");
    return dialogue.finish();
  }

  // The decryption reuses the plain text's storage rather than take a third buffer.
  const std::string cipher = railfence::encrypt(text, rails);
  dialogue.write("\nCipher text is: ");
  dialogue.write_upper(cipher);
  dialogue.write("\n");

  railfence::decrypt(cipher, rails, text);
  dialogue.write("\n\nPlain text after decription is: ");
  dialogue.write(text);
  return dialogue.finish();
}
