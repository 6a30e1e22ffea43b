#include "letters.hpp"

#include "cpu.hpp"
#include "vectors.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace {

// The odd and the even places among 64, as bits.
[[maybe_unused]] constexpr std::uint64_t odd_places = 0xAAAAAAAAAAAAAAAA, even_places = 0x5555555555555555;

// Taken 64 bytes at a time: each chunk is first mapped without branches, so
// the compiler runs it on vectors. A chunk of letters only, the usual case,
// is then written back whole, and only where it has moved or changed; only
// a chunk with other bytes in it is compacted byte by byte.
// The bytes from `at` on are read and their letters kept from place n on;
// returns where the kept letters end.
std::size_t keep_letters_from(char *bytes, std::size_t at, std::size_t size, std::size_t n, char from, char to) {
  for (; at < size; at += 64) {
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
  return n;
}

void keep_letters_portable(Text &text, char from, char to) {
  text.resize_for_overwrite(keep_letters_from(text.data(), 0, text.size(), 0, from, to));
}

#ifdef __SSE2__
// Every x86-64 processor has SSE2; only a build capped below it goes without.
const bool sse2 = cpu::can_run(cpu::Level::sse2, {});
#endif

// Bit j is set when letters[j] equals letters[j + 1], for j below count (at
// most 64). With SSE2, or WebAssembly's vectors, 16 places at a time.
std::uint64_t same_as_next_portable(const char *letters, std::size_t count) {
  std::uint64_t same = 0;
  std::size_t j = 0;
#ifdef __SSE2__
  for (; sse2 && j + 16 <= count; j += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(letters + j));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(letters + j + 1));
    const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next)));
    same |= std::uint64_t{bits} << j;
  }
#endif
#ifdef __wasm_simd128__
  for (; j + 16 <= count; j += 16) {
    const v128_t here = wasm_v128_load(letters + j);
    const v128_t next = wasm_v128_load(letters + j + 1);
    same |= std::uint64_t{wasm_i8x16_bitmask(wasm_i8x16_eq(here, next))} << j;
  }
#endif
  for (; j < count; ++j) same |= std::uint64_t{letters[j] == letters[j + 1]} << j;
  return same;
}

// How many fillers the mask marks.
std::size_t filler_count(std::span<const std::uint64_t> filler) {
  std::size_t count = 0;
  for (const std::uint64_t word : filler) count += static_cast<std::size_t>(std::popcount(word));
  return count;
}

// From the last filler to the first, the run of letters above it moves up by
// the number of fillers still below it; then the fillers are written.
void make_room_portable(std::span<char> text, std::span<const std::uint64_t> filler, const FillerTable &after) {
  std::size_t below = filler_count(filler);  // fillers in the text
  char *const bytes = text.data();
  std::size_t end = text.size();  // the bytes from here on are in place
  for (std::size_t w = filler.size(); w-- > 0;) {
    for (std::uint64_t bits = filler[w]; bits != 0;) {
      const int top = 63 - std::countl_zero(bits);  // the last filler left in this word
      bits ^= std::uint64_t{1} << top;
      const std::size_t at = 2 * (64 * w + static_cast<std::size_t>(top)) + 1;
      std::memmove(bytes + at + 1, bytes + at + 1 - below, end - (at + 1));
      --below;
      end = at;
    }
  }
  for (std::size_t w = 0; w < filler.size(); ++w)
    for (std::uint64_t bits = filler[w]; bits != 0; bits &= bits - 1) {
      const std::size_t at = 2 * (64 * w + static_cast<std::size_t>(std::countr_zero(bits))) + 1;
      bytes[at] = after[static_cast<std::size_t>(bytes[at - 1] - 'a')];
    }
}

// Fillers are few in most texts: the runs of letters between them move down.
std::size_t remove_portable(std::span<char> text, std::span<const std::uint64_t> filler) {
  char *const bytes = text.data();
  std::size_t kept = 0;
  std::size_t from = 0;
  for (std::size_t w = 0; w < filler.size(); ++w) {
    for (std::uint64_t bits = filler[w]; bits != 0; bits &= bits - 1) {
      const std::size_t at = 2 * (64 * w + static_cast<std::size_t>(std::countr_zero(bits))) + 1;
      std::memmove(bytes + kept, bytes + from, at - from);
      kept += at - from;
      from = at + 1;
    }
  }
  std::memmove(bytes + kept, bytes + from, text.size() - from);
  return kept + text.size() - from;
}

// Each pair's four bytes as one number, in a loop plain enough for the
// compiler to run on vectors.
void list_pairs_portable(std::span<const char> pairs, char between, char after, char *listed) {
  const auto byte = [](char c, int place) {
    const int shift = std::endian::native == std::endian::little ? 8 * place : 24 - 8 * place;
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << shift;
  };
  const std::uint32_t separators = byte(between, 1) | byte(after, 3);
  const std::size_t count = pairs.size() / 2;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t entry = byte(pairs[2 * k], 0) | byte(pairs[2 * k + 1], 2) | separators;
    std::memcpy(listed + 4 * k, &entry, 4);
  }
}

