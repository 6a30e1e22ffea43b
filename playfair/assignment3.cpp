// playfair: encrypts the first line of input.txt with a Playfair square
// built from the key word that follows it, and decrypts it again, writing
// the square and the whole dialogue to output.txt.
#include <string>

#include "frame.hpp"
#include "playfair.hpp"

int main() {
  Dialogue dialogue("playfair");
  dialogue.line("Enter plain text");
  std::string text = dialogue.read_text();
  dialogue.line("Enter key");
  const std::string key = dialogue.read_word_key();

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
