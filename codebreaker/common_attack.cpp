#include <algorithm>
#include <string>

#include "attacks.hpp"
#include "english.hpp"

namespace attack {

void need_letters(std::string_view cipher, std::size_t least, std::string_view cipher_name) {
  const std::size_t have = english::count_letters(cipher);
  if (have == 0) throw Refused("the cipher text holds no letters");
  if (have < least)
    throw Refused("too few letters to rank the keys: " + std::to_string(have) + " (" + std::string(cipher_name) +
                  " needs at least " + std::to_string(least) + ")");
}

std::string cipher_text(std::string input) {
  constexpr std::string_view label = "Cipher text is: ";
  for (std::size_t line = 0;;) {
    const std::size_t end = std::min(input.find('\n', line), input.size());
    if (input.compare(line, label.size(), label) == 0)
      return input.substr(line + label.size(), end - line - label.size());
    if (end == input.size()) break;
    line = end + 1;
  }
  if (input.ends_with('\n')) input.pop_back();
  if (input.ends_with('\r')) input.pop_back();
  return input;
}

}  // namespace attack
