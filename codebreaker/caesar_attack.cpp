// Caesar: the 26 shifts, each decryption ranked by how English it reads.
#include <algorithm>
#include <charconv>

#include "attacks.hpp"
#include "caesar.hpp"
#include "english.hpp"
#include "quote.hpp"

namespace attack {

Candidate caesar_key(std::string_view cipher, std::string_view key) {
  std::int32_t shift = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), shift);
  if (error != std::errc() || end != key.data() + key.size())
    throw Refused("the key of caesar is a whole number, not " + quote(key));
  std::string text(cipher);
  caesar::decrypt(text, shift);
  return {std::string(key), english::score_per_quadgram(text), std::move(text)};
}

std::vector<Candidate> caesar(std::string_view cipher) {
  need_letters(cipher, 4, "caesar");
  std::vector<Candidate> all;
  all.reserve(26);
  for (int shift = 0; shift < 26; ++shift) all.push_back(caesar_key(cipher, std::to_string(shift)));
  std::stable_sort(all.begin(), all.end(), [](const Candidate &a, const Candidate &b) { return a.score > b.score; });
  return all;
}

}  // namespace attack
