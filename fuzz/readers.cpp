// The readers (line, word, number) against a plain model of what each
// should take from the bytes, on any bytes and in any order of calls.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_input.hpp"
#include "input.hpp"
#include "quote.hpp"

namespace {

struct Model {
  std::string_view rest;

  std::string line() {
    const std::size_t feed = rest.find('\n');
    std::string text(rest.substr(0, feed));
    rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
    if (feed != std::string_view::npos && text.ends_with('\r')) text.pop_back();
    return text;
  }
  void skip_space() {
    while (!rest.empty() && is_space(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  }
  std::string word() {
    skip_space();
    std::size_t n = 0;
    while (n < rest.size() && !is_space(static_cast<unsigned char>(rest[n]))) ++n;
    std::string text(rest.substr(0, n));
    rest.remove_prefix(n);
    return text;
  }
  // What an error line shows of the n bytes read: at most one past the cut.
  static std::string seen(std::string_view read) { return std::string(read.substr(0, quoted_length + 1)); }

  Number number() {
    skip_space();
    if (rest.empty()) return {0, NumberError::missing, ""};
    std::size_t n = 0;
    const bool negative = rest[0] == '-';
    if (rest[0] == '+' || rest[0] == '-') n = 1;
    const std::size_t first_digit = n;
    long double value = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') value = value * 10 + (rest[n++] - '0');
    if (n == first_digit) {
      // The rest of the word is read for the error line, as far as it shows.
      while (n < rest.size() && n <= quoted_length && !is_space(static_cast<unsigned char>(rest[n]))) ++n;
      const Number number{0, NumberError::not_a_number, seen(rest.substr(0, n))};
      rest.remove_prefix(n);
      return number;
    }
    const std::string digits = seen(rest.substr(0, n));
    rest.remove_prefix(n);
    if (negative) value = -value;
    if (value > 2147483647.0L) return {2147483647, NumberError::out_of_range, digits};
    if (value < -2147483648.0L) return {-2147483647 - 1, NumberError::out_of_range, digits};
    return {static_cast<std::int32_t>(value), NumberError::none, digits};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t calls = data[0];  // two bits a call: which reader comes next
  std::FILE *file = open_bytes(data + 1, size - 1);
  Input in(file);
  Model model{std::string_view(reinterpret_cast<const char *>(data + 1), size - 1)};
  for (int k = 0; k < 4; ++k) {
    switch ((calls >> (2 * k)) & 3) {
      case 0:
      case 3:
        if (in.line() != model.line()) std::abort();
        break;
      case 1:
        if (in.word() != model.word()) std::abort();
        break;
      case 2: {
        const Number got = read_number(in);
        const Number want = model.number();
        if (got.value != want.value || got.error != want.error || got.seen != want.seen) std::abort();
        break;
      }
    }
  }
  if (in.error() != 0) std::abort();
  std::fclose(file);
  return 0;
}