// Pairs start at even places up to the first place where a pair would hold
// two equal letters, at odd ones after the filler that goes there, and so
// on, so only neighbours that are the same letter need a closer look: they
// are found 64 places at a time as a bit mask, which costs little when they
// are rare.
std::size_t mark_fillers_portable(std::string_view letters, FillerMask &filler) {
  const std::size_t n = letters.size();
  filler.clear();
  filler.reserve(n / 64 + 2);  // a bit for each pair there can be: the mask then grows in place
  const auto mark = [&](std::size_t pair) {
    if (pair / 64 >= filler.size()) filler.resize(pair / 64 + 1);
    filler[pair / 64] |= std::uint64_t{1} << (pair % 64);
  };
  std::size_t fillers = 0;
  std::uint64_t starts = even_places;  // bit j stands for place 64w + j
  for (std::size_t w = 0; 64 * w + 1 < n; ++w) {
    const std::size_t base = 64 * w;
    std::uint64_t same = same_as_next_portable(letters.data() + base, std::min<std::size_t>(64, n - 1 - base));
    for (std::uint64_t hits = same & starts; hits != 0; hits = same & starts) {
      const std::uint64_t first = hits & -hits;
      mark((base + static_cast<std::size_t>(std::countr_zero(first)) + 1 + fillers++) / 2);
      starts = ~starts;                // the next pair starts right after the filler
      same &= ~(first | (first - 1));  // look only past this place
    }
  }
  if ((n + fillers) % 2 == 1) mark((n + fillers++) / 2);  // after a last single letter
  filler.resize((n + fillers + 127) / 128);
  return fillers;
}

#if defined(VECTORS_AVX512) || defined(__wasm_simd128__)

// With AVX2 or WebAssembly's vectors: byte shuffles from tables made when
// the program is built, one for each 8-bit mask, stand in for AVX-512's
// byte compress and expand.

// The places of the bytes whose bit is set among 8, packed to the front; a
// place that takes nothing is 0x80, which a shuffle reads as zero.
constexpr auto packing = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (std::size_t mask = 0; mask < 256; ++mask) {
    std::size_t n = 0;
    for (std::uint8_t k = 0; k < 8; ++k)
      if ((mask >> k & 1) != 0) table[mask][n++] = k;
    for (; n < 8; ++n) table[mask][n] = 0x80;
  }
  return table;
}();

// For 8 pairs whose fillers are the set bits of a mask: where each of their
// 16 bytes comes from among the letters that fill them, in order, and 0x80
// for a filler's place (spreading); and the opposite, the places of the
// letters packed to the front (closing up).
struct PairShuffles {
  alignas(16) std::array<std::array<std::uint8_t, 16>, 256> spread{};
  alignas(16) std::array<std::array<std::uint8_t, 16>, 256> close{};
};
constexpr PairShuffles pair_shuffles = [] {
  PairShuffles t;
  for (std::size_t mask = 0; mask < 256; ++mask) {
    std::uint8_t letter = 0;
    std::size_t kept = 0;
    for (std::uint8_t place = 0; place < 16; ++place) {
      const bool filler = place % 2 == 1 && (mask >> (place / 2) & 1) != 0;
      t.spread[mask][place] = filler ? 0x80 : letter++;
      if (!filler) t.close[mask][kept++] = place;
    }
    for (; kept < 16; ++kept) t.close[mask][kept] = 0x80;
  }
  return t;
}();

// The 8 filler bits of the pairs from 8g on.
std::uint8_t filler_byte(std::span<const std::uint64_t> filler, std::size_t g) {
  return g / 8 < filler.size() ? static_cast<std::uint8_t>(filler[g / 8] >> (8 * (g % 8))) : 0;
}

// The pairs below p, down to `from`, moved up one at a time, the fillers
// written as they go; `before` is the number of fillers before pair p, and
// the number before pair `from` is returned.
std::size_t make_room_pairs(char *bytes, std::span<const std::uint64_t> filler, const FillerTable &after,
                            std::size_t from, std::size_t p, std::size_t before) {
  for (; p-- > from;) {
    const bool is_filler = (filler[p / 64] >> (p % 64) & 1) != 0;
    before -= is_filler ? 1 : 0;
    const char first_letter = bytes[2 * p - before];
    const char second = is_filler ? after[static_cast<std::size_t>(first_letter - 'a')] : bytes[2 * p + 1 - before];
    bytes[2 * p] = first_letter;
    bytes[2 * p + 1] = second;
  }
  return before;
}

// The bytes from place `at` on, up to `size`, but the fillers', closed up
// one at a time from place `kept` on; returns where they end.
std::size_t close_pairs(char *bytes, std::span<const std::uint64_t> filler, std::size_t at, std::size_t size,
                        std::size_t kept) {
  for (; at < size; ++at)
    if (at % 2 == 0 || (filler[at / 128] >> (at / 2 % 64) & 1) == 0) bytes[kept++] = bytes[at];
  return kept;
}

// What the rules on vectors look up: each letter's row and column, and, for
// a row or column k, the one `step` places on and 5k.
struct RuleTables {
  std::array<std::uint8_t, 26> row{}, column{};
  std::array<std::uint8_t, 16> moved{}, five_times{};
};
RuleTables rule_tables(const SquareCells &square, int step) {
  RuleTables t;
  for (std::size_t letter = 0; letter < 26; ++letter) {
    t.row[letter] = static_cast<std::uint8_t>(square.cell_of[letter] / 5);
    t.column[letter] = static_cast<std::uint8_t>(square.cell_of[letter] % 5);
  }
  for (std::size_t k = 0; k < 5; ++k) {
    t.moved[k] = static_cast<std::uint8_t>((k + static_cast<std::size_t>(step)) % 5);
    t.five_times[k] = static_cast<std::uint8_t>(5 * k);
  }
  return t;
}

#endif

#ifdef VECTORS_AVX512

using vectors::first;

// The state of the filler search from one 64 letters to the next.
struct FillerMarks {
  std::uint64_t last_odd = 1;  // whether the last place of equal letters was odd; as if so before the first
  std::size_t placed = 0;      // letters and fillers so far
  // The mask is made in registers: `low` is word `index` so far, `high` the
  // bits spilled into the next.
  std::uint64_t low = 0, high = 0;
  std::size_t index = 0;
};

