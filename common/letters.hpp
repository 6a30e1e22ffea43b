// Reading the letters out of a text for the Playfair programs: upper case
// counts as lower case and every byte that is not a letter is left out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// The lower-case letter that a byte stands for, or 0 when it is no letter.
constexpr char letter_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? static_cast<char>(c) : '\0';
}

// Keeps only the text's letters, in place and in lower case, with the letter
// `from` read as `to` (the one a square has no cell for).
//
// Taken 64 bytes at a time: each chunk is first mapped without branches, so
// the compiler runs it on vectors; a chunk of letters only, the usual case,
// then moves (or stays) whole, and only a chunk with other bytes in it is
// compacted byte by byte. Compacting every byte in place would make each
// store wait on the load beside it.
inline void keep_letters(std::string &text, char from, char to) {
  char *const bytes = text.data();
  const std::size_t size = text.size();
  std::size_t n = 0;
  for (std::size_t at = 0; at < size; at += 64) {
    const std::size_t length = std::min<std::size_t>(64, size - at);
    char *const chunk = bytes + at;
    unsigned char others = 0;
    for (std::size_t k = 0; k < length; ++k) {
      const auto lower = static_cast<unsigned char>(chunk[k] | 0x20);
      const bool letter = static_cast<unsigned char>(lower - 'a') < 26;
      const char mapped = lower == static_cast<unsigned char>(from) ? to : static_cast<char>(lower);
      chunk[k] = letter ? mapped : '\0';
      others |= letter ? 0 : 1;
    }
    if (others == 0) {
      if (n != at) std::memmove(bytes + n, chunk, length);
      n += length;
    } else {
      for (std::size_t k = 0; k < length; ++k) {
        bytes[n] = chunk[k];
        n += chunk[k] != '\0' ? 1 : 0;
      }
    }
  }
  text.resize(n);
}
