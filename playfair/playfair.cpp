#include "playfair.hpp"

namespace playfair {

Square::Square(std::string_view key) {
  std::array<bool, 26> used{};
  used['j' - 'a'] = true;
  std::size_t filled = 0;
  const auto place = [&](char letter) {
    if (letter == '\0' || used[static_cast<std::size_t>(letter - 'a')]) return;
    used[static_cast<std::size_t>(letter - 'a')] = true;
    cell_of_[static_cast<std::size_t>(letter - 'a')] = static_cast<std::uint8_t>(filled);
    cells_[filled++] = letter;
  };
  for (const char c : key) place(letter_of(static_cast<unsigned char>(c)));
  for (char letter = 'a'; letter <= 'z'; ++letter) place(letter);
  cell_of_['j' - 'a'] = cell_of_['i' - 'a'];
  encrypt_ = table(1);
  decrypt_ = table(4);
}

std::string Square::lines() const {
  std::string out;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      out += at(row, column);
      out += ' ';
    }
    out += '\n';
  }
  return out;
}

// The three Playfair rules for every pair of cells, moving step places along
// a row or down a column: 1 to encipher, 4 (one back) to decipher.
Square::PairTable Square::table(int step) const {
  PairTable pairs{};
  for (int a = 0; a < 25; ++a) {
    for (int b = 0; b < 25; ++b) {
      const int r1 = a / 5, c1 = a % 5, r2 = b / 5, c2 = b % 5;
      auto &pair = pairs[static_cast<std::size_t>(a * 25 + b)];
      if (r1 == r2)
        pair = {at(r1, (c1 + step) % 5), at(r2, (c2 + step) % 5)};
      else if (c1 == c2)
        pair = {at((r1 + step) % 5, c1), at((r2 + step) % 5, c2)};
      else
        pair = {at(r1, c2), at(r2, c1)};
    }
  }
  return pairs;
}

void Square::apply(const PairTable &pairs, char &first, char &second) const {
  const auto cell = [&](char letter) { return cell_of_[static_cast<std::size_t>(letter - 'a')]; };
  const auto &pair = pairs[static_cast<std::size_t>(cell(first) * 25 + cell(second))];
  first = pair[0];
  second = pair[1];
}

Prepared prepare(std::string text) {
  // Letters first, in place: lower case, j as i, everything else left out.
  std::size_t n = 0;
  for (const char c : text) {
    const char letter = letter_of(static_cast<unsigned char>(c));
    if (letter != '\0') text[n++] = letter == 'j' ? 'i' : letter;
  }
  text.resize(n);

  Prepared prepared;
  prepared.text.reserve(2 * n);  // at most; the pages past the end stay untouched
  prepared.filler.reserve(2 * n);
  const auto add = [&](char letter, bool filler) {
    prepared.text.push_back(letter);
    prepared.filler.push_back(filler);
  };
  for (std::size_t i = 0; i < n;) {
    add(text[i], false);
    if (i + 1 < n && text[i + 1] != text[i]) {
      add(text[i + 1], false);
      i += 2;
    } else {
      add('x', true);  // a doubled letter's second copy opens the next pair
      i += 1;
    }
  }
  return prepared;
}

void encrypt(std::string &prepared, const Square &square) {
  for (std::size_t i = 0; i + 1 < prepared.size(); i += 2) square.encrypt_pair(prepared[i], prepared[i + 1]);
}

void decrypt(std::string &prepared, const Square &square) {
  for (std::size_t i = 0; i + 1 < prepared.size(); i += 2) square.decrypt_pair(prepared[i], prepared[i + 1]);
}

std::string drop_fillers(Prepared prepared) {
  std::string &text = prepared.text;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!prepared.filler[i]) text[kept++] = text[i];
  text.resize(kept);
  return std::move(text);
}

}  // namespace playfair