// Sets bits for the pairs from `pair` on, at most 64 of them, so they reach
// at most one word further than the last call's. Word `index` is stored on
// every call, and moving on to the next is done with masks, without a
// branch that would often be wrong.
[[gnu::target("avx2,bmi2,popcnt,pclmul"), gnu::always_inline]] inline void add_marks(FillerMarks &m,
                                                                                     std::uint64_t *words,
                                                                                     std::uint64_t bits,
                                                                                     std::size_t pair) {
  const std::uint64_t stays = 0 - std::uint64_t{pair / 64 == m.index};  // all ones or none
  words[m.index] = m.low;
  m.low = (m.low & stays) | (m.high & ~stays);
  m.high &= stays;
  m.index = pair / 64;
  const std::size_t shift = pair % 64;
  m.low |= bits << shift;
  m.high |= (bits >> 1) >> (63 - shift);  // in two steps: a shift by 64 is undefined
}

// Bit j: the XOR of bits 0 to j of x, which is the low half of x's
// carry-less product with all ones.
[[gnu::target("avx2,bmi2,popcnt,pclmul"), gnu::always_inline]] inline std::uint64_t prefix_xor(std::uint64_t x) {
  const __m128i all_ones = _mm_set1_epi64x(-1);
  return static_cast<std::uint64_t>(
      _mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), all_ones, 0)));
}

// The next 64 letters (fewer at the end), with bit j of `same` set when
// letter j equals the one after it.
[[gnu::target("avx2,bmi2,popcnt,pclmul"), gnu::always_inline]] inline void mark_block(FillerMarks &m,
                                                                                      std::uint64_t *words,
                                                                                      std::uint64_t same,
                                                                                      std::size_t letters) {
  const auto places = static_cast<unsigned>(std::popcount(same));
  const std::uint64_t parity = _pext_u64(odd_places, same);  // bit i: the i-th place is odd
  const std::uint64_t differs = _bzhi_u64(parity ^ (parity << 1 | m.last_odd), places);
  // The last place's parity, or the one before when there is none (then
  // `parity` is 0), without a branch that would often be wrong.
  m.last_odd = (parity >> ((places - 1) % 64) & 1) | (m.last_odd & std::uint64_t{same == 0});
  const std::uint64_t after = _pdep_u64(differs, same);  // a filler goes after these letters
  // The letters that open a pair, at even places among letters and fillers:
  // every other letter, one place further on after each filler, so the
  // parity of the fillers before each letter tells.
  const std::uint64_t opens = (m.placed % 2 == 0 ? even_places : odd_places) ^ (prefix_xor(after) << 1);
  // A pair's bit is the filler bit of the letter that opens it; the first
  // pair opened here comes after all the pairs begun before.
  add_marks(m, words, _pext_u64(after, _bzhi_u64(opens, static_cast<unsigned>(letters))), (m.placed + 1) / 2);
  m.placed += letters + static_cast<std::size_t>(std::popcount(after));
}

// Bit j set when letters[j] equals letters[j + 1], for the 32 places from
// `letters` on, and for 64.
[[gnu::target("avx2,bmi2,popcnt,pclmul"), gnu::always_inline]] inline std::uint32_t same_as_next_32(
    const char *letters) {
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(letters));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(letters + 1));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, next)));
}
[[gnu::target("avx2,bmi2,popcnt,pclmul"), gnu::always_inline]] inline std::uint64_t same_as_next_64(
    const char *letters) {
  return same_as_next_32(letters) | std::uint64_t{same_as_next_32(letters + 32)} << 32;
}

// The same marks without a branch that depends on the letters, from two
// facts. Of the places where a letter equals the next, the first takes a
// filler when it is even, and each later one when its parity differs from
// that of the one before it, whether or not that one took a filler. And
// each pair is opened by a letter, so the pairs' filler bits are the filler
// bits of the letters that open pairs, taken out in order. 64 letters at a
// time, built for AVX2, BMI2 and carry-less products: for AVX-512 the
// compiler would do these bit tricks in mask registers, which is slower.
[[gnu::target("avx2,bmi2,popcnt,pclmul")]] std::size_t mark_fillers_bmi2(std::string_view letters, FillerMask &filler) {
  const std::size_t n = letters.size();
  filler.clear();
  filler.reserve(n / 64 + 3);  // a bit for each pair there can be, n at most
  FillerMarks m;
  std::size_t base = 0;
  // 64 letters make 64 pairs at most, which reach one word further at most:
  // the mask grows by the words of the next 1024 blocks of 64 letters, a
  // few pages at a time.
  constexpr std::size_t blocks = 1024;
  for (;;) {
    filler.resize(std::min(filler.capacity(), m.index + 3 + blocks));
    std::uint64_t *const words = filler.data();
    const std::size_t stop = std::min(n, base + 64 * blocks);
    for (; base + 64 < stop; base += 64) mark_block(m, words, same_as_next_64(letters.data() + base), 64);
    if (stop == n) break;
  }
  std::uint64_t *const words = filler.data();
  if (base < n) mark_block(m, words, same_as_next_portable(letters.data() + base, n - 1 - base), n - base);
  if (m.placed % 2 == 1) add_marks(m, words, 1, m.placed++ / 2);  // after a last single letter
  words[m.index] = m.low;
  words[m.index + 1] = m.high;
  filler.resize((m.placed + 127) / 128);
  return m.placed - n;
}

