// The cipher steps of caesar, vigenere and railfence, called directly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shift.hpp"

#include "caesar.hpp"
#include "railfence.hpp"
#include "vigenere.hpp"

namespace {

// Compares the fast cipher routines with slow, simple rules: letter shifts with a byte-by-byte
// rule, the rail fence with a literal walk along the zig-zag. Fixed answers stand beside these, so
// that a mistake shared by both sides still shows. Round trips over all byte values prove that
// bytes other than letters survive. Vector builds are called only where the processor has the
// instructions, and the random texts use fixed seeds, so a failure can be repeated.
std::string all_bytes() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  return bytes;
}

TEST(Caesar, EveryKeyRestoresEveryByte) {
  const std::string original = all_bytes();
  // The last key is written as a subtraction because 2147483648 is no 32-bit int and the list
  // would then mix types. It has no positive counterpart either, so a decrypt that merely negated
  // the key would overflow.
  for (const std::int32_t key : {0, 1, 13, 25, 26, 27, 52, -1, -26, -27, 2147483647, -2147483647 - 1}) {
    std::string text = original;
    caesar::encrypt(text, key);
    caesar::decrypt(text, key);
    EXPECT_EQ(text, original) << "key " << key;
  }
}

TEST(Caesar, ShiftsLettersWithinTheirCaseOnly) {
  // The four signs are the direct neighbours of the letter ranges: { follows z, @ precedes A, `
  // precedes a and [ follows Z.
  std::string text = "azAZ09{@`[";
  caesar::encrypt(text, 1);
  EXPECT_EQ(text, "baBA09{@`[");
}

// Both builds of the vector loop, on every byte, every shift and a pattern
// whose length does not divide the block.
TEST(ShiftLetters, PortableAndAvx2AgreeWithTheByteRule) {
  std::string text;
  for (int round = 0; round < 40; ++round) text += all_bytes();
  // Thirteen shifts, not all 26. As 13 and 256 share no factor, each byte value meets a different
  // shift in every round and has met all thirteen after 13 of the 40 rounds.
  const std::vector<std::uint8_t> shifts = {0, 1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 25, 24};
  std::string expected = text;
  for (std::size_t i = 0; i < expected.size(); ++i)
    expected[i] = static_cast<char>(shift_byte(static_cast<unsigned char>(expected[i]), shifts[i % shifts.size()]));

  std::string portable = text;
  shift_letters_portable(portable, shifts);
  EXPECT_EQ(portable, expected);
  // Placed after the portable check, so that a machine without AVX2 still tests that build.
  // Running the other one there would be an illegal instruction.
  if (!have_avx2()) GTEST_SKIP() << "AVX2 is not run here";
  std::string avx2 = text;
  shift_letters_avx2(avx2, shifts);
  EXPECT_EQ(avx2, expected);
}

// Plain letters with fixed answers, in lengths around the vector widths,
// so that a build which skips or repeats the last bytes shows.
struct FixedShift {
  const char *name;
  std::string text;
  // Starts again from the front when the text is longer, so {1} moves each letter by one.
  std::vector<std::uint8_t> shifts;
  std::string expected;
};

void PrintTo(const FixedShift &c, std::ostream *os) { *os << c.name; }

class FixedShifts : public testing::TestWithParam<FixedShift> {};

TEST_P(FixedShifts, PortableBuild) {
  std::string text = GetParam().text;
  shift_letters_portable(text, GetParam().shifts);
  EXPECT_EQ(text, GetParam().expected);
}

TEST_P(FixedShifts, Avx2Build) {
  if (!have_avx2()) GTEST_SKIP() << "AVX2 is not run here";
  std::string text = GetParam().text;
  shift_letters_avx2(text, GetParam().shifts);
  EXPECT_EQ(text, GetParam().expected);
}

// Repeats the letters past the length and then cuts, so cycle("ab", 5) is ababa. `letters` must
// not be empty unless the length is 0, or the loop would not end.
std::string cycle(const std::string &letters, std::size_t length) {
  std::string out;
  while (out.size() < length) out += letters;
  out.resize(length);
  return out;
}

