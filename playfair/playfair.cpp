#include "playfair.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace playfair {

namespace {

// Bit j is set when letters[j] equals letters[j + 1], for j below count (at
// most 64). With SSE2, every x86-64 processor has, 16 places at a time.
inline std::uint64_t same_as_next(const char *letters, std::size_t count) {
  std::uint64_t same = 0;
  std::size_t j = 0;
#ifdef __SSE2__
  for (; j + 16 <= count; j += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(letters + j));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(letters + j + 1));
    const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next)));
    same |= std::uint64_t{bits} << j;
  }
#endif
  for (; j < count; ++j) same |= std::uint64_t{letters[j] == letters[j + 1]} << j;
  return same;
}

// One bit a letter: set at k when a filler goes after letters[k], that is
// where a pair starts at k and letters[k + 1] is the same letter. Pairs start
// at even places up to the first such k, at odd ones after it, and so on, so
// only neighbours that are the same letter need a closer look: they are found
// 64 places at a time as a bit mask, which costs little when they are rare.
std::vector<std::uint64_t> filler_marks(const char *letters, std::size_t n) {
  std::vector<std::uint64_t> marks((n + 63) / 64);
  std::uint64_t starts = 0x5555555555555555;  // bit j stands for place 64w + j
  for (std::size_t w = 0; 64 * w + 1 < n; ++w) {
    const std::size_t base = 64 * w;
    std::uint64_t same = same_as_next(letters + base, std::min<std::size_t>(64, n - 1 - base));
    for (std::uint64_t hits = same & starts; hits != 0; hits = same & starts) {
      const std::uint64_t first = hits & -hits;
      marks[w] |= first;
      starts = ~starts;                // the next pair starts right after the filler
      same &= ~(first | (first - 1));  // look only past this place
    }
  }
  return marks;
}

// Two lower-case letters read as one 16-bit number lie between "aa" and "zz"
// read the same way, whichever the byte order: the pair tables need no more.
constexpr std::uint16_t lowest_pair = 0x6161;                      // "aa"
constexpr std::size_t pair_table_size = 0x7A7A - lowest_pair + 1;  // up to "zz"

std::uint16_t pair_index(char first, char second) {
  const std::array<char, 2> pair = {first, second};
  std::uint16_t index = 0;
  std::memcpy(&index, pair.data(), 2);
  return index;
}

}  // namespace

Square::Square(std::string_view key) {
  std::array<bool, 26> used{};
  used['j' - 'a'] = true;
  std::size_t filled = 0;
  const auto place = [&](char letter) {
    if (letter == '\0' || used[static_cast<std::size_t>(letter - 'a')]) return;
    used[static_cast<std::size_t>(letter - 'a')] = true;
    cells_[filled++] = letter;
  };
  for (const char c : key) place(letter_of(static_cast<unsigned char>(c)));
  for (char letter = 'a'; letter <= 'z'; ++letter) place(letter);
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
  PairTable pairs(pair_table_size);
  for (int a = 0; a < 25; ++a) {
    for (int b = 0; b < 25; ++b) {
      const int r1 = a / 5, c1 = a % 5, r2 = b / 5, c2 = b % 5;
      std::uint16_t result = 0;
      if (r1 == r2)
        result = pair_index(at(r1, (c1 + step) % 5), at(r2, (c2 + step) % 5));
      else if (c1 == c2)
        result = pair_index(at((r1 + step) % 5, c1), at((r2 + step) % 5, c2));
      else
        result = pair_index(at(r1, c2), at(r2, c1));
      pairs[pair_index(cells_[static_cast<std::size_t>(a)], cells_[static_cast<std::size_t>(b)]) - lowest_pair] =
          result;
    }
  }
  return pairs;
}

void Square::apply(const PairTable &table, std::string &pairs) {
  // Plain pointers: a store through the string would make the compiler
  // reload both containers' data pointers for every pair.
  const std::uint16_t *const results = table.data();
  char *const bytes = pairs.data();
  const std::size_t size = pairs.size() & ~std::size_t{1};
  for (std::size_t i = 0; i < size; i += 2) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, bytes + i, 2);
    pair = results[pair - lowest_pair];
    std::memcpy(bytes + i, &pair, 2);
  }
}

Prepared prepare(std::string text) {
  // Letters first, in place: lower case, j as i, everything else left out.
  keep_letters(text, 'j', 'i');
  const char *const letters = text.data();
  const std::size_t n = text.size();

  // A pair takes the next letter unless it is the same one, or there is none:
  // then the filler x stands in, and the letter opens the next pair.
  const std::vector<std::uint64_t> marks = filler_marks(letters, n);
  std::size_t fillers = 0;
  for (const std::uint64_t word : marks) fillers += static_cast<std::size_t>(std::popcount(word));
  const std::size_t length = n + fillers + (n + fillers) % 2;  // a last single letter takes one more

  // The letters are copied 64 at a time; after each filler, the rest of the
  // 64 is copied again one place further along.
  Prepared prepared{std::string(length, 'x'), std::vector<std::uint64_t>((length / 2 + 63) / 64)};
  char *const out = prepared.text.data();
  std::size_t shift = 0;  // fillers written so far
  for (std::size_t w = 0; w < marks.size(); ++w) {
    const std::size_t base = 64 * w;
    const std::size_t end = std::min(n, base + 64);
    std::memcpy(out + base + shift, letters + base, end - base);
    for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
      const std::size_t k = base + static_cast<std::size_t>(std::countr_zero(bits));
      ++shift;
      std::memcpy(out + k + 1 + shift, letters + k + 1, end - (k + 1));
      out[k + shift] = 'x';
      prepared.mark_filler((k + shift) / 2);
    }
  }
  if (length > n + fillers) prepared.mark_filler(length / 2 - 1);
  return prepared;
}

std::string drop_fillers(Prepared prepared) {
  // Fillers are few in most texts: move the runs of letters between them.
  std::string &text = prepared.text;
  char *const bytes = text.data();
  std::size_t kept = 0;
  std::size_t from = 0;
  for (std::size_t w = 0; w < prepared.filler.size(); ++w) {
    for (std::uint64_t bits = prepared.filler[w]; bits != 0; bits &= bits - 1) {
      const std::size_t at = 2 * (64 * w + static_cast<std::size_t>(std::countr_zero(bits))) + 1;
      std::memmove(bytes + kept, bytes + from, at - from);
      kept += at - from;
      from = at + 1;
    }
  }
  std::memmove(bytes + kept, bytes + from, text.size() - from);
  text.resize(kept + text.size() - from);
  return std::move(text);
}

}  // namespace playfair
