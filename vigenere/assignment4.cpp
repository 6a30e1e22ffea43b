// vigenere: encrypts and decrypts the first line of input.txt with the word
// key that follows it, writing the whole dialogue to output.txt.
#include <string>

#include "frame.hpp"
#include "vigenere.hpp"

int main() {
  Dialogue dialogue("vigenere");
  dialogue.line("Enter plain text");
  std::string text = dialogue.read_text();
  dialogue.line("Enter key");
  const std::string key = dialogue.read_word_key();
  dialogue.echo(text, key);
  if (std::string problem = vigenere::key_problem(key, text); !problem.empty()) {
    dialogue.fail(std::move(problem));
    return dialogue.finish();
  }

  vigenere::encrypt(text, key);
  dialogue.write("\nCipher text is: ");
  dialogue.write(text);

  vigenere::decrypt(text, key);
  dialogue.write("\n\nPlain text after decreption is : ");
  dialogue.write(text);
  return dialogue.finish();
}
