// Reading standard input in large blocks: a line, a word, a number, or a
// byte at a time. A 64 MiB line or a 256 MiB word must not cost a call per
// byte. The stream's own buffer is never used: reads go to its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// White space as the console streams count it: space, \t, \n, \v, \f, \r.
constexpr bool is_space(int byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

class Input {
 public:
  // A null stream reads as empty input.
  explicit Input(std::FILE *stream);

  // All bytes up to the next line feed, which is consumed and not kept.
  std::string line();
  // White space is passed over, then every byte up to the next white space
  // or the end of input; the white space after the word is not consumed.
  std::string word();
  // Passes over white space; returns false when the input ends first.
  bool skip_space();
  // The next byte without consuming it, or -1 at the end of input.
  int peek();
  void advance() { ++pos_; }
  // The errno of a failed read (a folder read as a file, say), or 0.
  [[nodiscard]] int error() const { return error_; }

 private:
  template <class Find>
  std::string take_until(Find find);
  bool refill();
  std::size_t read(char *into, std::size_t size);

  std::FILE *stream_;
  std::string block_;
  std::size_t pos_ = 0;
  int error_ = 0;
};

enum class NumberError { none, missing, not_a_number, out_of_range };

struct Number {
  std::int32_t value = 0;
  NumberError error = NumberError::none;
};

// A decimal number: white space, an optional sign, digits. Reading stops at the
// first byte that cannot continue the number; a number beyond the 32-bit
// range is clamped to the nearest end of it.
Number read_number(Input &in);