// Lengths 31, 32 and 33 lie one short of, at and one past a 32-byte register. In the longest case
// the last index, 4096, is even, so it takes shift 1 and the expected text ends in b.
INSTANTIATE_TEST_SUITE_P(Table, FixedShifts,
                         testing::Values(FixedShift{"Abc", "abc", {1}, "bcd"}, FixedShift{"OneLetter", "z", {1}, "a"},
                                         FixedShift{"Vigenere", "attackatdawn", {11, 4, 12, 14, 13}, "lxfopvefrnhr"},
                                         FixedShift{"Length31",
                                                    cycle("abcdefghijklmnopqrstuvwxyz", 31),
                                                    {25},
                                                    cycle("zabcdefghijklmnopqrstuvwxy", 31)},
                                         FixedShift{"Length32", cycle("xyz", 32), {3}, cycle("abc", 32)},
                                         FixedShift{"Length33", cycle("XYZ", 33), {3}, cycle("ABC", 33)},
                                         FixedShift{"Length65", cycle("hello", 65), {13}, cycle("uryyb", 65)},
                                         FixedShift{"Length4097", cycle("ab", 4097), {1, 2}, cycle("bd", 4097)}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ShiftLetters, ByteRule) {
  EXPECT_EQ(shift_byte('a', 1), 'b');
  EXPECT_EQ(shift_byte('z', 1), 'a');
  // Z is letter 25; 25 + 25 is 50, less 26 is 24, which is Y.
  EXPECT_EQ(shift_byte('Z', 25), 'Y');
  EXPECT_EQ(shift_byte('@', 1), '@');
  EXPECT_EQ(shift_byte('[', 5), '[');
  EXPECT_EQ(shift_byte('`', 5), '`');
  EXPECT_EQ(shift_byte('{', 5), '{');
  EXPECT_EQ(shift_byte(0xC1, 5), 0xC1);  // its low bits are those of A
  EXPECT_EQ(shift_byte(0xE1, 5), 0xE1);  // and those of a
}

TEST(Vigenere, OneLetterKeyIsACaesarShift) {
  std::string text = "the quick brown fox";
  std::string expected = text;
  // d stands for 3, counting from a as 0. The spaces use up key letters too, but with a single
  // letter that changes nothing.
  vigenere::encrypt(text, "d");
  caesar::encrypt(expected, 3);
  EXPECT_EQ(text, expected);
}

TEST(Vigenere, EveryLetterKeyRestoresEveryByte) {
  const std::string original = all_bytes();
  for (const char *key : {"a", "z", "Z", "lemon", "LeMoNzZyY"}) {
    std::string text = original;
    vigenere::encrypt(text, key);
    vigenere::decrypt(text, key);
    EXPECT_EQ(text, original) << key;
  }
}

TEST(Vigenere, KeyProblems) {
  EXPECT_EQ(vigenere::key_problem("lemon", "abc"), "");
  for (const char *edge : {"a", "z", "A", "Z"}) EXPECT_EQ(vigenere::key_problem(edge, "abc"), "") << edge;
  // An empty key is a problem only when there is text to encrypt.
  EXPECT_EQ(vigenere::key_problem("", ""), "");
  EXPECT_EQ(vigenere::key_problem("", "a"), "missing key: input.txt has no key after its text line");
  // Each pair holds a key and how the message shows it: printable characters as they are, others
  // as a backslash, an x and two hex digits.
  for (const auto &[key, shown] :
       {std::pair{"le2mon", "le2mon"}, std::pair{"@", "@"}, std::pair{"[", "["}, std::pair{"`", "`"},
        std::pair{"{", "{"}, std::pair{"|", "|"}, std::pair{"}", "}"}, std::pair{"~", "~"}, std::pair{"\x7f", "\\x7f"},
        std::pair{"\xe9", "\\xe9"}, std::pair{"a-b", "a-b"}})
    EXPECT_EQ(vigenere::key_problem(key, "a"), "key \"" + std::string(shown) + "\" must hold letters only") << key;
}

// The rails filled by walking the zig-zag one step per character; the rail
// of each position is kept in `rail_of` when it is given.
std::string zigzag_reference(const std::string &text, int rails, std::vector<std::size_t> *rail_of = nullptr) {
  // One string per rail, so `rails` must be at least 1.
  std::vector<std::string> rail(static_cast<std::size_t>(rails));
  int r = 0;
  int d = 1;
  for (const char c : text) {
    rail[static_cast<std::size_t>(r)] += c;
    if (rail_of != nullptr) rail_of->push_back(static_cast<std::size_t>(r));
    // A single rail has nowhere to go: one step would already index past the vector.
    if (rails == 1) continue;
    r += d;
    // The direction turns on arrival at an outer rail, so three rails are visited as 0 1 2 1 0 and
    // neither end is used twice in a row.
    if (r == rails - 1) d = -1;
    if (r == 0) d = 1;
  }
  std::string cipher;
  for (const std::string &s : rail) cipher += s;
  return cipher;
}

TEST(Railfence, MatchesTheZigZagWalk) {
  std::mt19937 random(7);
  for (int length = 0; length < 40; ++length) {
    std::string text;
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + random() % 26));
    // Goes beyond the longest text, 39 letters, so that rails which stay empty are covered as
    // well.
    for (int rails = 1; rails < 45; ++rails) {
      std::vector<std::size_t> rail_of;
      const Text cipher = railfence::encrypt(text, rails);
      EXPECT_EQ(cipher, zigzag_reference(text, rails, &rail_of)) << text << " over " << rails;
      EXPECT_EQ(railfence::decrypt(cipher, rails), text) << text << " over " << rails;
      // The walk tells each position's rail, as the page's picture shows it.
      std::vector<std::size_t> walked(text.size());
      // Stored by position, so the result does not depend on the order in which walk_rails visits
      // them.
      railfence::walk_rails(text.size(), rails, [&](std::size_t p, std::size_t, std::size_t r) { walked[p] = r; });
      EXPECT_EQ(walked, rail_of) << text << " over " << rails;
    }
  }
}

