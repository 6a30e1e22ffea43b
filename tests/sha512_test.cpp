// The SHA-512 engine against published and independently computed digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lanes.hpp"
#include "sha512.hpp"
#include "trace.hpp"

namespace {

std::string digest(const std::string &message) { return SHA512CryptoServiceProvider().Hashing(message); }

struct DigestCase {
  const char *name;
  std::string message;
  const char *digest;
};

void PrintTo(const DigestCase &c, std::ostream *os) { *os << c.name; }

class Digests : public testing::TestWithParam<DigestCase> {};

TEST_P(Digests, MatchTheStandard) { EXPECT_EQ(digest(GetParam().message), GetParam().digest); }

std::string high_bytes() {
  std::string bytes;
  for (int c = 0x80; c <= 0xFF; ++c) bytes.push_back(static_cast<char>(c));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Table, Digests,
                         testing::Values(DigestCase{"Abc", "abc",
                                                    "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a21"
                                                    "92992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
                                         DigestCase{"Empty", "",
                                                    "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47"
                                                    "d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
                                         DigestCase{"TwoBlocks896Bits",
                                                    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoij"
                                                    "klmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
                                                    "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb688901850"
                                                    "1d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
                                         DigestCase{"MillionA", std::string(1000000, 'a'),
                                                    "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde"
                                                    "0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
                                         DigestCase{"OneBlockAt111Bytes", std::string(111, 'x'),
                                                    "9a2a120825c2319867758ec277924f6faa254968bf752046dacdd948d8ad299b10"
                                                    "359fd04bfd7d3810b5fa1b16a294236138baff981cbb85248478053ac4d3dd"},
                                         DigestCase{"TwoBlocksAt112Bytes", std::string(112, 'x'),
                                                    "a3722b515ef40c910f2419f6e0da8ca51d410114ce6272faae64045f9e9f630e7f"
                                                    "a8dd5a3243c9860b899d148c3da4bc0f9e07454542604d030bb55531fe0d5b"},
                                         DigestCase{"HighBytes", high_bytes(),
                                                    "fd68692d2387e4c118cd0f3e75418a70e9e633f21df2e6fc02b193d587c74308c0"
                                                    "a2d24e3ffeac51c6b9bf8bee3f2d833bcfefb7c63b63b0585eee518b7893b2"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Sha512, PaddedEndHoldsOneOrTwoBlocks) {
  for (const std::size_t length : {0, 1, 110, 111, 112, 127, 128, 129, 239, 240, 255, 256}) {
    SHA512CryptoServiceProvider engine;
    engine.Hashing(std::string(length, 'q'));
    EXPECT_EQ(engine.WordIndex, length % 128 <= 111 ? 16U : 32U) << length;
    EXPECT_EQ(engine.ByteIndex, 0) << length;
  }
}

// Every build this processor runs agrees with the portable one.
TEST(Sha512, AllBuildsOfTheCompressionAgree) {
  using E = SHA512CryptoServiceProvider;
  const E::Build best = E::BestBuild();
  if (best == E::Build::portable) GTEST_SKIP() << "AVX2 is not run here";
  std::mt19937_64 random(3);
  const E engine;
  for (int round = 0; round < 200; ++round) {
    std::array<std::uint64_t, 16> block{};
    std::array<std::uint64_t, 8> portable{};
    for (auto &word : block) word = random();
    for (auto &word : portable) word = random();
    std::array<std::uint64_t, 8> avx2 = portable, avx512 = portable;
    E::ProcessBlockPortable(block.data(), portable.data(), engine.RoundConstants.data());
    E::ProcessBlockAvx2(block.data(), avx2.data(), engine.RoundConstants.data());
    EXPECT_EQ(avx2, portable);
    if (best != E::Build::avx512) continue;
    E::ProcessBlockAvx512(block.data(), avx512.data(), engine.RoundConstants.data());
    EXPECT_EQ(avx512, portable);
  }
}

// Whole blocks of message bytes, read big-endian, give what the portable
// compression gives block by block: pairs, an odd one, none.
TEST(Sha512, MessageBlocksAgreeWithTheBlockByBlockCompression) {
  using E = SHA512CryptoServiceProvider;
  std::mt19937_64 random(7);
  const E engine;
  std::vector<unsigned char> message(std::size_t{5} * 128);
  for (auto &byte : message) byte = static_cast<unsigned char>(random());
  for (std::size_t count = 0; count <= 5; ++count) {
    std::array<std::uint64_t, 8> expected{};
    E::InitialState(expected.data());
    std::array<std::uint64_t, 8> best = expected, avx2 = expected, avx512 = expected;
    for (std::size_t m = 0; m < count; ++m) {
      std::array<std::uint64_t, 16> block{};
      for (std::size_t i = 0; i < 128; ++i) block[i / 8] = block[i / 8] << 8 | message[128 * m + i];
      E::ProcessBlockPortable(block.data(), expected.data(), engine.RoundConstants.data());
    }
    E::ProcessMessage(message.data(), count, best.data(), engine.RoundConstants.data());
    EXPECT_EQ(best, expected) << count << " blocks";
    if (E::BestBuild() == E::Build::portable) continue;
    E::ProcessMessageAvx2(message.data(), count, avx2.data(), engine.RoundConstants.data());
    EXPECT_EQ(avx2, expected) << count << " blocks";
    if (E::BestBuild() != E::Build::avx512) continue;
    E::ProcessMessageAvx512(message.data(), count, avx512.data(), engine.RoundConstants.data());
    EXPECT_EQ(avx512, expected) << count << " blocks";
  }
}

TEST(Sha512, BitFunctions) {
  using E = SHA512CryptoServiceProvider;
  EXPECT_EQ(E::CircularRightRotate(1, 1), 0x8000000000000000U);
  EXPECT_EQ(E::CircularRightRotate(0x10, 68), 1U);  // taken modulo 64
  EXPECT_EQ(E::CH(0xF0, 0xAA, 0x55), 0xA5U);
  EXPECT_EQ(E::MAJ(0xF0, 0xCC, 0xAA), 0xE8U);
  EXPECT_EQ(E::SSIG0(0x80), (0x80ULL >> 1) ^ (0x80ULL >> 8 | 0x80ULL << 56) ^ (0x80ULL >> 7));
}

// The traced blocks end where the engine does: the last one's hash value is
// the digest, at every padding case and across blocks.
TEST(Sha512Trace, LastBlockLeavesTheDigest) {
  for (const std::size_t length : {0, 3, 111, 112, 128, 300}) {
    std::string message;
    for (std::size_t k = 0; k < length; ++k) message.push_back(static_cast<char>(k * 37 + 11));
    const std::size_t blocks = sha512_trace::block_count(length);
    EXPECT_EQ(blocks, (length + 17 + 127) / 128) << length;
    sha512_trace::Block last = sha512_trace::trace_block(message, blocks - 1);
    std::string hex;
    char digits[17];
    for (const auto word : last.after) {
      std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(word));
      hex += digits;
    }
    EXPECT_EQ(hex, digest(message)) << length;
    EXPECT_EQ(last.working[0], last.before) << length;
    if (blocks > 1) {
      EXPECT_EQ(sha512_trace::trace_block(message, blocks - 2).after, last.before) << length;
    }
  }
}

// The first round of "abc", as the standard's worked example prints it.
TEST(Sha512Trace, FirstRoundOfAbc) {
  const sha512_trace::Block block = sha512_trace::trace_block("abc", 0);
  const sha512_trace::State expected = {0xf6afceb8bcfcddf5, 0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                        0x58cb02347ab51f91, 0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b};
  EXPECT_EQ(block.working[1], expected);
  EXPECT_EQ(block.schedule[0], 0x6162638000000000U);
  EXPECT_EQ(block.schedule[15], 24U);
}

}  // namespace

// The kernels that hash many one-block messages at once: every build that
// runs here gives the digest engine's digests, for every length a block
// holds, in every lane, and the fourth word from fewer rounds agrees.
class Lanes : public ::testing::TestWithParam<sha512_lanes::Build> {};
constexpr const char *build_names[] = {"Portable", "Simd128", "Avx2", "Avx512"};

TEST_P(Lanes, GiveTheEnginesDigestsInEveryLane) {
  using namespace sha512_lanes;
  const Build build = GetParam();
  if (!runs_here(build)) GTEST_SKIP() << name(build) << " is not run here";
  std::string failures;
  for (std::size_t length = 0; length <= most_bytes; ++length) {
    // Eight messages of lengths round this one, each lane its own bytes.
    Blocks blocks{};
    std::string messages[group];
    for (std::size_t k = 0; k < group; ++k) {
      // Lengths up to 7 alike in every lane at first, for the short kernel.
      const std::size_t n = length <= 7 ? length : (length + 13 * k) % (most_bytes + 1);
      for (std::size_t i = 0; i < n; ++i) messages[k] += static_cast<char>((i * 31 + k * 7 + length) % 256);
      put(blocks, k, messages[k]);
    }
    Word words[8][group];
    Word fourth[group], short_fourth[group];
    digests(build, blocks, words);
    fourth_words(build, blocks, fourth);
    // Blocks of messages of up to 7 bytes hold zeros in words 1 to 14.
    const bool all_short =
        std::all_of(std::begin(messages), std::end(messages), [](const std::string &m) { return m.size() <= 7; });
    if (all_short) short_fourth_words(build, blocks, short_fourth);
    for (std::size_t k = 0; k < group; ++k) {
      std::string hex;
      for (const auto &row : words) {
        char word[17];
        std::snprintf(word, sizeof word, "%016llx", static_cast<unsigned long long>(row[k]));
        hex += word;
      }
      if (hex != digest(messages[k]) || fourth[k] != words[3][k] || (all_short && short_fourth[k] != words[3][k]))
        failures += " length " + std::to_string(messages[k].size()) + " lane " + std::to_string(k);
    }
  }
  EXPECT_EQ(failures, "");
}

INSTANTIATE_TEST_SUITE_P(Builds, Lanes,
                         ::testing::Values(sha512_lanes::Build::portable, sha512_lanes::Build::simd128,
                                           sha512_lanes::Build::avx2, sha512_lanes::Build::avx512),
                         [](const auto &info) { return std::string(build_names[static_cast<int>(info.param)]); });

// The build chosen is the widest this processor and the cap allow.
TEST(Lanes, TheBestBuildRunsHere) {
  const sha512_lanes::Build best = sha512_lanes::best_build();
  EXPECT_TRUE(sha512_lanes::runs_here(best));
  for (const auto wider : {sha512_lanes::Build::avx2, sha512_lanes::Build::avx512}) {
    if (wider > best) {
      EXPECT_FALSE(sha512_lanes::runs_here(wider)) << sha512_lanes::name(wider);
    }
  }
}
