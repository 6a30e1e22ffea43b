// For any text and any key, decryption gives back what encryption was given:
// caesar (any 32-bit key), vigenere (any key of letters), railfence (any
// number of rails from 1 up). Letters keep their case; other bytes stay.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "caesar.hpp"
#include "railfence.hpp"
#include "vigenere.hpp"

namespace {

bool same_kinds(const std::string &a, const std::string &b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    const bool lower = x >= 'a' && x <= 'z', upper = x >= 'A' && x <= 'Z';
    if (lower && !(y >= 'a' && y <= 'z')) return false;
    if (upper && !(y >= 'A' && y <= 'Z')) return false;
    if (!lower && !upper && x != y) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 5) return 0;
  std::int32_t key = 0;
  std::memcpy(&key, data, 4);
  const std::size_t key_letters = std::min<std::size_t>(data[4] % 16 + 1, size - 5);
  std::string word;
  for (std::size_t i = 0; i < key_letters; ++i)
    word.push_back(static_cast<char>((data[5 + i] & 1 ? 'A' : 'a') + data[5 + i] % 26));
  const std::string text(reinterpret_cast<const char *>(data + 5 + key_letters), size - 5 - key_letters);

  std::string caesar_text = text;
  caesar::encrypt(caesar_text, key);
  if (caesar_text.size() != text.size() || !same_kinds(text, caesar_text)) std::abort();
  caesar::decrypt(caesar_text, key);
  if (caesar_text != text) std::abort();

  if (!vigenere::key_problem(word, text).empty()) std::abort();
  std::string vigenere_text = text;
  vigenere::encrypt(vigenere_text, word);
  if (vigenere_text.size() != text.size() || !same_kinds(text, vigenere_text)) std::abort();
  vigenere::decrypt(vigenere_text, word);
  if (vigenere_text != text) std::abort();

  const std::int32_t rails = key == INT32_MIN ? 1 : std::max(1, key < 0 ? -key : key);
  for (const std::int32_t r : {rails, rails % 64 + 1}) {
    const Text cipher = railfence::encrypt(text, r);
    if (railfence::decrypt(cipher, r) != text) std::abort();
  }
  return 0;
}
