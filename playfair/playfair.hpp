// The Playfair cipher with decryption: a 5 by 5 square without j, letter
// pairs with the filler x, and a mask that tells the fillers apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace playfair {

// The lower-case letter that a byte stands for, or 0 when it is no letter.
constexpr char letter_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? static_cast<char>(c) : '\0';
}

class Square {
 public:
  // The distinct letters of the key in the order of their first appearance,
  // then the rest of the alphabet; j is left out of both, and any byte that is
  // not a letter is passed over, so every key gives 25 distinct letters.
  explicit Square(std::string_view key);

  char at(int row, int column) const { return cells_[static_cast<std::size_t>(row * 5 + column)]; }
  // The five square lines: each letter followed by a blank, then a line end.
  std::string lines() const;

  // Both letters of a pair enciphered (or deciphered) at once: a table read.
  void encrypt_pair(char &first, char &second) const { apply(encrypt_, first, second); }
  void decrypt_pair(char &first, char &second) const { apply(decrypt_, first, second); }

 private:
  using PairTable = std::array<std::array<char, 2>, 25 * 25>;
  PairTable table(int step) const;
  void apply(const PairTable &pairs, char &first, char &second) const;

  std::array<char, 25> cells_{};
  std::array<std::uint8_t, 26> cell_of_{};  // by letter; j shares i's cell
  PairTable encrypt_;
  PairTable decrypt_;
};

// The text made ready for pairing: its letters in lower case with j read as
// i, then pairs in which a doubled letter or a last single letter takes the
// filler x. filler[k] tells whether prepared[k] is such a filler.
struct Prepared {
  std::string text;
  std::vector<bool> filler;
};

Prepared prepare(std::string text);

void encrypt(std::string &prepared, const Square &square);
void decrypt(std::string &prepared, const Square &square);

// The deciphered text without its fillers.
std::string drop_fillers(Prepared prepared);

}  // namespace playfair
