// PlayFairEnc on any key and text: the cipher text is twice as long as the
// digraph list, and every letter of it stands in the key square.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PlayFair.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t key_size = std::min<std::size_t>(data[0], size - 1);
  const std::string key(reinterpret_cast<const char *>(data + 1), key_size);
  const std::string text(reinterpret_cast<const char *>(data + 1 + key_size), size - 1 - key_size);

  std::string shown;
  const std::string cipher(PlayFairEnc(key, text, [&](std::string_view piece) { shown += piece; }).view());
  const std::string square = shown.substr(0, 30);
  const std::string list = shown.substr(30);
  if (list.size() % 4 != 0 || cipher.size() != list.size() / 2) std::abort();
  for (std::size_t i = 0; i < 5; ++i)
    if (square[6 * i + 5] != '\n') std::abort();
  for (const char c : cipher)
    if (c < 'a' || c > 'z' || square.find(c) == std::string::npos) std::abort();
  for (std::size_t k = 0; k < list.size(); k += 4) {
    if (list[k + 1] != '-' || list[k + 3] != ' ' || list[k] == list[k + 2]) std::abort();
    if (square.find(list[k]) == std::string::npos || square.find(list[k + 2]) == std::string::npos) std::abort();
  }
  return 0;
}
