// power against a reference in 128-bit arithmetic, for any 32-bit base,
// exponent from 0 up and modulus other than 0, as the key agreement calls it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "power.hpp"

namespace {

__extension__ using Wide = __int128;

// Square and multiply with 128-bit products and a signed running value, so
// that the sign of the power falls out of the arithmetic itself.
std::int64_t reference(std::int64_t base, std::int64_t exponent, std::int64_t modulus) {
  Wide result = 1;
  Wide square = base;
  for (std::int64_t e = exponent; e > 0; e >>= 1) {
    if ((e & 1) != 0) result = result * square % modulus;
    square = square * square % modulus;
  }
  return static_cast<std::int64_t>(result % modulus);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 12) return 0;
  std::int32_t base = 0, exponent = 0, modulus = 0;
  std::memcpy(&base, data, 4);
  std::memcpy(&exponent, data + 4, 4);
  std::memcpy(&modulus, data + 8, 4);
  if (exponent < 0 || modulus == 0) return 0;
  if (power(base, exponent, modulus) != reference(base, exponent, modulus)) std::abort();
  return 0;
}
