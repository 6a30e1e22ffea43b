#include "english.hpp"

// The bytes of english.bin, built in as they stand (see make-english for
// their form): the letters' shares, then the quadgrams' costs.
extern const unsigned char english_data[];

namespace english {

namespace {

constexpr std::size_t share_bytes = std::size_t{26} * 4;

std::array<double, 26> shares_of_data() {
  std::array<double, 26> shares{};
  for (std::size_t k = 0; k < 26; ++k) {
    std::uint32_t billionths = 0;
    for (std::size_t b = 0; b < 4; ++b) billionths |= std::uint32_t{english_data[4 * k + b]} << (8 * b);
    shares[k] = billionths / 1e9;
  }
  return shares;
}

}  // namespace

std::vector<std::uint8_t> letters(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (const char c : text)
    if (const int k = letter_index(static_cast<unsigned char>(c)); k >= 0) out.push_back(static_cast<std::uint8_t>(k));
  return out;
}

const std::array<double, 26> &letter_shares() {
  static const std::array<double, 26> shares = shares_of_data();
  return shares;
}

const unsigned char *quadgram_costs() { return english_data + share_bytes; }

double score(std::string_view text) {
  const std::vector<std::uint8_t> l = letters(text);
  return score(l.data(), l.size());
}

double score_per_quadgram(std::string_view text) {
  const std::vector<std::uint8_t> l = letters(text);
  return l.size() < 4 ? 0 : score(l.data(), l.size()) / static_cast<double>(l.size() - 3);
}

std::size_t count_letters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += letter_index(static_cast<unsigned char>(c)) >= 0 ? 1 : 0;
  return n;
}

}  // namespace english
