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

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The lower-case letter that a byte stands for, or 0 when it is no letter.
constexpr char letter_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? static_cast<char>(c) : '\0';
}

// Keeps only the text's letters, in place and in lower case, with the letter
// `from` read as `to` (the one a square has no cell for).
//
// Taken 64 bytes at a time: each chunk is first mapped without branches, so
// the compiler runs it on vectors. A chunk of letters only, the usual case,
// is then written back whole, and only where it has moved or changed; only
// a chunk with other bytes in it is compacted byte by byte.
inline void keep_letters(Text &text, char from, char to) {
  char *const bytes = text.data();
  const std::size_t size = text.size();
  std::size_t n = 0;
  for (std::size_t at = 0; at < size; at += 64) {
    const std::size_t length = std::min<std::size_t>(64, size - at);
    const char *const chunk = bytes + at;
    std::array<char, 64> mapped;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before it is read
    unsigned char others = 0;
    unsigned char changed = 0;
    for (std::size_t k = 0; k < length; ++k) {
      const auto lower = static_cast<unsigned char>(chunk[k] | 0x20);
      const bool letter = static_cast<unsigned char>(lower - 'a') < 26;
      const char as_letter = lower == static_cast<unsigned char>(from) ? to : static_cast<char>(lower);
      mapped[k] = letter ? as_letter : '\0';
      others |= letter ? 0 : 1;
      changed |= mapped[k] != chunk[k] ? 1 : 0;
    }
    if (others == 0) {
      if (changed != 0 || n != at) std::memcpy(bytes + n, mapped.data(), length);
      n += length;
    } else {
      for (std::size_t k = 0; k < length; ++k) {
        bytes[n] = mapped[k];
        n += mapped[k] != '\0' ? 1 : 0;
      }
    }
  }
  text.resize_for_overwrite(n);
}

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

// Calls visit(w, marks) for each block of 64 letters that has a filler in
// it: bit j of marks is set when a filler goes after letters[64w + j], that
// is where a pair starts there and the next letter is the same one. Pairs
// start at even places up to the first such place, at odd ones after it, and
// so on, so only neighbours that are the same letter need a closer look:
// they are found 64 places at a time as a bit mask, which costs little when
// they are rare. The marks are made again for each walk rather than stored.
template <class Visit>
void for_each_filler_block(std::string_view letters, Visit visit) {
  const std::size_t n = letters.size();
  std::uint64_t starts = 0x5555555555555555;  // bit j stands for place 64w + j
  for (std::size_t w = 0; 64 * w + 1 < n; ++w) {
    const std::size_t base = 64 * w;
    std::uint64_t same = same_as_next(letters.data() + base, std::min<std::size_t>(64, n - 1 - base));
    std::uint64_t marks = 0;
    for (std::uint64_t hits = same & starts; hits != 0; hits = same & starts) {
      const std::uint64_t first = hits & -hits;
      marks |= first;
      starts = ~starts;                // the next pair starts right after the filler
      same &= ~(first | (first - 1));  // look only past this place
    }
    if (marks != 0) visit(w, marks);
  }
}

// Letters in pairs, with a filler mask of one bit a pair, set when the pair's
// second letter (text[2p + 1]) is a filler; a first letter never is.
struct Pairs {
  Text text;
  std::vector<std::uint64_t> filler;

  [[nodiscard]] std::size_t size() const { return text.size() / 2; }
  [[nodiscard]] bool is_filler(std::size_t pair) const { return (filler[pair / 64] >> (pair % 64) & 1) != 0; }
  void mark_filler(std::size_t pair) {
    if (pair / 64 >= filler.size()) filler.resize(pair / 64 + 1);
    filler[pair / 64] |= std::uint64_t{1} << (pair % 64);
  }
};

// How letters move around the fillers: in runs between them, or 64 bytes at
// a time with AVX-512's byte expand and compress (VBMI2) where the processor
// has them. Both builds are open to tests.
enum class FillerBuild { portable, vbmi2 };
FillerBuild best_filler_build();

// The letters at the start of `text` move up to make room for the fillers,
// keeping their order: place 2p + 1 is a filler's when bit p of `filler` is
// set, and the text's size is that of the letters with the fillers. The
// fillers' places are left for the caller to write.
void make_room_for_fillers(std::span<char> text, std::span<const std::uint64_t> filler,
                           FillerBuild build = best_filler_build());

// The opposite: the bytes at the fillers' places are removed and the rest
// close up at the start of `text`; returns how many are left.
std::size_t remove_fillers(std::span<char> text, std::span<const std::uint64_t> filler,
                           FillerBuild build = best_filler_build());

// Pairs the letters: a pair takes the next letter unless it is the same one,
// or there is none; then filler_after(letter) stands in, and the letter's
// twin opens the next pair. Done in the letters' own buffer: first the
// fillers' places are found and marked, then the buffer grows by their
// number and the letters move up to their places.
template <class FillerAfter>
Pairs pair_up(Text letters, FillerAfter filler_after) {
  const std::size_t n = letters.size();
  Pairs pairs;
  pairs.filler.reserve(n / 64 + 2);  // a bit for each pair there can be: the mask then grows in place
  std::size_t fillers = 0;
  for_each_filler_block(letters, [&](std::size_t w, std::uint64_t marks) {
    for (; marks != 0; marks &= marks - 1) {
      const std::size_t k = 64 * w + static_cast<std::size_t>(std::countr_zero(marks));
      pairs.mark_filler((k + 1 + fillers++) / 2);
    }
  });
  if ((n + fillers) % 2 == 1) pairs.mark_filler((n + fillers++) / 2);  // after a last single letter
  pairs.filler.resize((n + fillers + 127) / 128);

  letters.resize_for_overwrite(n + fillers);
  make_room_for_fillers(letters, pairs.filler);
  char *const text = letters.data();
  for (std::size_t w = 0; w < pairs.filler.size(); ++w)
    for (std::uint64_t bits = pairs.filler[w]; bits != 0; bits &= bits - 1) {
      const std::size_t at = 2 * (64 * w + static_cast<std::size_t>(std::countr_zero(bits))) + 1;
      text[at] = filler_after(text[at - 1]);
    }
  pairs.text = std::move(letters);
  return pairs;
}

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