// Each 64 bytes at once: a mask of the letters, the letters lower-cased and
// `from` made `to`, and the letters packed together where the kept ones end.
[[gnu::target("avx512f,avx512bw,avx512vbmi2,bmi2")]] void keep_letters_avx512(Text &text, char from, char to) {
  char *const bytes = text.data();
  const std::size_t size = text.size();
  const __m512i case_bit = _mm512_set1_epi8(0x20);
  const __m512i a = _mm512_set1_epi8('a');
  const __m512i letters_in_alphabet = _mm512_set1_epi8(26);
  const __m512i from_byte = _mm512_set1_epi8(from);
  const __m512i to_byte = _mm512_set1_epi8(to);
  const char *const end = bytes + size;
  std::size_t n = 0;
  for (std::size_t at = 0; at < size; at += 64) {
    const std::uint64_t in_text = first(size - at);
    const __m512i lower = _mm512_or_si512(vectors::load(bytes + at, end, in_text), case_bit);
    const std::uint64_t letters = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(lower, a), letters_in_alphabet) & in_text;
    const __m512i mapped = _mm512_mask_mov_epi8(lower, _mm512_cmpeq_epi8_mask(lower, from_byte), to_byte);
    const auto kept = static_cast<std::size_t>(std::popcount(letters));
    vectors::store(bytes + n, end, _mm512_maskz_compress_epi8(letters, mapped), first(kept));
    n += kept;
  }
  text.resize_for_overwrite(n);
}

// The letter places of the 64 bytes that start at byte 64c: the fillers'
// bits for the 32 pairs there, spread onto the odd places, and turned over.
[[gnu::target("bmi2")]] std::uint64_t letter_places(std::span<const std::uint64_t> filler, std::size_t c) {
  const std::uint64_t word = c / 2 < filler.size() ? filler[c / 2] : 0;
  const std::uint64_t bits = c % 2 == 0 ? word & 0xFFFFFFFF : word >> 32;
  return ~_pdep_u64(bits, odd_places);
}

// 16 pairs at a time: their 32 bytes spread over every other byte of 64
// (a byte expand), the separators filling the rest.
[[gnu::target("avx512f,avx512bw,avx512vbmi2")]] void list_pairs_avx512(std::span<const char> pairs, char between,
                                                                       char after, char *listed) {
  const __m512i separators =
      _mm512_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint8_t>(between)) << 8 |
                                         static_cast<std::uint32_t>(static_cast<std::uint8_t>(after)) << 24));
  const std::size_t size = pairs.size() & ~std::size_t{1};
  std::size_t at = 0;
  for (; at + 32 <= size; at += 32) {
    const __m256i letters = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pairs.data() + at));
    _mm512_storeu_si512(listed + 2 * at,
                        _mm512_mask_expand_epi8(separators, even_places, _mm512_castsi256_si512(letters)));
  }
  list_pairs_portable(pairs.subspan(at, size - at), between, after, listed + 2 * at);
}

// The bytes of `table` at the places in `index` (VBMI's byte permutation),
// in its zero-masking form: GCC 12 warns on the plain one's undefined source.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline __m512i look_up(__m512i index, __m512i table) {
  return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, table);
}

// From the last 64 bytes to the first: the letters each 64 bytes need are
// loaded from below and spread over the letter places. Their source lies
// below all that is written so far, since every filler moves the letters
// above it up. A filler's letter is the byte before it, in the same 64
// bytes: a shift of each two bytes by one gives it, and the table the
// filler.
[[gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2")]] void make_room_avx512(
    std::span<char> text, std::span<const std::uint64_t> filler, const FillerTable &after) {
  alignas(64) std::array<char, 64> table{};
  std::copy(after.begin(), after.end(), table.begin());
  const __m512i after_t = _mm512_load_si512(table.data());
  const __m512i a = _mm512_set1_epi8('a');
  std::size_t below = filler_count(filler);
  char *const bytes = text.data();
  const char *const end = bytes + text.size();
  for (std::size_t c = (text.size() + 63) / 64; c-- > 0;) {
    const std::size_t length = std::min<std::size_t>(64, text.size() - 64 * c);
    const std::uint64_t places = letter_places(filler, c) & first(length);
    const auto letters = static_cast<std::size_t>(std::popcount(places));
    below -= length - letters;
    const __m512i spread = _mm512_maskz_expand_epi8(places, vectors::load(bytes + 64 * c - below, end, first(letters)));
    const __m512i fillers = look_up(_mm512_sub_epi8(_mm512_slli_epi16(spread, 8), a), after_t);
    vectors::store(bytes + 64 * c, end, _mm512_mask_mov_epi8(fillers, places, spread), first(length));
  }
}

// From the first 64 bytes to the last: the letter places are packed
// together and stored where the kept bytes end.
[[gnu::target("avx512f,avx512bw,avx512vbmi2,bmi2")]] std::size_t remove_avx512(std::span<char> text,
                                                                               std::span<const std::uint64_t> filler) {
  char *const bytes = text.data();
  const char *const end = bytes + text.size();
  std::size_t kept = 0;
  for (std::size_t c = 0; 64 * c < text.size(); ++c) {
    const std::uint64_t in_text = first(text.size() - 64 * c);
    const std::uint64_t places = letter_places(filler, c) & in_text;
    const __m512i chunk = vectors::load(bytes + 64 * c, end, in_text);
    const auto letters = static_cast<std::size_t>(std::popcount(places));
    vectors::store(bytes + kept, end, _mm512_maskz_compress_epi8(places, chunk), first(letters));
    kept += letters;
  }
  return kept;
}

// Each letter's cell, row and column by byte permutations from small tables;
// its partner's by swapping the bytes of each pair; then the rule's row and
// column, and the letter in that cell.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] std::size_t square_rules_avx512(std::span<char> pairs,
                                                                               const SquareCells &square, int step) {
  alignas(64) std::array<std::uint8_t, 64> cell_of{}, row{}, column{}, moved{}, five_times{}, letter{}, partner{};
  std::copy(square.cell_of.begin(), square.cell_of.end(), cell_of.begin());
  for (std::size_t cell = 0; cell < 25; ++cell) {
    row[cell] = static_cast<std::uint8_t>(cell / 5);
    column[cell] = static_cast<std::uint8_t>(cell % 5);
    letter[cell] = static_cast<std::uint8_t>(square.cells[cell]);
  }
  for (std::size_t k = 0; k < 5; ++k) {
    moved[k] = static_cast<std::uint8_t>((k + static_cast<std::size_t>(step)) % 5);
    five_times[k] = static_cast<std::uint8_t>(5 * k);
  }
  for (std::size_t k = 0; k < 64; ++k) partner[k] = static_cast<std::uint8_t>(k % 16 ^ 1);
  const __m512i cell_t = _mm512_load_si512(cell_of.data()), row_t = _mm512_load_si512(row.data());
  const __m512i column_t = _mm512_load_si512(column.data()), moved_t = _mm512_load_si512(moved.data());
  const __m512i five_t = _mm512_load_si512(five_times.data()), letter_t = _mm512_load_si512(letter.data());
  const __m512i swap = _mm512_load_si512(partner.data());
  const __m512i a = _mm512_set1_epi8('a');
  char *const bytes = pairs.data();
  const std::size_t size = pairs.size() / 64 * 64;
  for (std::size_t at = 0; at < size; at += 64) {
    const __m512i cell = look_up(_mm512_sub_epi8(_mm512_loadu_si512(bytes + at), a), cell_t);
    const __m512i r = look_up(cell, row_t), c = look_up(cell, column_t);
    const __m512i partner_c = _mm512_shuffle_epi8(c, swap);
    const __mmask64 same_row = _mm512_cmpeq_epi8_mask(r, _mm512_shuffle_epi8(r, swap));
    const __mmask64 same_column = _mm512_cmpeq_epi8_mask(c, partner_c) & ~same_row;
    // A rectangle keeps the row and takes the partner's column.
    const __m512i new_r = _mm512_mask_permutexvar_epi8(r, same_column, r, moved_t);
    __m512i new_c = _mm512_mask_permutexvar_epi8(partner_c, same_row, c, moved_t);
    new_c = _mm512_mask_mov_epi8(new_c, same_column, c);
    const __m512i new_cell = _mm512_add_epi8(look_up(new_r, five_t), new_c);
    _mm512_storeu_si512(bytes + at, look_up(new_cell, letter_t));
  }
  return size;
}

