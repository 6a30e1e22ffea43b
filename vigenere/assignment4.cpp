// vigenere: encrypts and decrypts the first line of input.txt with the word
// key that follows it, writing the whole dialogue to output.txt.
#include <string>

#include "frame.hpp"
#include "program.hpp"
#include "vigenere.hpp"

namespace {

// The same example is given twice because the shells differ: printf and cat for a POSIX shell,
// echo and type for the Windows command prompt.
const About about{"vigenere", "Encrypt and decrypt a text with the Vigenere cipher.",
                  "Reads input.txt in the working folder: the plain text on its first line,\n"
                  "then the key, one word of letters.\n"
                  "Writes the whole dialogue to output.txt there, replacing it.\n",
                  "  printf 'attack at dawn\\nlemon\\n' > input.txt\n"
                  "  vigenere && cat output.txt\n",
                  "  (echo attack at dawn& echo lemon) > input.txt\n"
                  "  vigenere && type output.txt\n"};

}  // namespace

int main(int argc, char **argv) {
  // A value here means the command line has settled the run, and it becomes the exit status;
  // without one the dialogue goes ahead.
  if (const auto status = command_line(argc, argv, about)) return *status;
  Dialogue dialogue("vigenere");
  dialogue.line("Enter plain text");
  Text text = dialogue.read_text();
  dialogue.line("Enter key");
  const Text key = dialogue.read_word_key();
  dialogue.echo(text, key);
  // Must come before the ciphers, which expect a checked key. An empty key passes only with an
  // empty text, where there is nothing to shift.
  if (std::string problem = vigenere::key_problem(key, text); !problem.empty()) {
    dialogue.fail(std::move(problem));
    return dialogue.finish();
  }

  // Works in place, so the plain text is gone until decrypted: "attack" under "lemon" becomes
  // "lxfopv", the sixth letter using l again.
  vigenere::encrypt(text, key);
  dialogue.write("\nCipher text is: ");
  dialogue.write(text);

  // Undoes the shifts on the same buffer, so the cipher text has to be written before this.
  vigenere::decrypt(text, key);
  dialogue.write("\n\nPlain text after decreption is : ");
  dialogue.write(text);
  return dialogue.finish();
}
