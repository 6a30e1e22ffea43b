// The SHA-512 engine against OpenSSL's, on any bytes.
#include <openssl/sha.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sha512.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  unsigned char reference[SHA512_DIGEST_LENGTH];
  SHA512(data, size, reference);
  std::string hex;
  for (const unsigned char byte : reference) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", byte);
    hex += two;
  }
  SHA512CryptoServiceProvider engine;
  if (engine.Hashing(std::string(reinterpret_cast<const char *>(data), size)) != hex) std::abort();
  return 0;
}
