// The Playfair encryptor that shows its working: a key square in which i
// and j share one cell, the digraphs of the text, and their encryption.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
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

// The square as the vector rules read it: its letters row by row, and the
// cell of each letter (the one left out has the other's).
inline SquareCells cells_of(const KeySquare &square) {
  SquareCells layout;
  for (std::size_t cell = 0; cell < 25; ++cell) layout.cells[cell] = square.cells[cell / 5][cell % 5];
  for (std::size_t letter = 0; letter < 26; ++letter)
    layout.cell_of[letter] = static_cast<std::uint8_t>(5 * square.row[letter] + square.column[letter]);
  return layout;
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

// Builds the key square, splits the text into digraphs and enciphers them,
// and returns the cipher text. The working that the program prints, the
// square lines and then the digraph list, is handed to show(text) piece by
// piece as it is made, so that a long list is never held whole.
template <class Show>
Text PlayFairEnc(std::string_view key, Text text, Show show) {
  const KeySquare square = build_square(key);
  std::string lines;
  for (const auto &row : square.cells) {
    lines.append(row.data(), row.size());
    lines += '\n';
  }
  show(std::string_view(lines));

  // The digraphs, all of them before any is listed or enciphered: a letter
  // and the next one, unless that is the same letter or there is none; then
  // the filler x (z after an x) stands in, and the next digraph starts with
  // the twin. Upper case counts as lower case, other bytes are left out, and
  // the one of i and j without a cell is read as the other.
  keep_letters(text, square.left_out, square.left_out == 'i' ? 'j' : 'i');
  Pairs digraphs = pair_up(std::move(text), [](char letter) { return letter == 'x' ? 'z' : 'x'; });

  // Listed as "a-b " for each digraph, a block at a time. A block is as
  // large as the output's buffer, so it goes to the system without a copy.
  // No larger than the list needs, and not zeroed: a short text then costs
  // no page faults for a block it does not fill.
  const std::size_t per_block = std::min<std::size_t>(std::size_t{1} << 16, digraphs.size());
  // NOLINTNEXTLINE(modernize-make-unique): make_unique would zero it
  const std::unique_ptr<char[]> block(new char[4 * per_block]);
  for (std::size_t first = 0; first < digraphs.size(); first += per_block) {
    const std::size_t count = std::min(per_block, digraphs.size() - first);
    list_pairs(std::span(digraphs.text.data() + 2 * first, 2 * count), '-', ' ', block.get());
    show(std::string_view(block.get(), 4 * count));
  }

  // Enciphered in place, each digraph by search; what search gives for each
  // pair of square letters is worked out once, so that a digraph costs a
  // single table read (or less, on vectors).
  const SquareRules enciphered(cells_of(square), 1, [&](char first, char second) {
    const std::string pair = search(first, second, square);
    return std::array<char, 2>{pair[0], pair[1]};
  });
  enciphered.apply(digraphs.text);
  return std::move(digraphs.text);
}
