// caesar: encrypts and decrypts the first line of input.txt with a Caesar
// shift whose key follows it, writing the whole dialogue to output.txt.
#include <string>

#include "caesar.hpp"
#include "frame.hpp"

int main() {
  Dialogue dialogue("caesar");
  dialogue.line("Enter plain text");
  std::string text = dialogue.read_text();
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
