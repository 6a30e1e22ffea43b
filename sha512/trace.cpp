/*
 * Rebuilds the padding of a message and replays SHA-512 up to one chosen block, keeping that
 * block's intermediate values. The blocks before it go through the engine's portable compression,
 * which leaves in `before` the hash value the chosen one starts from. Its schedule and rounds are
 * then worked out in plain steps with the engine's bit functions and round constants.
 */
#include "trace.hpp"

#include <algorithm>

namespace sha512_trace {

namespace {

using Engine = SHA512CryptoServiceProvider;

// The 16 words of block `index` of the padded message.
std::array<Word, 16> padded_block(std::string_view message, std::size_t index) {
  const std::size_t n = message.size();
  const std::size_t total = 128 * block_count(n);
  std::array<Word, 16> words{};
  for (std::size_t k = 0; k < 128; ++k) {
    const std::size_t at = 128 * index + k;
    unsigned char byte = 0;
    // Only the last 8 of the 16 length bytes are computed; the upper 8 stay zero.
    if (at < n)
      byte = static_cast<unsigned char>(message[at]);
    else if (at == n)
      byte = 0x80;
    else if (at >= total - 8)
      byte = static_cast<unsigned char>((Word{n} * 8) >> (8 * (total - 1 - at)));
    words[k / 8] = words[k / 8] << 8 | byte;
  }
  return words;
}

}  // namespace

// The byte 0x80 and 16 length bytes must fit behind the message: 111 bytes give 127 / 128 + 1 = 1
// block, 112 give 128 / 128 + 1 = 2.
std::size_t block_count(std::size_t message_length) { return (message_length + 16) / 128 + 1; }

Block trace_block(std::string_view message, std::size_t index) {
  const Engine engine;
  const Word *K = engine.RoundConstants.data();
  Block block;
  Engine::InitialState(block.before.data());
  for (std::size_t b = 0; b < index; ++b)
    Engine::ProcessBlockPortable(padded_block(message, b).data(), block.before.data(), K);

  // The schedule and the rounds as the standard writes them.
  const std::array<Word, 16> words = padded_block(message, index);
  Word *W = block.schedule.data();
  std::copy(words.begin(), words.end(), W);
  for (int t = 16; t < 80; ++t) W[t] = Engine::SSIG1(W[t - 2]) + W[t - 7] + Engine::SSIG0(W[t - 15]) + W[t - 16];
  State v = block.before;
  block.working[0] = v;
  for (std::size_t t = 0; t < 80; ++t) {
    auto &[a, b, c, d, e, f, g, h] = v;
    Round &r = block.rounds[t];
    r = {Engine::BSIG1(e), Engine::CH(e, f, g), K[t], W[t], 0, Engine::BSIG0(a), Engine::MAJ(a, b, c), 0};
    r.t1 = h + r.sigma1 + r.ch + r.k + r.w;
    r.t2 = r.sigma0 + r.maj;
    const Word t1 = r.t1, t2 = r.t2;
    // The order matters: going from h down to a, each word takes its neighbour's value before that
    // is overwritten.
    h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    block.working[t + 1] = v;
  }
  for (std::size_t i = 0; i < 8; ++i) block.after[i] = block.before[i] + v[i];
  return block;
}

}  // namespace sha512_trace