// A byte from a table of up to 32 for each byte below 32 in `index`: the
// first 16 of the table (`low`, in both halves) and the rest (`high`) are
// each looked up with a shuffle, which reads an index with its top bit set
// as zero.
[[gnu::target("avx2")]] inline __m256i look_up_32(__m256i index, __m256i low, __m256i high) {
  const __m256i from_low = _mm256_shuffle_epi8(low, _mm256_adds_epu8(index, _mm256_set1_epi8(0x70)));
  const __m256i from_high = _mm256_shuffle_epi8(high, _mm256_sub_epi8(index, _mm256_set1_epi8(16)));
  return _mm256_or_si256(from_low, from_high);
}
[[gnu::target("avx2")]] inline __m128i look_up_32(__m128i index, __m128i low, __m128i high) {
  const __m128i from_low = _mm_shuffle_epi8(low, _mm_adds_epu8(index, _mm_set1_epi8(0x70)));
  const __m128i from_high = _mm_shuffle_epi8(high, _mm_sub_epi8(index, _mm_set1_epi8(16)));
  return _mm_or_si128(from_low, from_high);
}

// A table of up to 32 bytes as the two halves look_up_32 takes, each in
// both halves of a 256-bit vector.
struct TableHalves {
  __m256i low, high;
};
template <class Bytes>
[[gnu::target("avx2")]] TableHalves table_halves(const Bytes &bytes) {
  alignas(32) std::array<std::uint8_t, 32> table{};
  for (std::size_t k = 0; k < bytes.size() && k < 32; ++k) table[k] = static_cast<std::uint8_t>(bytes[k]);
  return {_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(table.data()))),
          _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(table.data() + 16)))};
}

// 32 bytes at a time: the letters lower-cased and `from` made `to`; a chunk
// of letters only is stored whole where the kept ones end, any other is
// packed 8 bytes at a time. The bytes after the last whole chunk are left
// to the portable loop.
[[gnu::target("avx2,popcnt")]] void keep_letters_avx2(Text &text, char from, char to) {
  char *const bytes = text.data();
  const std::size_t size = text.size();
  const __m256i case_bit = _mm256_set1_epi8(0x20), a = _mm256_set1_epi8('a'), z = _mm256_set1_epi8(25);
  const __m256i from_byte = _mm256_set1_epi8(from), to_byte = _mm256_set1_epi8(to);
  std::size_t n = 0, at = 0;
  for (; at + 32 <= size; at += 32) {
    const __m256i lower = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + at)), case_bit);
    const __m256i alphabet_place = _mm256_sub_epi8(lower, a);
    const auto letters = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(alphabet_place, z), alphabet_place)));
    const __m256i mapped = _mm256_blendv_epi8(lower, to_byte, _mm256_cmpeq_epi8(lower, from_byte));
    if (letters == ~std::uint32_t{0}) {
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(bytes + n), mapped);
      n += 32;
      continue;
    }
    // Each store of 8 reaches no further than the chunk, which is read already.
    alignas(32) std::array<char, 32> chunk;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before read
    _mm256_store_si256(reinterpret_cast<__m256i *>(chunk.data()), mapped);
    for (std::size_t k = 0; k < 4; ++k) {
      const auto mask = static_cast<std::uint8_t>(letters >> (8 * k));
      const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(chunk.data() + 8 * k));
      const __m128i order = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(packing[mask].data()));
      _mm_storel_epi64(reinterpret_cast<__m128i *>(bytes + n), _mm_shuffle_epi8(eight, order));
      n += static_cast<std::size_t>(std::popcount(mask));
    }
  }
  text.resize_for_overwrite(keep_letters_from(bytes, at, size, n, from, to));
}

