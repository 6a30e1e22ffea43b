// The Playfair encryptor that shows its working: a key square in which i
// and j share one cell, the digraphs of the text, and their encryption.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeySquare {
  std::array<std::array<char, 5>, 5> cells{};
  // The position table: row and column of each letter's cell, so that a
  // lookup is a table read. The one of i and j that has no cell of its own
  // is given the other's.
  std::array<std::uint8_t, 26> row{};
  std::array<std::uint8_t, 26> column{};
  char left_out = 'j';  // the one of i and j without a cell of its own
};

// The lower-case letter that a byte stands for, or 0 when it is no letter.
constexpr char letter_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? static_cast<char>(c) : '\0';
}

// The distinct letters of the key in the order of their first appearance,
// then the rest of the alphabet. Of i and j, the one met first takes the
// cell and the other never stands in the square. Bytes that are not letters
// are passed over; upper-case letters count as their lower-case ones.
inline KeySquare build_square(std::string_view key) {
  KeySquare square;
  std::array<bool, 26> used{};
  int filled = 0;
  const auto place = [&](char letter) {
    const auto index = static_cast<std::size_t>(letter - 'a');
    if (letter == '\0' || used[index]) return;
    const int row = filled / 5, column = filled % 5;
    square.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = letter;
    square.row[index] = static_cast<std::uint8_t>(row);
    square.column[index] = static_cast<std::uint8_t>(column);
    used[index] = true;
    ++filled;
    if (letter == 'i' || letter == 'j') {
      square.left_out = letter == 'i' ? 'j' : 'i';
      const auto other = static_cast<std::size_t>(square.left_out - 'a');
      used[other] = true;
      square.row[other] = static_cast<std::uint8_t>(row);
      square.column[other] = static_cast<std::uint8_t>(column);
    }
  };
  for (const char c : key) place(letter_of(static_cast<unsigned char>(c)));
  for (char letter = 'a'; letter <= 'z'; ++letter) place(letter);
  return square;
}

// Enciphers one digraph: same row, each letter takes its right-hand
// neighbour; same column, the letter below; otherwise each keeps its row and
// takes the other's column. Both letters must be lower-case letters.
inline std::string search(char first, char second, const KeySquare &square) {
  const auto f = static_cast<std::size_t>(first - 'a');
  const auto s = static_cast<std::size_t>(second - 'a');
  const std::size_t r1 = square.row[f], c1 = square.column[f];
  const std::size_t r2 = square.row[s], c2 = square.column[s];
  if (r1 == r2) return {square.cells[r1][(c1 + 1) % 5], square.cells[r2][(c2 + 1) % 5]};
  if (c1 == c2) return {square.cells[(r1 + 1) % 5][c1], square.cells[(r2 + 1) % 5][c2]};
  return {square.cells[r1][c2], square.cells[r2][c1]};
}

// The text's letters as pairs: a doubled letter or a last single letter
// takes the filler x, or z after an x, and its second copy opens the next
// pair. Upper case counts as lower case, other bytes are left out, and the
// one of i and j that has no cell is read as the other.
inline std::vector<std::array<char, 2>> digraphs(std::string_view text, const KeySquare &square) {
  std::string letters;
  letters.reserve(text.size());
  const char kept = square.left_out == 'i' ? 'j' : 'i';
  for (const char c : text) {
    const char letter = letter_of(static_cast<unsigned char>(c));
    if (letter != '\0') letters.push_back(letter == square.left_out ? kept : letter);
  }
  std::vector<std::array<char, 2>> pairs;
  pairs.reserve(letters.size());
  for (std::size_t i = 0; i < letters.size();) {
    const char current = letters[i];
    if (i + 1 == letters.size() || letters[i + 1] == current) {
      pairs.push_back({current, current == 'x' ? 'z' : 'x'});
      i += 1;
    } else {
      pairs.push_back({current, letters[i + 1]});
      i += 2;
    }
  }
  return pairs;
}

// Builds the key square, splits the text into digraphs and enciphers them.
// The working that the program prints, the square lines and the digraph
// list, is appended to shown; the cipher text is returned.
inline std::string PlayFairEnc(std::string_view key, std::string_view text, std::string &shown) {
  const KeySquare square = build_square(key);
  for (const auto &row : square.cells) {
    shown.append(row.data(), row.size());
    shown += '\n';
  }
  const std::vector<std::array<char, 2>> list = digraphs(text, square);
  std::string cipher;
  cipher.reserve(2 * list.size());
  shown.reserve(shown.size() + 4 * list.size());
  for (const auto &[first, second] : list) {
    shown += {first, '-', second, ' '};
    cipher += search(first, second, square);
  }
  return cipher;
}
