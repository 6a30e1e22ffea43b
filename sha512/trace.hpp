// SHA-512 one block at a time, with every step kept: the padded message's
// blocks, a block's message schedule W0..W79, and the eight working words
// after each of its 80 rounds. For a learner who wants to watch the engine
// work; the digest itself is never made this way.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "sha512.hpp"

namespace sha512_trace {

using Word = SHA512CryptoServiceProvider::Word;
using State = std::array<Word, 8>;

// The message padded as the standard pads it: the bytes, 0x80, zeros and
// the length in bits as 128 bits, to a whole number of 128-byte blocks.
std::size_t block_count(std::size_t message_length);

// What one round computes from the working words before it.
struct Round {
  Word sigma1 = 0;  // Σ1(e)
  Word ch = 0;      // Ch(e, f, g)
  Word k = 0;       // the round constant K_t
  Word w = 0;       // the schedule word W_t
  Word t1 = 0;      // h + Σ1(e) + Ch(e, f, g) + K_t + W_t
  Word sigma0 = 0;  // Σ0(a)
  Word maj = 0;     // Maj(a, b, c)
  Word t2 = 0;      // Σ0(a) + Maj(a, b, c)
};

struct Block {
  std::array<Word, 80> schedule{};  // W0..W79
  std::array<Round, 80> rounds{};   // round t + 1's inside, for t from 0
  std::array<State, 81> working{};  // a..h before the first round and after each
  State before{};                   // the hash value the block starts from
  State after{};                    // and the one it leaves
};

// Block `index` (from 0) of the padded message, compressed from the hash
// value that the blocks before it leave.
Block trace_block(std::string_view message, std::size_t index);

}  // namespace sha512_trace
