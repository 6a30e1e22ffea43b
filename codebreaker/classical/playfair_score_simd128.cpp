// The page's kernel, with WebAssembly's 128-bit vectors: 16 letters
// deciphered at a time as the AVX2 kernel deciphers 32 (a shuffle, swizzle,
// reads an index of 16 or more as zero). WebAssembly has no gather, so the
// quadgrams are looked up one by one, as the portable kernel does.
#ifdef __wasm_simd128__

#include <wasm_simd128.h>

#include "english.hpp"
#include "playfair_score.hpp"

namespace playfair_score::kernels {

namespace {

// A byte from a table of up to 32 for each byte below 32 in `index`.
struct Table {
  v128_t low, high;
};

template <class Bytes>
Table table_of(const Bytes &bytes) {
  std::array<std::uint8_t, 32> t{};
  for (std::size_t k = 0; k < bytes.size() && k < 32; ++k) t[k] = static_cast<std::uint8_t>(bytes[k]);
  return {wasm_v128_load(t.data()), wasm_v128_load(t.data() + 16)};
}

// The same tables, read from the square as it stands: its 26 places and
// its 25 letters (less 'a') each as two loads, the second moved down to
// begin at the 17th. (Written out byte by byte and read back as a whole,
// the table would wait on the writes.)
template <std::size_t n>
Table table_at(const void *bytes, std::int8_t less) {
  static_assert(n > 16 && n <= 32);
  const auto *const at = static_cast<const std::uint8_t *>(bytes);
  const v128_t minus = wasm_i8x16_splat(less);
  const v128_t from = wasm_i8x16_add(wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                     wasm_i8x16_splat(static_cast<std::int8_t>(32 - n)));
  return {wasm_i8x16_sub(wasm_v128_load(at), minus),
          wasm_i8x16_swizzle(wasm_i8x16_sub(wasm_v128_load(at + n - 16), minus), from)};
}

v128_t look_up(const Table &table, v128_t index) {
  return wasm_v128_or(wasm_i8x16_swizzle(table.low, index),
                      wasm_i8x16_swizzle(table.high, wasm_i8x16_sub(index, wasm_i8x16_splat(16))));
}

// 16 letters (8 pairs) deciphered: the same row, one column back; the same
// column, one row up; else the partner's column.
v128_t decipher(v128_t cipher, const Table &place_of, const Table &cells) {
  static const Table rows = table_of(place_rows), columns = table_of(place_columns);
  static const v128_t back = table_of(one_back).low;
  const v128_t partner = wasm_i8x16_make(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  const v128_t place = look_up(place_of, cipher);
  const v128_t row = look_up(rows, place), column = look_up(columns, place);
  const v128_t partner_column = wasm_i8x16_swizzle(column, partner);
  const v128_t same_row = wasm_i8x16_eq(row, wasm_i8x16_swizzle(row, partner));
  const v128_t same_column = wasm_i8x16_eq(column, partner_column);
  const v128_t to_column = wasm_v128_bitselect(wasm_i8x16_swizzle(back, column),
                                               wasm_v128_bitselect(column, partner_column, same_column), same_row);
  const v128_t to_row =
      wasm_v128_bitselect(wasm_i8x16_swizzle(back, row), row, wasm_v128_andnot(same_column, same_row));
  const v128_t to = wasm_i8x16_add(wasm_i8x16_add(to_row, wasm_i16x8_shl(to_row, 2)), to_column);
  return look_up(cells, to);
}

// Whether any pair but the last ends in an x between two equal letters.
bool has_fillers(const std::uint8_t *letter, std::size_t n) {
  const v128_t x = wasm_i8x16_splat(static_cast<std::int8_t>(filler));
  std::size_t k = 0;
  for (; k + 18 <= n; k += 16) {
    const v128_t here = wasm_v128_load(letter + k), next = wasm_v128_load(letter + k + 2);
    const std::uint32_t seconds_x = wasm_i8x16_bitmask(wasm_i8x16_eq(here, x)) & 0xAAAAU;
    const std::uint32_t firsts_equal = wasm_i8x16_bitmask(wasm_i8x16_eq(here, next)) & 0x5555U;
    if ((seconds_x & firsts_equal << 1) != 0) return true;
  }
  for (; k + 2 < n; k += 2)
    if (letter[k + 1] == filler && letter[k + 2] == letter[k]) return true;
  return false;
}

}  // namespace

double simd128(const Cipher &cipher, const Square &square, Plain &plain) {
  const Table place_of = table_at<26>(square.cell_of.data(), 0), cells = table_at<25>(square.cells.data(), 'a');
  const std::size_t n = cipher.size();
  std::uint8_t *const letter = plain.letters.data();
  // The last 16 reach into the room after the letters.
  for (std::size_t k = 0; k < n; k += 16)
    wasm_v128_store(letter + k, decipher(wasm_v128_load(cipher.data() + k), place_of, cells));
  if (n == 0) return 0;
  // A last x is always a filler: without others, the letters before it are
  // scored as they stand.
  if (!has_fillers(letter, n)) return english::score(letter, letter[n - 1] == filler ? n - 1 : n);
  return english::score(plain.kept.data(), without_fillers(letter, n, plain.kept.data()));
}

}  // namespace playfair_score::kernels

#endif
