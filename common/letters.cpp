#include "letters.hpp"

// Built by GCC and Clang for x86-64, but not for Windows, where GCC does not
// align the stack for 64-byte vectors.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#include <immintrin.h>
#define LETTERS_VBMI2 1
#endif

namespace {

// From the last filler to the first, the run of letters above it moves up by
// the number of fillers still below it.
void make_room_portable(std::span<char> text, std::span<const std::uint64_t> filler) {
  std::size_t below = 0;  // fillers in the text
  for (const std::uint64_t word : filler) below += static_cast<std::size_t>(std::popcount(word));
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

#ifdef LETTERS_VBMI2

// The letter places of the 64 bytes that start at byte 64c: the fillers'
// bits for the 32 pairs there, spread onto the odd places, and turned over.
[[gnu::target("bmi2")]] std::uint64_t letter_places(std::span<const std::uint64_t> filler, std::size_t c) {
  const std::uint64_t word = c / 2 < filler.size() ? filler[c / 2] : 0;
  const std::uint64_t bits = c % 2 == 0 ? word & 0xFFFFFFFF : word >> 32;
  return ~_pdep_u64(bits, 0xAAAAAAAAAAAAAAAA);
}

// The first n of 64 places.
std::uint64_t first(std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// From the last 64 bytes to the first: the letters each 64 bytes need are
// loaded from below and spread over the letter places. Their source lies
// below all that is written so far, since every filler moves the letters
// above it up.
[[gnu::target("avx512f,avx512bw,avx512vbmi2,bmi2")]] void make_room_vbmi2(std::span<char> text,
                                                                          std::span<const std::uint64_t> filler) {
  std::size_t below = 0;
  for (const std::uint64_t word : filler) below += static_cast<std::size_t>(std::popcount(word));
  char *const bytes = text.data();
  for (std::size_t c = (text.size() + 63) / 64; c-- > 0;) {
    const std::size_t length = std::min<std::size_t>(64, text.size() - 64 * c);
    const std::uint64_t places = letter_places(filler, c) & first(length);
    const auto letters = static_cast<std::size_t>(std::popcount(places));
    below -= length - letters;
    const __m512i run = _mm512_maskz_loadu_epi8(first(letters), bytes + 64 * c - below);
    _mm512_mask_storeu_epi8(bytes + 64 * c, first(length), _mm512_maskz_expand_epi8(places, run));
  }
}

// From the first 64 bytes to the last: the letter places are packed
// together and stored where the kept bytes end.
[[gnu::target("avx512f,avx512bw,avx512vbmi2,bmi2")]] std::size_t remove_vbmi2(std::span<char> text,
                                                                              std::span<const std::uint64_t> filler) {
  char *const bytes = text.data();
  std::size_t kept = 0;
  for (std::size_t c = 0; 64 * c < text.size(); ++c) {
    const std::size_t length = std::min<std::size_t>(64, text.size() - 64 * c);
    const std::uint64_t places = letter_places(filler, c) & first(length);
    const __m512i chunk = _mm512_maskz_loadu_epi8(first(length), bytes + 64 * c);
    const auto letters = static_cast<std::size_t>(std::popcount(places));
    _mm512_mask_storeu_epi8(bytes + kept, first(letters), _mm512_maskz_compress_epi8(places, chunk));
    kept += letters;
  }
  return kept;
}

#endif

}  // namespace

FillerBuild best_filler_build() {
#ifdef LETTERS_VBMI2
  static const bool vbmi2 = __builtin_cpu_supports("avx512vbmi2") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                            __builtin_cpu_supports("bmi2") != 0;
  if (vbmi2) return FillerBuild::vbmi2;
#endif
  return FillerBuild::portable;
}

void make_room_for_fillers(std::span<char> text, std::span<const std::uint64_t> filler, FillerBuild build) {
#ifdef LETTERS_VBMI2
  if (build == FillerBuild::vbmi2) return make_room_vbmi2(text, filler);
#endif
  (void)build;
  make_room_portable(text, filler);
}

std::size_t remove_fillers(std::span<char> text, std::span<const std::uint64_t> filler, FillerBuild build) {
#ifdef LETTERS_VBMI2
  if (build == FillerBuild::vbmi2) return remove_vbmi2(text, filler);
#endif
  (void)build;
  return remove_portable(text, filler);
}
