// The SHA-512 digest of FIPS 180-4: the message is padded to whole 1024-bit
// blocks and the compression function runs over them, one block at a time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "text.hpp"

class SHA512CryptoServiceProvider {
 public:
  using Word = std::uint64_t;

  SHA512CryptoServiceProvider();

  // The digest of the message as 128 lower-case hexadecimal digits. Only the
  // first call on an object gives the SHA-512 digest: a second one would go
  // on from the first one's final hash value.
  std::string Hashing(Text message);

  // The bit functions of the standard (Ch, Maj, Σ0, Σ1, σ0, σ1).
  static Word CircularRightRotate(Word x, int n) { return std::rotr(x, n); }
  // Ch and Maj in forms of three and four operations that give the same bits.
  static Word CH(Word x, Word y, Word z) { return z ^ (x & (y ^ z)); }
  static Word MAJ(Word x, Word y, Word z) { return ((x ^ y) & (y ^ z)) ^ y; }
  static Word BSIG0(Word x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
  static Word BSIG1(Word x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
  static Word SSIG0(Word x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
  static Word SSIG1(Word x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }

  static void InitialState(Word *H);

  // Compresses one 16-word block into the 8-word state, with the round
  // constants K. ProcessBlock picks the fastest build this processor runs;
  // the builds are open to tests.
  static void ProcessBlock(const Word *block, Word *state, const Word *K);
  static void ProcessBlockPortable(const Word *block, Word *state, const Word *K);
  static void ProcessBlockAvx2(const Word *block, Word *state, const Word *K);
  static void ProcessBlockAvx512(const Word *block, Word *state, const Word *K);
  // Compresses `count` whole blocks of message bytes, each read as 16
  // big-endian words, one after another: as ProcessBlock on each in turn.
  // The AVX2 and AVX-512 builds read two blocks at a time and make their
  // schedules together.
  static void ProcessMessage(const unsigned char *message, std::size_t count, Word *state, const Word *K);
  static void ProcessMessageAvx2(const unsigned char *message, std::size_t count, Word *state, const Word *K);
  static void ProcessMessageAvx512(const unsigned char *message, std::size_t count, Word *state, const Word *K);
  enum class Build { portable, avx2, avx512 };  // in order: each needs the one before
  static Build BestBuild();

  void AppendByte(std::uint8_t b);
  void AppendWord(Word w);

  std::array<Word, 8> HashValue{};
  std::array<Word, 80> RoundConstants{};
  // The padded end of the message: its last partial block, the bit 1, the
  // zero bits and the 128-bit length. The whole blocks before it are read
  // straight from the message, so the message is never copied.
  std::unique_ptr<Word[]> PaddedMessage;
  std::size_t WordIndex = 0;
  int ByteIndex = 0;
};
