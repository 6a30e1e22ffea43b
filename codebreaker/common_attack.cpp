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

}  // namespace attack