// From the last 8 pairs to the first: the letters they need are loaded from
// below, which is all still to be moved, and spread over the letter
// places; each filler is looked up from the letter before it. Pairs past
// the last whole 8 are moved one at a time first, and once no filler is
// left below, the rest is in place.
[[gnu::target("avx2,popcnt")]] void make_room_avx2(std::span<char> text, std::span<const std::uint64_t> filler,
                                                   const FillerTable &after) {
  char *const bytes = text.data();
  const std::size_t pairs = text.size() / 2;
  std::size_t before = make_room_pairs(bytes, filler, after, pairs / 8 * 8, pairs, filler_count(filler));
  const auto [low, high] = table_halves(after);
  const __m128i filler_low = _mm256_castsi256_si128(low), filler_high = _mm256_castsi256_si128(high);
  const __m128i a = _mm_set1_epi8('a');
  for (std::size_t g = pairs / 8; g-- > 0 && before > 0;) {
    const std::uint8_t mask = filler_byte(filler, g);
    before -= static_cast<std::size_t>(std::popcount(mask));
    const __m128i letters = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * g - before));
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i *>(pair_shuffles.spread[mask].data()));
    const __m128i spread = _mm_shuffle_epi8(letters, order);
    // Each pair's first letter moved onto its second place, and looked up.
    const __m128i fillers = look_up_32(_mm_sub_epi8(_mm_slli_epi16(spread, 8), a), filler_low, filler_high);
    const __m128i places = _mm_cmpeq_epi8(spread, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + 16 * g), _mm_blendv_epi8(spread, fillers, places));
  }
}

// From the first 8 pairs to the last: their letters packed together and
// stored where the kept bytes end; the pairs past the last whole 8 one at a
// time.
[[gnu::target("avx2,popcnt")]] std::size_t remove_avx2(std::span<char> text, std::span<const std::uint64_t> filler) {
  char *const bytes = text.data();
  const std::size_t pairs = text.size() / 2;
  std::size_t kept = 0;
  for (std::size_t g = 0; g < pairs / 8; ++g) {
    const std::uint8_t mask = filler_byte(filler, g);
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * g));
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i *>(pair_shuffles.close[mask].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + kept), _mm_shuffle_epi8(sixteen, order));
    kept += 16 - static_cast<std::size_t>(std::popcount(mask));
  }
  return close_pairs(bytes, filler, pairs / 8 * 16, text.size(), kept);
}

// The rules as square_rules_avx512 works them out, 16 pairs at a time, each
// table of 26 or 25 looked up in two halves.
[[gnu::target("avx2")]] std::size_t square_rules_avx2(std::span<char> pairs, const SquareCells &square, int step) {
  const RuleTables t = rule_tables(square, step);
  std::array<std::uint8_t, 16> partner{};
  for (std::size_t k = 0; k < 16; ++k) partner[k] = static_cast<std::uint8_t>(k ^ 1);
  const auto [row_low, row_high] = table_halves(t.row);
  const auto [column_low, column_high] = table_halves(t.column);
  const auto [letter_low, letter_high] = table_halves(square.cells);
  const __m256i moved_t = table_halves(t.moved).low, five_t = table_halves(t.five_times).low;
  const __m256i swap = table_halves(partner).low;
  const __m256i a = _mm256_set1_epi8('a');
  char *const bytes = pairs.data();
  const std::size_t size = pairs.size() / 32 * 32;
  for (std::size_t at = 0; at < size; at += 32) {
    const __m256i letter = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + at)), a);
    const __m256i r = look_up_32(letter, row_low, row_high), c = look_up_32(letter, column_low, column_high);
    const __m256i partner_c = _mm256_shuffle_epi8(c, swap);
    const __m256i same_row = _mm256_cmpeq_epi8(r, _mm256_shuffle_epi8(r, swap));
    const __m256i same_column = _mm256_andnot_si256(same_row, _mm256_cmpeq_epi8(c, partner_c));
    // A rectangle keeps the row and takes the partner's column.
    const __m256i new_r = _mm256_blendv_epi8(r, _mm256_shuffle_epi8(moved_t, r), same_column);
    __m256i new_c = _mm256_blendv_epi8(partner_c, _mm256_shuffle_epi8(moved_t, c), same_row);
    new_c = _mm256_blendv_epi8(new_c, c, same_column);
    const __m256i new_cell = _mm256_add_epi8(_mm256_shuffle_epi8(five_t, new_r), new_c);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(bytes + at), look_up_32(new_cell, letter_low, letter_high));
  }
  return size;
}

// 16 pairs at a time: each 16 bytes interleaved with the separators.
[[gnu::target("avx2")]] void list_pairs_avx2(std::span<const char> pairs, char between, char after, char *listed) {
  const __m128i separators =
      _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint8_t>(between)) |
                                        static_cast<std::uint16_t>(static_cast<std::uint8_t>(after)) << 8));
  const std::size_t size = pairs.size() & ~std::size_t{1};
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16) {
    const __m128i letters = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pairs.data() + at));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(listed + 2 * at), _mm_unpacklo_epi8(letters, separators));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(listed + 2 * at + 16), _mm_unpackhi_epi8(letters, separators));
  }
  list_pairs_portable(pairs.subspan(at, size - at), between, after, listed + 2 * at);
}
#endif

#ifdef __wasm_simd128__

