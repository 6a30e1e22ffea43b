#include "english.hpp"

#include <algorithm>
#include <cmath>

// The bytes of english.bin, built in (see make-english for their form).
extern const unsigned char english_data[];
extern const std::size_t english_size;

namespace english {

namespace {

struct Reader {
  const unsigned char *at = english_data;
  const unsigned char *end = english_data + english_size;

  std::uint32_t u32() {
    std::uint32_t n = 0;
    for (int k = 0; k < 4 && at < end; ++k) n |= std::uint32_t{*at++} << (8 * k);
    return n;
  }
  std::uint64_t varint() {
    std::uint64_t n = 0;
    for (int shift = 0; at < end; shift += 7) {
      const unsigned char byte = *at++;
      n |= std::uint64_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    return n;
  }
};

struct Tables {
  std::array<double, 26> shares{};
  std::vector<float> quadgrams;

  Tables() : quadgrams(std::size_t{26} * 26 * 26 * 26) {
    Reader in;
    std::array<std::uint32_t, 26> counts{};
    double letters = 0;
    for (std::uint32_t &count : counts) letters += count = in.u32();
    for (std::size_t k = 0; k < 26; ++k) shares[k] = counts[k] / letters;
    const double total = in.u32();
    std::fill(quadgrams.begin(), quadgrams.end(), static_cast<float>(std::log10(0.01 / total)));
    std::uint64_t index = ~std::uint64_t{0};
    while (in.at < in.end) {
      index += in.varint();
      const std::uint64_t count = in.varint();
      if (index < quadgrams.size())
        quadgrams[index] = static_cast<float>(std::log10(static_cast<double>(count) / total));
    }
  }
};

const Tables &tables() {
  static const Tables built;
  return built;
}

}  // namespace

std::vector<std::uint8_t> letters(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (const char c : text)
    if (const int k = letter_index(static_cast<unsigned char>(c)); k >= 0) out.push_back(static_cast<std::uint8_t>(k));
  return out;
}

const std::array<double, 26> &letter_shares() { return tables().shares; }

const std::vector<float> &quadgrams() { return tables().quadgrams; }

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
