// The Playfair encryptor that shows its working: a key square in which i
// and j share one cell, the digraphs of the text, and their encryption.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "letters.hpp"

struct KeySquare {
  std::array<std::array<char, 5>, 5> cells{};
  // The position table: row and column of each letter's cell, so that a
  // lookup is a table read. The one of i and j that has no cell of its own
  // is given the other's.
  std::array<std::uint8_t, 26> row{};
  std::array<std::uint8_t, 26> column{};
  char left_out = 'j';  // the one of i and j without a cell of its own
};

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

// A digraph is a letter and the next one, unless that is the same letter or
// there is none: then the letter takes the filler x (z after an x), and the
// next digraph starts one letter on rather than two.
inline bool takes_next(std::string_view letters, std::size_t i) {
  return i + 1 < letters.size() && letters[i + 1] != letters[i];
}

// Builds the key square, splits the text into digraphs and enciphers them.
// The working that the program prints, the square lines and the digraph
// list, is appended to shown; the cipher text is returned.
inline std::string PlayFairEnc(std::string_view key, std::string text, std::string &shown) {
  const KeySquare square = build_square(key);
  for (const auto &row : square.cells) {
    shown.append(row.data(), row.size());
    shown += '\n';
  }

  // The digraph list is complete before any digraph is enciphered. It is
  // kept in its printed form, "a-b " for each digraph, made at its size.
  // Plain pointers: a store through a string would make the compiler reload
  // its data pointer for every byte.
  keep_letters(text, square.left_out, square.left_out == 'i' ? 'j' : 'i');
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += takes_next(text, i) ? 2 : 1) ++count;
  const std::size_t start = shown.size();
  shown.resize(start + 4 * count);
  char *const list = shown.data() + start;
  const char *const letters = text.data();
  for (std::size_t i = 0, k = 0; k < count; ++k) {
    const char first = letters[i];
    const bool pair = takes_next(text, i);
    list[4 * k] = first;
    list[4 * k + 1] = '-';
    list[4 * k + 2] = pair ? letters[i + 1] : (first == 'x' ? 'z' : 'x');
    list[4 * k + 3] = ' ';
    i += pair ? 2 : 1;
  }

  std::string cipher(2 * count, '\0');
  char *const out = cipher.data();
  for (std::size_t k = 0; k < count; ++k) {
    const std::string enciphered = search(list[4 * k], list[4 * k + 2], square);
    out[2 * k] = enciphered[0];
    out[2 * k + 1] = enciphered[1];
  }
  return cipher;
}
