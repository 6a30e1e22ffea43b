// The kernel for processors with AVX2, 32 letters at a time. This file is
// built for such processors alone, and runs only where the processor has it.
//
// Deciphering: each letter's place in the square, its row and its column
// come from byte shuffles of small tables; the rule (same row, same column,
// or the other letter's column) is three compares and blends, with each
// letter's partner in its pair one shuffle away. Scoring: the quadgram
// table is looked up eight at a time with a gather, each index worked out
// from four letters by two multiply-adds.
#include <immintrin.h>

#include "english.hpp"
#include "playfair_score.hpp"

namespace playfair_score::kernels {

namespace {

// A byte from a table of up to 32 for each byte below 32 in `index`: the
// first 16 of the table (`low`, in both halves) and the rest (`high`) are
// each looked up with a shuffle, which reads an index with its top bit set
// as zero.
struct Table {
  __m256i low, high;
};

template <class Bytes>
Table table_of(const Bytes &bytes) {
  alignas(16) std::uint8_t t[32] = {};
  for (std::size_t k = 0; k < bytes.size() && k < 32; ++k) t[k] = static_cast<std::uint8_t>(bytes[k]);
  return {_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(t))),
          _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(t + 16)))};
}

__m256i look_up(const Table &table, __m256i index) {
  const __m256i from_low = _mm256_shuffle_epi8(table.low, _mm256_adds_epu8(index, _mm256_set1_epi8(0x70)));
  const __m256i from_high = _mm256_shuffle_epi8(table.high, _mm256_sub_epi8(index, _mm256_set1_epi8(16)));
  return _mm256_or_si256(from_low, from_high);
}

// 32 letters (16 pairs) deciphered.
__m256i decipher(__m256i cipher, const Table &place_of, const Table &cells) {
  static const Table rows = table_of(place_rows), columns = table_of(place_columns);
  static const __m256i back = table_of(one_back).low;
  // Each byte's partner in its pair.
  const __m256i partner = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4, 7, 6,
                                           9, 8, 11, 10, 13, 12, 15, 14);
  const __m256i place = look_up(place_of, cipher);
  const __m256i row = look_up(rows, place), column = look_up(columns, place);
  const __m256i same_row = _mm256_cmpeq_epi8(row, _mm256_shuffle_epi8(row, partner));
  const __m256i same_column = _mm256_cmpeq_epi8(column, _mm256_shuffle_epi8(column, partner));
  // Same row: one column back. Same column: one row up. Else the partner's
  // column.
  const __m256i to_column =
      _mm256_blendv_epi8(_mm256_blendv_epi8(_mm256_shuffle_epi8(column, partner), column, same_column),
                         _mm256_shuffle_epi8(back, column), same_row);
  const __m256i to_row =
      _mm256_blendv_epi8(row, _mm256_shuffle_epi8(back, row), _mm256_andnot_si256(same_row, same_column));
  // Rows are below 5, so shifting 16-bit lanes by 2 moves nothing between bytes.
  const __m256i to = _mm256_add_epi8(_mm256_add_epi8(to_row, _mm256_slli_epi16(to_row, 2)), to_column);
  return look_up(cells, to);
}

// Whether any pair but the last ends in an x between two equal letters:
// 16 pairs at a time while 34 letters remain, the rest one by one.
bool has_fillers(const std::uint8_t *letter, std::size_t n) {
  const __m256i x = _mm256_set1_epi8(static_cast<char>(filler));
  std::size_t k = 0;
  for (; k + 34 <= n; k += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(letter + k));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(letter + k + 2));
    const auto seconds_x = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, x))) & 0xAAAAAAAAU;
    const auto firsts_equal =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, next))) & 0x55555555U;
    if ((seconds_x & firsts_equal << 1) != 0) return true;
  }
  for (; k + 2 < n; k += 2)
    if (letter[k + 1] == filler && letter[k + 2] == letter[k]) return true;
  return false;
}

