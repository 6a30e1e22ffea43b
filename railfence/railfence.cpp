#include "railfence.hpp"

#include <array>
#include <cstring>

#include "cpu.hpp"
#include "vectors.hpp"

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace railfence {

namespace {

// The longest zig-zag that fits a vector register of 64 bytes: 33 rails.
constexpr std::uint64_t widest_cycle = 64;

// The zig-zags of a text of `length` bytes over `rails` rails, as the vector
// build takes them: whole windows of m zig-zags of c bytes each, then a tail.
struct Zigzags {
  std::uint64_t c;                                          // bytes in one zig-zag
  std::uint64_t last;                                       // the last rail
  std::uint64_t m;                                          // zig-zags in one window
  std::array<std::uint64_t, widest_cycle / 2 + 1> start{};  // where each rail begins in the cipher

  Zigzags(std::size_t length, std::int32_t rails)
      : c(2 * (static_cast<std::uint64_t>(rails) - 1)),
        last(static_cast<std::uint64_t>(rails) - 1),
        m(widest_cycle / c) {
    // How many positions fall at offset o of their zig-zag.
    const auto count = [&](std::uint64_t o) { return length / c + (length % c > o ? 1 : 0); };
    std::uint64_t at = 0;
    for (std::uint64_t r = 0; r <= last; ++r) {
      start[r] = at;
      at += count(r) + (r != 0 && r != last ? count(c - r) : 0);
    }
  }
  [[nodiscard]] bool middle(std::uint64_t r) const { return r != 0 && r != last; }
  [[nodiscard]] std::uint64_t window() const { return m * c; }
  // The place in the cipher of text position p.
  [[nodiscard]] std::uint64_t index(std::uint64_t p) const {
    const std::uint64_t o = p % c, z = p / c;
    const std::uint64_t r = o <= last ? o : c - o;
    return start[r] + (middle(r) ? 2 * z + (o == r ? 0 : 1) : z);
  }
};

#ifdef VECTORS_AVX512

// Windows are taken a group at a time, so that each rail's bytes from the
// whole group go out in one store (and come in with one load): as many
// windows as a rail's largest run fits into 64 bytes, four at most.
constexpr std::uint64_t largest_group = 4;

std::uint64_t group_of(const Zigzags &z) {
  const std::uint64_t largest_run = z.last == 1 ? z.m : 2 * z.m;  // a middle rail has two bytes a zig-zag
  return std::min(largest_group, widest_cycle / largest_run);
}

// Rail r in window g of a group: the byte at place t of the rail's run in
// the group (g times the rail's bytes a window, and on) comes from lane
// lanes[g][t] of window g, and the other way round.
struct Rail {
  __m512i lanes[largest_group];   // for encryption: group place -> window lane
  __m512i places[largest_group];  // for decryption: window lane -> group place
  __mmask64 run[largest_group];   // the group places of window g's bytes
  __mmask64 mine;                 // the window lanes on this rail
  std::uint64_t size;             // the rail's bytes in one window
};

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] std::array<Rail, widest_cycle / 2 + 1> rails_of(const Zigzags &z) {
  std::array<Rail, widest_cycle / 2 + 1> rail{};
  for (std::uint64_t r = 0; r <= z.last; ++r) {
    std::uint64_t size = 0, mine = 0;
    std::array<unsigned char, 64> lane_of{}, place_of{};  // rail place -> lane, lane -> rail place
    for (std::uint64_t j = 0; j < z.m; ++j) {
      for (const std::uint64_t lane : {j * z.c + r, j * z.c + z.c - r}) {
        place_of[lane] = static_cast<unsigned char>(size);
        lane_of[size++] = static_cast<unsigned char>(lane);
        mine |= std::uint64_t{1} << lane;
        if (!z.middle(r)) break;
      }
    }
    rail[r].mine = mine;
    rail[r].size = size;
    for (std::uint64_t g = 0; g < largest_group && (g + 1) * size <= 64; ++g) {
      alignas(64) std::array<unsigned char, 64> lanes{}, places{};
      for (std::uint64_t t = 0; t < size; ++t) lanes[g * size + t] = lane_of[t];
      for (std::uint64_t lane = 0; lane < 64; ++lane)
        places[lane] = static_cast<unsigned char>(g * size + place_of[lane]);
      rail[r].lanes[g] = _mm512_load_si512(lanes.data());
      rail[r].places[g] = _mm512_load_si512(places.data());
      rail[r].run[g] = vectors::first((g + 1) * size) & ~vectors::first(g * size);
    }
  }
  return rail;
}

// Whole groups of windows: each window is read once, and every rail takes
// its bytes out of the group's windows with one byte permutation each and
// one store. What a store writes past the rail's run, up to the next run,
// is written over by the next group's. Then the windows left, one at a
// time.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] std::uint64_t encrypt_windows(const char *text, std::uint64_t length,
                                                                             const Zigzags &z, char *cipher) {
  const auto rail = rails_of(z);
  std::array<char *, widest_cycle / 2 + 1> out{};
  std::array<const char *, widest_cycle / 2 + 1> end{};  // where each rail's run ends
  for (std::uint64_t r = 0; r <= z.last; ++r) {
    out[r] = cipher + z.start[r];
    end[r] = r == z.last ? cipher + length : cipher + z.start[r + 1];
  }
  const std::uint64_t window = z.window();
  const __mmask64 whole = vectors::first(window);
  std::uint64_t p = 0;
  for (const std::uint64_t group : {group_of(z), std::uint64_t{1}}) {
    for (; p + group * window <= length; p += group * window) {
      __m512i bytes[largest_group];
      for (std::uint64_t g = 0; g < group; ++g) bytes[g] = vectors::load(text + p + g * window, text + length, whole);
      for (std::uint64_t r = 0; r <= z.last; ++r) {
        __m512i run = _mm512_maskz_permutexvar_epi8(rail[r].run[0], rail[r].lanes[0], bytes[0]);
        for (std::uint64_t g = 1; g < group; ++g)
          run = _mm512_mask_permutexvar_epi8(run, rail[r].run[g], rail[r].lanes[g], bytes[g]);
        vectors::store(out[r], end[r], run, vectors::first(group * rail[r].size));
        out[r] += group * rail[r].size;
      }
    }
  }
  return p;
}

