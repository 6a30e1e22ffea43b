#include "railfence.hpp"

#include <array>
#include <cstring>

#include "cpu.hpp"
#include "vectors.hpp"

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

}  // namespace

Build best_build(std::int32_t rails) {
#ifdef VECTORS_AVX512
  static const bool vbmi = cpu::can_run(cpu::Level::avx512, {cpu::Feature::avx512vbmi, cpu::Feature::avx512bw});
  if (vbmi && rails >= 2 && 2 * (static_cast<std::uint64_t>(rails) - 1) <= widest_cycle) return Build::vbmi;
#else
  (void)rails;
#endif
  return Build::portable;
}

void encrypt(std::string_view text, std::int32_t rails, std::span<char> cipher, Build build) {
#ifdef VECTORS_AVX512
  if (build == Build::vbmi && text.size() > static_cast<std::size_t>(rails)) {
    const Zigzags z(text.size(), rails);
    for (std::uint64_t p = encrypt_windows(text.data(), text.size(), z, cipher.data()); p < text.size(); ++p)
      cipher[z.index(p)] = text[p];
    return;
  }
#endif
  (void)build;
  walk_rails(text.size(), rails, [&](std::size_t p, std::size_t i, std::size_t) { cipher[i] = text[p]; });
}

void decrypt(std::string_view cipher, std::int32_t rails, std::span<char> text, Build build) {
#ifdef VECTORS_AVX512
  if (build == Build::vbmi && cipher.size() > static_cast<std::size_t>(rails)) {
    const Zigzags z(cipher.size(), rails);
    for (std::uint64_t p = decrypt_windows(cipher.data(), cipher.size(), z, text.data()); p < cipher.size(); ++p)
      text[p] = cipher[z.index(p)];
    return;
  }
#endif
  (void)build;
  walk_rails(cipher.size(), rails, [&](std::size_t p, std::size_t i, std::size_t) { text[p] = cipher[i]; });
}

}  // namespace railfence
