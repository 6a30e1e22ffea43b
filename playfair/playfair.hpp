// The Playfair cipher with decryption: a 5 by 5 square without j, letter
// pairs with the filler x, and a mask that tells the fillers apart.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "letters.hpp"

namespace playfair {

class Square {
 public:
  // The distinct letters of the key in the order of their first appearance,
  // then the rest of the alphabet; j is left out of both, and any byte that is
  // not a letter is passed over, so every key gives 25 distinct letters.
  explicit Square(std::string_view key);

  [[nodiscard]] char at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row) * 5 + static_cast<std::size_t>(column)];
  }
  // The five square lines: each letter followed by a blank, then a line end.
  [[nodiscard]] std::string lines() const;

  // Enciphers (or deciphers) the pairs of lower-case letters that start at
  // pair[0], pair[2], ... in place.
  void encrypt(std::span<char> pairs) const { encrypt_.apply(pairs); }
  void decrypt(std::span<char> pairs) const { decrypt_.apply(pairs); }

 private:
  // The three Playfair rules, moving step places along a row or down a
  // column: 1 to encipher, 4 (one back) to decipher.
  [[nodiscard]] SquareRules table(int step) const;

  std::array<char, 25> cells_{};
  SquareRules encrypt_;
  SquareRules decrypt_;
};

// The text made ready for pairing: its letters in lower case with j read as
// i, then pairs in which a doubled letter or a last single letter takes the
// filler x, and the mask that tells the fillers apart.
using Prepared = Pairs;

Prepared prepare(Text text);

// The deciphered text without its fillers.
Text drop_fillers(Prepared prepared);

}  // namespace playfair