// The reverse: each rail's run for a group is read once, and each window is
// put together from the runs of every rail.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] std::uint64_t decrypt_windows(const char *cipher, std::uint64_t length,
                                                                             const Zigzags &z, char *text) {
  const auto rail = rails_of(z);
  std::array<const char *, widest_cycle / 2 + 1> in{};
  for (std::uint64_t r = 0; r <= z.last; ++r) in[r] = cipher + z.start[r];
  const std::uint64_t window = z.window();
  const __mmask64 whole = vectors::first(window);
  std::uint64_t p = 0;
  for (const std::uint64_t group : {group_of(z), std::uint64_t{1}}) {
    for (; p + group * window <= length; p += group * window) {
      __m512i bytes[largest_group];
      for (std::uint64_t g = 0; g < group; ++g) bytes[g] = _mm512_setzero_si512();
      for (std::uint64_t r = 0; r <= z.last; ++r) {
        const __m512i run = vectors::load(in[r], cipher + length, vectors::first(group * rail[r].size));
        for (std::uint64_t g = 0; g < group; ++g)
          bytes[g] = _mm512_mask_permutexvar_epi8(bytes[g], rail[r].mine, rail[r].places[g], run);
        in[r] += group * rail[r].size;
      }
      for (std::uint64_t g = 0; g < group; ++g) vectors::store(text + p + g * window, text + length, bytes[g], whole);
    }
  }
  return p;
}

#endif

#ifdef __wasm_simd128__

// Rail 0 and the last rail hold one byte of each zig-zag, the offset of
// their number; a middle rail r two, at offsets r and c - r. Seen as a
// matrix with a zig-zag on each row, the text's offsets are its columns,
// and a rail is a column (or two, zipped): 16 zig-zags are read as 16
// rows, turned over into their columns in vector registers, and each rail
// takes its 16 or 32 bytes with one or two stores.
using Block = std::array<v128_t, 16>;
using Columns = std::array<v128_t, widest_cycle>;

