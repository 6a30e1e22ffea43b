// The Vigenere cipher: the text byte at position j is shifted by the key
// letter at position j modulo the key's length. Letters move within their own
// case; any other byte is copied unchanged but still uses up a key letter.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame.hpp"
#include "quote.hpp"
#include "shift.hpp"

namespace vigenere {

// What makes a key unusable for this text, or an empty text when it is fine.
inline std::string key_problem(std::string_view key, std::string_view text) {
  for (const char c : key)
    if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return "key " + quote(key) + " must hold letters only";
  if (key.empty() && !text.empty()) return missing_key;
  return {};
}

// How far a key letter shifts: its place in the alphabet, a or A by 0.
inline int shift_of(char key_letter) { return (key_letter | 0x20) - 'a'; }

// Shifts every byte by its key letter's place in the alphabet, times direction.
inline void shift_by_key(std::span<char> text, std::string_view key, int direction) {
  std::vector<std::uint8_t> shifts;
  shifts.reserve(key.size());
  for (const char c : key) shifts.push_back(alphabet_shift(std::int64_t{direction} * shift_of(c)));
  shift_letters(text, shifts);
}

// Both expect a key without a problem for the text.
inline void encrypt(std::span<char> text, std::string_view key) { shift_by_key(text, key, +1); }
inline void decrypt(std::span<char> text, std::string_view key) { shift_by_key(text, key, -1); }

}  // namespace vigenere
