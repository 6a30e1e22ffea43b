// Reading standard input or input.txt: a line, a word, a number, or a byte
// at a time, straight from the file descriptor. A regular file's remaining
// size gives one exact buffer, read in one go; a pipe or a console is read
// as its bytes come, so a typed line is taken as soon as Enter is pressed.
// Once a read meets the end of input, the end is kept: no later call reads
// again, as with the console streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "text.hpp"

// White space as the console streams count it: space, \t, \n, \v, \f, \r.
constexpr bool is_space(int byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

class Input {
 public:
  // How a regular file's bytes come in: read into the program's memory, or
  // mapped, which saves a copy and the fresh pages but makes each page that
  // is then written cost more. For a reader that only looks at the text.
  enum class Files { read, map };

  // A null stream reads as empty input.
  explicit Input(std::FILE *stream, Files files = Files::read);

  // All bytes up to the next line feed, which is consumed and not kept.
  // A carriage return right before it is part of that line end, as in a
  // file written on Windows; a carriage return anywhere else is a byte of
  // the line.
  Text line();
  // White space is passed over, then every byte up to the next white space
  // or the end of input; the white space after the word is not consumed.
  Text word();
  // Passes over white space; returns false when the input ends first.
  bool skip_space();
  // The next byte without consuming it, or -1 at the end of input.
  int peek();
  void advance() { ++pos_; }
  // Whether the next peek would wait for a person to type more: the input is
  // a terminal and what it handed over is used up.
  [[nodiscard]] bool would_wait() const { return terminal_ && !ended_ && pos_ == buffer_.size(); }
  // The errno of a failed read (a folder read as a file, say), or 0.
  [[nodiscard]] int error() const { return error_; }
  // Whether a mapped file was cut short by another program before all its
  // bytes had been used: the bytes it lost read as zeros.
  [[nodiscard]] bool cut_short() const;

 private:
  template <class Find>
  Text take_until(Find find);
  bool read_more(Text &into);

  int fd_ = -1;
  Files files_ = Files::read;
  bool terminal_ = false;
  bool ended_ = false;
  int error_ = 0;
  Text buffer_;  // bytes read ahead; those before pos_ are used up
  std::size_t pos_ = 0;
};

enum class NumberError { none, missing, not_a_number, out_of_range };

struct Number {
  std::int32_t value = 0;
  NumberError error = NumberError::none;
  // What stood where the number was expected, for an error line: the start
  // of the word when it is not a number, the digits when out of range.
  std::string seen;
};

// A decimal number: white space, an optional sign, digits. Reading stops at the
// first byte that cannot continue the number; a number beyond the 32-bit
// range is clamped to the nearest end of it.
Number read_number(Input &in);
