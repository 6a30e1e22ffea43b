// The byte string of large texts, and the quoting of values in error lines.
#include <gtest/gtest.h>

#include <string>

#include "quote.hpp"
#include "text.hpp"

namespace {

// Bytes that differ from one place to the next, so that a byte out of place shows.
std::string pattern(std::size_t size) {
  std::string bytes;
  bytes.reserve(size + 25);
  while (bytes.size() < size) bytes += "ahovcjqxelszgnubipwdkryfm";
  bytes.resize(size);
  return bytes;
}

// Growing keeps every byte, from the heap into the system's pages (past
// 1 MiB) and from pages into larger pages, whose old pages are moved over.
TEST(Text, GrowingKeepsTheBytes) {
  Text text;
  std::string expected;
  for (const std::size_t step :
       {std::size_t{1}, std::size_t{4095}, std::size_t{3} << 20, std::size_t{3} << 19, std::size_t{9} << 19}) {
    const std::string more = pattern(step);
    text.append(more);
    expected += more;
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected) << "after appending " << step;
  }
  text.reserve(32 << 20);
  EXPECT_TRUE(text == expected);
}

// A large text whose front was erased keeps those bytes' room in front of
// it as it grows: grown by little (less than a large text's size) or by
// much, every byte is kept.
TEST(Text, GrowingAfterErasingTheFrontKeepsTheBytes) {
  for (const std::size_t more : {std::size_t{100}, std::size_t{3} << 20}) {
    std::string expected = pattern(std::size_t{2} << 20);
    Text text(expected);
    const std::size_t erased = (std::size_t{2} << 20) - 10;
    text.erase_front(erased);
    expected.erase(0, erased);
    text.append(pattern(more));
    expected += pattern(more);
    EXPECT_TRUE(text == expected) << "grown by " << more;
  }
}

TEST(Text, ResizeForOverwriteKeepsWhatItHolds) {
  Text text("abcdef");
  text.resize_for_overwrite(3);
  EXPECT_EQ(text, "abc");
  text.resize_for_overwrite(5 << 20);
  text[(5 << 20) - 1] = 'z';
  EXPECT_EQ(text.view().substr(0, 3), "abc");
  EXPECT_EQ(text[(5 << 20) - 1], 'z');
}

TEST(Text, CopiesMovesAndErases) {
  Text text("hello world");
  Text copy = text;
  text.erase_front(6);
  EXPECT_EQ(text, "world");
  EXPECT_EQ(copy, "hello world");
  // Growing takes back the erased room, then more.
  text.append("!");
  EXPECT_EQ(text, "world!");
  text.erase_front(1);
  text.append(std::string(100, '?'));
  EXPECT_EQ(text, "orld!" + std::string(100, '?'));
  Text moved = std::move(copy);
  EXPECT_EQ(moved, "hello world");
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
  EXPECT_NE(copy.data(), nullptr);
  text.erase_front(999);
  EXPECT_TRUE(text.empty());
}

struct QuoteCase {
  const char *name;
  std::string value;
  std::string quoted;
};

void PrintTo(const QuoteCase &c, std::ostream *os) { *os << c.name; }

// Builds the expectation by appending: GCC 12 warns falsely (-Wrestrict)
// on a literal added to a temporary string.
std::string in_quotes(const std::string &inner, const char *tail = "") {
  std::string out = "\"";
  out += inner;
  out += tail;
  out += '"';
  return out;
}

class Quotes : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quotes, AreSafeOnATerminal) { EXPECT_EQ(quote(GetParam().value), GetParam().quoted); }

INSTANTIATE_TEST_SUITE_P(
    Table, Quotes,
    testing::Values(QuoteCase{"Plain", "three", "\"three\""}, QuoteCase{"Empty", "", "\"\""},
                    QuoteCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                    QuoteCase{"ControlBytes", std::string("\x1b[2J\r\n\t\0\x7f", 9),
                              "\"\\x1b[2J\\x0d\\x0a\\x09\\x00\\x7f\""},
                    QuoteCase{"PastAscii", "cl\xc3\xa9", "\"cl\\xc3\\xa9\""},
                    QuoteCase{"FortyBytesStayWhole", std::string(40, 'k'), in_quotes(std::string(40, 'k'))},
                    QuoteCase{"LongerIsCut", std::string(41, 'k'), in_quotes(std::string(40, 'k'), "...")}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