TEST(Railfence, MatchesTheZigZagWalkOverManyTiles) {
  std::mt19937 random(11);
  std::string text;
  for (int i = 0; i < 300007; ++i) text.push_back(static_cast<char>('a' + random() % 26));
  // A full zig-zag takes 2 * (rails - 1) letters. With 150000 rails that is 299998, so just nine
  // letters begin a second one; with 300007 each letter has a rail of its own.
  for (const int rails : {2, 3, 5, 64, 1000, 32769, 40000, 150000, 300006, 300007}) {
    const Text cipher = railfence::encrypt(text, rails);
    EXPECT_EQ(cipher, zigzag_reference(text, rails)) << rails;
    EXPECT_EQ(railfence::decrypt(cipher, rails), text) << rails;
  }
}

// The vector build against the walk: every rail count it takes, texts of
// whole groups of windows, of single windows and of every kind of tail,
// both directions.
TEST(Railfence, BuildsAgree) {
  if (railfence::best_build(2) == railfence::Build::portable) GTEST_SKIP() << "AVX-512 VBMI is not run here";
  std::mt19937 random(5);
  std::string text(5000, '\0');
  // Arbitrary bytes, not just letters, since both builds must move them unchanged.
  for (char &c : text) c = static_cast<char>(random());
  for (std::int32_t rails = 2; rails <= 34; ++rails) {
    for (const std::size_t length :
         {0, 1, 2, 33, 34, 63, 64, 65, 127, 128, 129, 191, 255, 256, 257, 640, 641, 1025, 4999}) {
      const std::string_view plain(text.data(), length);
      // Sized beforehand because this form of encrypt writes into the buffer it is given.
      std::string vbmi(length, '\0'), portable(length, '\0');
      railfence::encrypt(plain, rails, vbmi, railfence::best_build(rails));
      railfence::encrypt(plain, rails, portable, railfence::Build::portable);
      ASSERT_EQ(vbmi, portable) << length << " over " << rails;
      std::string back(length, '\0');
      // Starts from the portable cipher text, so a fault in the vector encrypt cannot be cancelled
      // out by a matching one in decrypt.
      railfence::decrypt(portable, rails, back, railfence::best_build(rails));
      ASSERT_EQ(back, plain) << length << " over " << rails;
    }
  }
}

TEST(Railfence, HugeRailCountCostsNothing) {
  // With at least as many rails as letters no rail holds more than one, so the text comes back
  // unchanged. Storage for each rail would take gigabytes here, and 2 * (rails - 1) does not fit
  // in 32 signed bits.
  EXPECT_EQ(railfence::encrypt("helloworld", 2147483647), "helloworld");
  EXPECT_EQ(railfence::decrypt("helloworld", 2147483647), "helloworld");
}

}  // namespace