v128_t zip_low(v128_t a, v128_t b) {
  return wasm_i8x16_shuffle(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
v128_t zip_high(v128_t a, v128_t b) {
  return wasm_i8x16_shuffle(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}

// Rows in, columns out (and back): zipping row k with row k + 8, byte by
// byte, four times over turns a 16 by 16 matrix over. Kept out of line: a
// browser compiles each function as it is first called, and with this
// inlined in every place, the first run of a large text took twice as long.
[[gnu::noinline]] void turn_over(Block &m) {
  for (int stage = 0; stage < 4; ++stage) {
    Block zipped;
    for (std::size_t k = 0; k < 8; ++k) {
      zipped[2 * k] = zip_low(m[k], m[k + 8]);
      zipped[2 * k + 1] = zip_high(m[k], m[k + 8]);
    }
    m = zipped;
  }
}

// Blocks of 16 zig-zags while a block's loads and stores, which reach up
// to 15 bytes past it, stay inside the text; returns where they stopped.
std::uint64_t block_end(std::uint64_t length, const Zigzags &z) {
  const std::uint64_t block = 16 * z.c;
  return length < block + 16 ? 0 : (length - 16) / block * block;
}

std::uint64_t encrypt_blocks(const char *text, std::uint64_t length, const Zigzags &z, char *cipher) {
  std::array<char *, widest_cycle / 2 + 1> out{};
  for (std::uint64_t r = 0; r <= z.last; ++r) out[r] = cipher + z.start[r];
  const std::uint64_t end = block_end(length, z), strips = (z.c + 15) / 16;
  for (std::uint64_t p = 0; p < end; p += 16 * z.c) {
    Columns column;
    for (std::uint64_t s = 0; s < strips; ++s) {
      Block m;
      for (std::uint64_t j = 0; j < 16; ++j) m[j] = wasm_v128_load(text + p + j * z.c + 16 * s);
      turn_over(m);
      for (std::uint64_t o = 0; o < 16 && 16 * s + o < z.c; ++o) column[16 * s + o] = m[o];
    }
    for (std::uint64_t r = 0; r <= z.last; ++r) {
      if (!z.middle(r)) {
        wasm_v128_store(out[r], column[r]);
        out[r] += 16;
        continue;
      }
      wasm_v128_store(out[r], zip_low(column[r], column[z.c - r]));
      wasm_v128_store(out[r] + 16, zip_high(column[r], column[z.c - r]));
      out[r] += 32;
    }
  }
  return end;
}

// The reverse. A row's store reaches into the start of the next row (or
// block), which is written again after it: within a strip the rows go in
// order, and the strips go last first, since only the last one reaches past
// its row.
std::uint64_t decrypt_blocks(const char *cipher, std::uint64_t length, const Zigzags &z, char *text) {
  std::array<const char *, widest_cycle / 2 + 1> in{};
  for (std::uint64_t r = 0; r <= z.last; ++r) in[r] = cipher + z.start[r];
  const std::uint64_t end = block_end(length, z), strips = (z.c + 15) / 16;
  for (std::uint64_t p = 0; p < end; p += 16 * z.c) {
    Columns column;
    for (std::uint64_t r = 0; r <= z.last; ++r) {
      if (!z.middle(r)) {
        column[r] = wasm_v128_load(in[r]);
        in[r] += 16;
        continue;
      }
      const v128_t a = wasm_v128_load(in[r]), b = wasm_v128_load(in[r] + 16);
      column[r] = wasm_i8x16_shuffle(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
      column[z.c - r] = wasm_i8x16_shuffle(a, b, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
      in[r] += 32;
    }
    for (std::uint64_t s = strips; s-- > 0;) {
      Block m;
      for (std::uint64_t o = 0; o < 16; ++o) m[o] = 16 * s + o < z.c ? column[16 * s + o] : wasm_i64x2_splat(0);
      turn_over(m);
      for (std::uint64_t j = 0; j < 16; ++j) wasm_v128_store(text + p + j * z.c + 16 * s, m[j]);
    }
  }
  return end;
}

#endif

}  // namespace

Build best_build(std::int32_t rails) {
#ifdef VECTORS_AVX512
  static const bool vbmi = cpu::can_run(cpu::Level::avx512, {cpu::Feature::avx512vbmi, cpu::Feature::avx512bw});
  if (vbmi && rails >= 2 && 2 * (static_cast<std::uint64_t>(rails) - 1) <= widest_cycle) return Build::vbmi;
#elif defined(__wasm_simd128__)
  if (rails >= 2 && 2 * (static_cast<std::uint64_t>(rails) - 1) <= widest_cycle) return Build::simd128;
#else
  (void)rails;
#endif
  return Build::portable;
}

namespace {

// How far the vector build `build` gets from the start, whole zig-zags at a
// time (none for the portable build); the bytes after that go one by one.
std::uint64_t encrypt_vectors([[maybe_unused]] std::string_view text, [[maybe_unused]] const Zigzags &z,
                              [[maybe_unused]] char *cipher, [[maybe_unused]] Build build) {
#ifdef VECTORS_AVX512
  if (build == Build::vbmi) return encrypt_windows(text.data(), text.size(), z, cipher);
#endif
#ifdef __wasm_simd128__
  if (build == Build::simd128) return encrypt_blocks(text.data(), text.size(), z, cipher);
#endif
  return 0;
}

std::uint64_t decrypt_vectors([[maybe_unused]] std::string_view cipher, [[maybe_unused]] const Zigzags &z,
                              [[maybe_unused]] char *text, [[maybe_unused]] Build build) {
#ifdef VECTORS_AVX512
  if (build == Build::vbmi) return decrypt_windows(cipher.data(), cipher.size(), z, text);
#endif
#ifdef __wasm_simd128__
  if (build == Build::simd128) return decrypt_blocks(cipher.data(), cipher.size(), z, text);
#endif
  return 0;
}

}  // namespace

void encrypt(std::string_view text, std::int32_t rails, std::span<char> cipher, Build build) {
  if (build != Build::portable && text.size() > static_cast<std::size_t>(rails)) {
    const Zigzags z(text.size(), rails);
    for (std::uint64_t p = encrypt_vectors(text, z, cipher.data(), build); p < text.size(); ++p)
      cipher[z.index(p)] = text[p];
    return;
  }
  walk_rails(text.size(), rails, [&](std::size_t p, std::size_t i, std::size_t) { cipher[i] = text[p]; });
}

void decrypt(std::string_view cipher, std::int32_t rails, std::span<char> text, Build build) {
  if (build != Build::portable && cipher.size() > static_cast<std::size_t>(rails)) {
    const Zigzags z(cipher.size(), rails);
    for (std::uint64_t p = decrypt_vectors(cipher, z, text.data(), build); p < cipher.size(); ++p)
      text[p] = cipher[z.index(p)];
    return;
  }
  walk_rails(cipher.size(), rails, [&](std::size_t p, std::size_t i, std::size_t) { text[p] = cipher[i]; });
}

}  // namespace railfence
