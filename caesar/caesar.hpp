// The Caesar shift: every letter moves the key's number of places along the
// alphabet, keeping its case; any other byte is copied unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "shift.hpp"

namespace caesar {

inline void encrypt(std::span<char> text, std::int32_t key) { shift_letters(text, {alphabet_shift(key)}); }

inline void decrypt(std::span<char> text, std::int32_t key) {
  shift_letters(text, {alphabet_shift(-std::int64_t{key})});
}

}  // namespace caesar
