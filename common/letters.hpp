// Reading the letters out of a text for the Playfair programs, and pairing
// them up: upper case counts as lower case, every byte that is not a letter
// is left out, and a filler goes between two equal letters of a pair.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "text.hpp"

// The filler mask of letter pairs: one bit a pair.
// Held as a text is: the mask of a long text in huge pages.
using FillerMask = std::vector<std::uint64_t, BufferAllocator<std::uint64_t>>;

// The lower-case letter that a byte stands for, or 0 when it is no letter.
constexpr char letter_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? static_cast<char>(c) : '\0';
}

// How the letters are read out and moved around the fillers: byte by byte
// and in runs; 16 or 32 bytes at a time with AVX2 or 16 with WebAssembly's
// vectors (byte compares, and byte shuffles from tables for packing and
// spreading); or 64 bytes at a time with AVX-512 (byte compares into masks,
// byte expand and compress), where the processor has it. Every build is
// open to tests.
enum class LetterBuild { portable, simd128, avx2, avx512 };
LetterBuild best_letter_build();
bool letter_build_runs(LetterBuild build);

// Keeps only the text's letters, in place and in lower case, with the letter
// `from` read as `to` (the one a square has no cell for).
void keep_letters(Text &text, char from, char to, LetterBuild build = best_letter_build());

// Letters in pairs, with a filler mask of one bit a pair, set when the pair's
// second letter (text[2p + 1]) is a filler; a first letter never is.
struct Pairs {
  Text text;
  FillerMask filler;

  [[nodiscard]] std::size_t size() const { return text.size() / 2; }
  [[nodiscard]] bool is_filler(std::size_t pair) const { return (filler[pair / 64] >> (pair % 64) & 1) != 0; }
};

// Marks in `filler` (see Pairs) where the pairs of the letters take a
// filler: where a pair would hold two equal letters, and after a last single
// letter. Returns how many fillers there are.
std::size_t mark_fillers(std::string_view letters, FillerMask &filler, LetterBuild build = best_letter_build());

// The filler that goes after each lower-case letter, from a to z.
using FillerTable = std::array<char, 26>;

// The letters at the start of `text` move up to make room for the fillers,
// keeping their order: place 2p + 1 is a filler's when bit p of `filler` is
// set, and the text's size is that of the letters with the fillers. Each
// filler is the one `after` gives for the letter before it; the letters are
// lower-case letters only.
void make_room_for_fillers(std::span<char> text, std::span<const std::uint64_t> filler, const FillerTable &after,
                           LetterBuild build = best_letter_build());

// The opposite: the bytes at the fillers' places are removed and the rest
// close up at the start of `text`; returns how many are left.
std::size_t remove_fillers(std::span<char> text, std::span<const std::uint64_t> filler,
                           LetterBuild build = best_letter_build());

// Pairs the letters: a pair takes the next letter unless it is the same one,
// or there is none; then filler_after(letter) stands in, and the letter's
// twin opens the next pair. Done in the letters' own buffer: first the
// fillers' places are found and marked, then the buffer grows by their
// number and the letters move up to their places, the fillers written as
// they go.
template <class FillerAfter>
Pairs pair_up(Text letters, FillerAfter filler_after) {
  const std::size_t n = letters.size();
  Pairs pairs;
  const std::size_t fillers = mark_fillers(letters, pairs.filler);
  letters.resize_for_overwrite(n + fillers);
  FillerTable after{};
  for (std::size_t letter = 0; letter < after.size(); ++letter)
    after[letter] = filler_after(static_cast<char>('a' + letter));
  make_room_for_fillers(letters, pairs.filler, after);
  pairs.text = std::move(letters);
  return pairs;
}

// Lists the pairs of letters at pairs[0], pairs[2], ... four bytes each: the
// first letter, `between`, the second and `after` ("a-b " for "ab"), into
// `listed`, which has room for twice pairs.size() bytes.
void list_pairs(std::span<const char> pairs, char between, char after, char *listed,
                LetterBuild build = best_letter_build());

// A result for every pair of the given letters, looked up with a single table
// read: the index is the pair's two bytes as they lie in memory, less "aa".
// Two lower-case letters read that way lie between "aa" and "zz" whichever
// the byte order, so the table needs no more room than that.
class PairTable {
 public:
  // rule(first, second) gives the pair's result as two letters; letters are
  // lower-case letters only.
  template <class Rule>
  PairTable(std::string_view letters, Rule rule) : results_(0x7A7A - lowest_pair + 1) {
    for (const char first : letters)
      for (const char second : letters) {
        const std::array<char, 2> result = rule(first, second);
        results_[index(first, second)] = read_pair(result.data());
      }
  }

  // Replaces every pair of letters in place by its result.
  void apply(std::span<char> pairs) const {
    // Plain pointers: a store through a container would make the compiler
    // reload the containers' data pointers for every pair.
    const std::uint16_t *const results = results_.data();
    char *const bytes = pairs.data();
    const std::size_t size = pairs.size() & ~std::size_t{1};
    for (std::size_t i = 0; i < size; i += 2) {
      const std::uint16_t result = results[read_pair(bytes + i) - lowest_pair];
      std::memcpy(bytes + i, &result, 2);
    }
  }

 private:
  static constexpr std::uint16_t lowest_pair = 0x6161;  // "aa"

  static std::uint16_t read_pair(const char *pair) {
    std::uint16_t value = 0;
    std::memcpy(&value, pair, 2);
    return value;
  }
  static std::size_t index(char first, char second) {
    const std::array<char, 2> pair = {first, second};
    return read_pair(pair.data()) - lowest_pair;
  }

  std::vector<std::uint16_t> results_;
};

// Where the letters stand in a 5 by 5 square: the letters row by row, and the
// cell of each letter (a letter that shares a cell has the other's).
struct SquareCells {
  std::array<char, 25> cells{};
  std::array<std::uint8_t, 26> cell_of{};
};

// The Playfair rules worked out from the rows and columns of the pairs'
// letters, 16 pairs at a time with AVX2 or 32 with AVX-512 VBMI: the pairs
// of whole 32- or 64-byte blocks are replaced in place, and the number of
// bytes done is returned (0 in the portable build). `step` places along a row or down a
// column: 1 to encipher, 4 to decipher.
std::size_t apply_square_rules(std::span<char> pairs, const SquareCells &square, int step, LetterBuild build);

// The Playfair rules of a square as a PairTable made from rule(first,
// second), which has the last word: where the processor allows, the pairs are
// worked out on vectors from the square instead, and the table does the rest.
class SquareRules {
 public:
  template <class Rule>
  SquareRules(const SquareCells &square, int step, Rule rule)
      : square_(square), step_(step), table_(std::string_view(square.cells.data(), square.cells.size()), rule) {}

  void apply(std::span<char> pairs, LetterBuild build = best_letter_build()) const {
    table_.apply(pairs.subspan(apply_square_rules(pairs, square_, step_, build)));
  }

 private:
  SquareCells square_;
  int step_;
  PairTable table_;
};