// The quadgram costs of the n letters, as english::score sums them. The
// gather reads four bytes at each index; reading them from three before
// the table's entry, and keeping the top byte, keeps every read within the
// statistics (the letter shares come before the table).
std::uint64_t costs(const std::uint8_t *l, std::size_t n) {
  const unsigned char *const cost = english::quadgram_costs();
  const int *const base = reinterpret_cast<const int *>(cost - 3);
  // Two letters a, b as a * 26 + b, and two such as ab * 676 + cd.
  const __m256i by_26 = _mm256_set1_epi16(0x011A), by_676 = _mm256_set1_epi32(0x000102A4);
  // The first letter of each of the 8 quadgrams a gather reads.
  const __m256i starts = _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28);
  __m256i sum = _mm256_setzero_si256();
  const auto add = [&](std::size_t at, bool only_whole) {
    // At `at`, the quadgrams that begin at at, at + 4, ... at + 28.
    const __m256i letters = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(l + at));
    const __m256i index = _mm256_madd_epi16(_mm256_maddubs_epi16(letters, by_26), by_676);
    const __m256i read = only_whole
                             ? _mm256_i32gather_epi32(base, index, 1)
                             : _mm256_mask_i32gather_epi32(
                                   _mm256_setzero_si256(), base, index,
                                   _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n - 3 - at)), starts), 1);
    sum = _mm256_add_epi32(sum, _mm256_srli_epi32(read, 24));
  };
  std::size_t q = 0;
  for (; q + 35 <= n; q += 32)
    for (std::size_t o = 0; o < 4; ++o) add(q + o, true);
  std::uint64_t total = 0;
  if (q + 12 <= n) {  // a masked gather for what is left
    for (std::size_t o = 0; o < 4; ++o)
      if (q + o + 4 <= n) add(q + o, false);
  } else {
    for (; q + 4 <= n; ++q) total += cost[((l[q] * 26U + l[q + 1]) * 26U + l[q + 2]) * 26U + l[q + 3]];
  }
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
  return total + static_cast<std::uint32_t>(_mm_cvtsi128_si32(s));
}

// The same tables, read from the square as it stands: its 26 places and
// its 25 letters (less 'a') each as two loads, the second shifted down to
// begin at the 17th. (Written out byte by byte and read back as a whole,
// the table would wait on the writes.)
template <std::size_t n>
Table table_at(const void *bytes, char less) {
  static_assert(n > 16 && n <= 32);
  const auto *const at = static_cast<const std::uint8_t *>(bytes);
  const __m128i minus = _mm_set1_epi8(less);
  const __m128i low = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), minus);
  const __m128i high =
      _mm_srli_si128(_mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + n - 16)), minus), 32 - n);
  return {_mm256_broadcastsi128_si256(low), _mm256_broadcastsi128_si256(high)};
}

}  // namespace

double avx2(const Cipher &cipher, const Square &square, Plain &plain) {
  const Table place_of = table_at<26>(square.cell_of.data(), 0), cells = table_at<25>(square.cells.data(), 'a');
  const std::size_t n = cipher.size();
  std::uint8_t *const letter = plain.letters.data();
  // The last 32 reach into the room after the letters.
  for (std::size_t k = 0; k < n; k += 32)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i *>(letter + k),
        decipher(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(cipher.data() + k)), place_of, cells));
  if (n < 4) return 0;
  // Most squares give no filler at all, and their letters are scored as they stand.
  // A last x is always a filler: without others, the letters before it are
  // scored as they stand.
  if (!has_fillers(letter, n)) {
    const std::size_t kept = letter[n - 1] == filler ? n - 1 : n;
    return kept < 4 ? 0 : -static_cast<double>(costs(letter, kept)) / english::cost_steps;
  }
  const std::size_t kept = without_fillers(letter, n, plain.kept.data());
  return kept < 4 ? 0 : -static_cast<double>(costs(plain.kept.data(), kept)) / english::cost_steps;
}

}  // namespace playfair_score::kernels
