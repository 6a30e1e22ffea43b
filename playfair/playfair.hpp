// The Playfair cipher with decryption: a 5 by 5 square without j, letter
// pairs with the filler x, and a mask that tells the fillers apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  void encrypt(std::string &pairs) const { apply(encrypt_, pairs); }
  void decrypt(std::string &pairs) const { apply(decrypt_, pairs); }

 private:
  // The result for every pair of letters, indexed by the two bytes of the
  // pair as they lie in memory (less "aa"), so that a pair costs a single
  // table read.
  using PairTable = std::vector<std::uint16_t>;
  [[nodiscard]] PairTable table(int step) const;
  static void apply(const PairTable &table, std::string &pairs);

  std::array<char, 25> cells_{};
  PairTable encrypt_;
  PairTable decrypt_;
};

// The text made ready for pairing: its letters in lower case with j read as
// i, then pairs in which a doubled letter or a last single letter takes the
// filler x. The filler mask has one bit a pair, set when the pair's second
// letter (text[2p + 1]) is such a filler; a first letter never is.
struct Prepared {
  std::string text;
  std::vector<std::uint64_t> filler;

  [[nodiscard]] bool is_filler(std::size_t pair) const { return (filler[pair / 64] >> (pair % 64) & 1) != 0; }
  void mark_filler(std::size_t pair) { filler[pair / 64] |= std::uint64_t{1} << (pair % 64); }
};

Prepared prepare(std::string text);

// The deciphered text without its fillers.
std::string drop_fillers(Prepared prepared);

}  // namespace playfair