// The page's builds, with WebAssembly's 128-bit vectors, as the AVX2 ones
// work: a shuffle (swizzle) reads an index of 16 or more as zero.

// A byte from a table of up to 32 for each byte below 32 in `index`.
v128_t look_up_32(v128_t index, v128_t low, v128_t high) {
  return wasm_v128_or(wasm_i8x16_swizzle(low, index),
                      wasm_i8x16_swizzle(high, wasm_i8x16_sub(index, wasm_i8x16_splat(16))));
}

struct TableHalves {
  v128_t low, high;
};
template <class Bytes>
TableHalves table_halves(const Bytes &bytes) {
  std::array<std::uint8_t, 32> table{};
  for (std::size_t k = 0; k < bytes.size() && k < 32; ++k) table[k] = static_cast<std::uint8_t>(bytes[k]);
  return {wasm_v128_load(table.data()), wasm_v128_load(table.data() + 16)};
}

void keep_letters_simd128(Text &text, char from, char to) {
  char *const bytes = text.data();
  const std::size_t size = text.size();
  const v128_t case_bit = wasm_i8x16_splat(0x20), a = wasm_i8x16_splat('a'), z = wasm_i8x16_splat(25);
  const v128_t from_byte = wasm_i8x16_splat(from), to_byte = wasm_i8x16_splat(to);
  std::size_t n = 0, at = 0;
  for (; at + 16 <= size; at += 16) {
    const v128_t lower = wasm_v128_or(wasm_v128_load(bytes + at), case_bit);
    const v128_t alphabet_place = wasm_i8x16_sub(lower, a);
    const auto letters = static_cast<std::uint32_t>(
        wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_u8x16_min(alphabet_place, z), alphabet_place)));
    const v128_t mapped = wasm_v128_bitselect(to_byte, lower, wasm_i8x16_eq(lower, from_byte));
    if (letters == 0xFFFF) {
      wasm_v128_store(bytes + n, mapped);
      n += 16;
      continue;
    }
    // Each store of 8 reaches no further than the 16 bytes read.
    const v128_t high = wasm_i8x16_shuffle(mapped, mapped, 8, 9, 10, 11, 12, 13, 14, 15, 8, 9, 10, 11, 12, 13, 14, 15);
    for (const auto &[eight, mask] : {std::pair{mapped, letters & 0xFF}, std::pair{high, letters >> 8}}) {
      const v128_t order = wasm_v128_load64_zero(packing[mask].data());
      wasm_v128_store64_lane(bytes + n, wasm_i8x16_swizzle(eight, order), 0);
      n += static_cast<std::size_t>(std::popcount(mask));
    }
  }
  text.resize_for_overwrite(keep_letters_from(bytes, at, size, n, from, to));
}

void make_room_simd128(std::span<char> text, std::span<const std::uint64_t> filler, const FillerTable &after) {
  char *const bytes = text.data();
  const std::size_t pairs = text.size() / 2;
  std::size_t before = make_room_pairs(bytes, filler, after, pairs / 8 * 8, pairs, filler_count(filler));
  const auto [filler_low, filler_high] = table_halves(after);
  const v128_t a = wasm_i8x16_splat('a');
  for (std::size_t g = pairs / 8; g-- > 0 && before > 0;) {
    const std::uint8_t mask = filler_byte(filler, g);
    before -= static_cast<std::size_t>(std::popcount(mask));
    const v128_t spread =
        wasm_i8x16_swizzle(wasm_v128_load(bytes + 16 * g - before), wasm_v128_load(pair_shuffles.spread[mask].data()));
    const v128_t fillers = look_up_32(wasm_i8x16_sub(wasm_i16x8_shl(spread, 8), a), filler_low, filler_high);
    const v128_t places = wasm_i8x16_eq(spread, wasm_i8x16_splat(0));
    wasm_v128_store(bytes + 16 * g, wasm_v128_bitselect(fillers, spread, places));
  }
}

std::size_t remove_simd128(std::span<char> text, std::span<const std::uint64_t> filler) {
  char *const bytes = text.data();
  const std::size_t pairs = text.size() / 2;
  std::size_t kept = 0;
  for (std::size_t g = 0; g < pairs / 8; ++g) {
    const std::uint8_t mask = filler_byte(filler, g);
    const v128_t order = wasm_v128_load(pair_shuffles.close[mask].data());
    wasm_v128_store(bytes + kept, wasm_i8x16_swizzle(wasm_v128_load(bytes + 16 * g), order));
    kept += 16 - static_cast<std::size_t>(std::popcount(mask));
  }
  return close_pairs(bytes, filler, pairs / 8 * 16, text.size(), kept);
}

