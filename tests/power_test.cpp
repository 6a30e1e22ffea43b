// The modular power and the checks of the key agreement.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "power.hpp"

namespace {

// The power one multiplication at a time, in 128 bits: a second method for
// moderate exponents.
std::int64_t slow_power(std::int64_t base, std::int64_t exponent, std::int64_t modulus) {
  __extension__ using Wide = __int128;
  Wide result = 1 % modulus;
  for (std::int64_t i = 0; i < exponent; ++i) result = result * base % modulus;  // keeps the sign of the power
  return static_cast<std::int64_t>(result);
}

struct PowerCase {
  std::int64_t base, exponent, modulus, expected;
};

// A readable, stable name: base, exponent and modulus, as in 2_5_23.
std::string name_of(const PowerCase &c) {
  std::string name;
  for (const std::int64_t n : {c.base, c.exponent, c.modulus}) {
    std::string number = std::to_string(n);
    if (n < 0) number.replace(0, 1, "minus");
    name += (name.empty() ? "" : "_") + number;
  }
  return name;
}

void PrintTo(const PowerCase &c, std::ostream *os) { *os << name_of(c); }

class Powers : public testing::TestWithParam<PowerCase> {};

TEST_P(Powers, GiveTheTruncatingRemainder) {
  const PowerCase &c = GetParam();
  EXPECT_EQ(power(c.base, c.exponent, c.modulus), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Powers,
                         testing::Values(PowerCase{2, 5, 23, 9}, PowerCase{9, 17, 23, 3}, PowerCase{2, 17, 23, 18},
                                         PowerCase{18, 5, 23, 3},  // both secrets of the example are 3
                                         PowerCase{10, 1, 7, 3},   // an exponent of 1 reduces too
                                         PowerCase{5, 0, 23, 1}, PowerCase{0, 0, 23, 1}, PowerCase{7, 0, 1, 0},
                                         PowerCase{0, 5, 23, 0}, PowerCase{-2, 3, 7, -1},  // the power's sign
                                         PowerCase{-2, 2, 7, 4}, PowerCase{-7, 3, 7, 0},
                                         PowerCase{2147483647, 2147483647, 2147483629, 629097},
                                         PowerCase{-2147483648LL, 3, 2147483647, -1},
                                         PowerCase{4294967301LL, 2, 23, 13}),  // a base past 2^32
                         [](const auto &info) { return name_of(info.param); });

TEST(Power, AgreesWithOneMultiplicationAtATime) {
  std::mt19937_64 random(9);
  for (int round = 0; round < 2000; ++round) {
    const auto base = static_cast<std::int64_t>(random() % 4294967296) - 2147483648;
    const auto exponent = static_cast<std::int64_t>(random() % 300);
    const auto modulus = static_cast<std::int64_t>(random() % 2147483646) + 1;
    EXPECT_EQ(power(base, exponent, modulus), slow_power(base, exponent, modulus))
        << base << "^" << exponent << " mod " << modulus;
  }
}

TEST(Power, BothSecretsAgreeForLargeNumbers) {
  const std::int64_t p = 2147483647, g = 7;  // 7 is a primitive root of this prime
  for (const std::int64_t a : {123456789LL, 2147483646LL}) {
    const std::int64_t b = 987654321;
    EXPECT_EQ(power(power(g, b, p), a, p), power(power(g, a, p), b, p));
  }
}

TEST(Checks, Primes) {
  for (const std::int64_t n : {2, 3, 5, 23, 65537, 2147483647}) EXPECT_TRUE(is_prime(n)) << n;
  for (const std::int64_t n : {0LL, 1LL, 4LL, 15LL, 65536LL, 2147483646LL, 46349LL * 46351})
    EXPECT_FALSE(is_prime(n)) << n;
}

TEST(Checks, PrimitiveRoots) {
  EXPECT_TRUE(is_primitive_root(5, 23));
  EXPECT_TRUE(is_primitive_root(28, 23));   // 28 is 5 modulo 23
  EXPECT_TRUE(is_primitive_root(-18, 23));  // and so is -18
  EXPECT_TRUE(is_primitive_root(7, 2147483647));
  EXPECT_TRUE(is_primitive_root(1, 2));
  EXPECT_FALSE(is_primitive_root(2, 23));  // its order is 11
  EXPECT_FALSE(is_primitive_root(0, 23));
  EXPECT_FALSE(is_primitive_root(23, 23));
  EXPECT_FALSE(is_primitive_root(1, 7));
}

}  // namespace