std::size_t square_rules_simd128(std::span<char> pairs, const SquareCells &square, int step) {
  const RuleTables t = rule_tables(square, step);
  const auto [row_low, row_high] = table_halves(t.row);
  const auto [column_low, column_high] = table_halves(t.column);
  const auto [letter_low, letter_high] = table_halves(square.cells);
  const v128_t moved_t = wasm_v128_load(t.moved.data()), five_t = wasm_v128_load(t.five_times.data());
  const v128_t a = wasm_i8x16_splat('a');
  const auto partner = [](v128_t x) {
    return wasm_i8x16_shuffle(x, x, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  };
  char *const bytes = pairs.data();
  const std::size_t size = pairs.size() / 16 * 16;
  for (std::size_t at = 0; at < size; at += 16) {
    const v128_t letter = wasm_i8x16_sub(wasm_v128_load(bytes + at), a);
    const v128_t r = look_up_32(letter, row_low, row_high), c = look_up_32(letter, column_low, column_high);
    const v128_t partner_c = partner(c);
    const v128_t same_row = wasm_i8x16_eq(r, partner(r));
    const v128_t same_column = wasm_v128_andnot(wasm_i8x16_eq(c, partner_c), same_row);
    // A rectangle keeps the row and takes the partner's column.
    const v128_t new_r = wasm_v128_bitselect(wasm_i8x16_swizzle(moved_t, r), r, same_column);
    v128_t new_c = wasm_v128_bitselect(wasm_i8x16_swizzle(moved_t, c), partner_c, same_row);
    new_c = wasm_v128_bitselect(c, new_c, same_column);
    const v128_t new_cell = wasm_i8x16_add(wasm_i8x16_swizzle(five_t, new_r), new_c);
    wasm_v128_store(bytes + at, look_up_32(new_cell, letter_low, letter_high));
  }
  return size;
}

void list_pairs_simd128(std::span<const char> pairs, char between, char after, char *listed) {
  const v128_t separators =
      wasm_i16x8_splat(static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint8_t>(between)) |
                                                 static_cast<std::uint16_t>(static_cast<std::uint8_t>(after)) << 8));
  const std::size_t size = pairs.size() & ~std::size_t{1};
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16) {
    const v128_t letters = wasm_v128_load(pairs.data() + at);
    wasm_v128_store(listed + 2 * at,
                    wasm_i8x16_shuffle(letters, separators, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    wasm_v128_store(listed + 2 * at + 16, wasm_i8x16_shuffle(letters, separators, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28,
                                                             13, 29, 14, 30, 15, 31));
  }
  list_pairs_portable(pairs.subspan(at, size - at), between, after, listed + 2 * at);
}

#endif

}  // namespace

LetterBuild best_letter_build() {
#ifdef VECTORS_AVX512
  using enum cpu::Feature;
  static const LetterBuild best =
      cpu::can_run(cpu::Level::avx512, {avx512vbmi2, avx512vbmi, avx512bw, bmi2, popcnt, pclmul}) ? LetterBuild::avx512
      : cpu::can_run(cpu::Level::avx2, {avx2, popcnt})                                            ? LetterBuild::avx2
                                                       : LetterBuild::portable;
  return best;
#elif defined(__wasm_simd128__)
  return LetterBuild::simd128;
#else
  return LetterBuild::portable;
#endif
}

bool letter_build_runs(LetterBuild build) {
  const LetterBuild best = best_letter_build();
  return build == LetterBuild::portable || build == best || (build == LetterBuild::avx2 && best == LetterBuild::avx512);
}

void keep_letters(Text &text, char from, char to, LetterBuild build) {
#ifdef VECTORS_AVX512
  if (build == LetterBuild::avx512) return keep_letters_avx512(text, from, to);
  if (build == LetterBuild::avx2) return keep_letters_avx2(text, from, to);
#elif defined(__wasm_simd128__)
  if (build == LetterBuild::simd128) return keep_letters_simd128(text, from, to);
#endif
  (void)build;
  keep_letters_portable(text, from, to);
}

void make_room_for_fillers(std::span<char> text, std::span<const std::uint64_t> filler, const FillerTable &after,
                           LetterBuild build) {
#ifdef VECTORS_AVX512
  if (build == LetterBuild::avx512) return make_room_avx512(text, filler, after);
  if (build == LetterBuild::avx2) return make_room_avx2(text, filler, after);
#elif defined(__wasm_simd128__)
  if (build == LetterBuild::simd128) return make_room_simd128(text, filler, after);
#endif
  (void)build;
  make_room_portable(text, filler, after);
}

std::size_t remove_fillers(std::span<char> text, std::span<const std::uint64_t> filler, LetterBuild build) {
#ifdef VECTORS_AVX512
  if (build == LetterBuild::avx512) return remove_avx512(text, filler);
  if (build == LetterBuild::avx2) return remove_avx2(text, filler);
#elif defined(__wasm_simd128__)
  if (build == LetterBuild::simd128) return remove_simd128(text, filler);
#endif
  (void)build;
  return remove_portable(text, filler);
}

// The bit tricks need BMI2's bit deposit and extract in a cycle or so,
// which the AVX-512 processors have, but not every AVX2 one.
std::size_t mark_fillers(std::string_view letters, FillerMask &filler, LetterBuild build) {
#ifdef VECTORS_AVX512
  using enum cpu::Feature;
  static const bool bit_tricks = cpu::can_run(cpu::Level::avx2, {avx2, bmi2, fast_bmi2, popcnt, pclmul});
  if (build == LetterBuild::avx512 || (build == LetterBuild::avx2 && bit_tricks))
    return mark_fillers_bmi2(letters, filler);
#endif
  (void)build;
  return mark_fillers_portable(letters, filler);
}

std::size_t apply_square_rules(std::span<char> pairs, const SquareCells &square, int step, LetterBuild build) {
#ifdef VECTORS_AVX512
  if (build == LetterBuild::avx512) return square_rules_avx512(pairs, square, step);
  if (build == LetterBuild::avx2) return square_rules_avx2(pairs, square, step);
#elif defined(__wasm_simd128__)
  if (build == LetterBuild::simd128) return square_rules_simd128(pairs, square, step);
#endif
  (void)pairs, (void)square, (void)step, (void)build;
  return 0;
}

void list_pairs(std::span<const char> pairs, char between, char after, char *listed, LetterBuild build) {
#ifdef VECTORS_AVX512
  if (build == LetterBuild::avx512) return list_pairs_avx512(pairs, between, after, listed);
  if (build == LetterBuild::avx2) return list_pairs_avx2(pairs, between, after, listed);
#elif defined(__wasm_simd128__)
  if (build == LetterBuild::simd128) return list_pairs_simd128(pairs, between, after, listed);
#endif
  (void)build;
  list_pairs_portable(pairs, between, after, listed);
}
