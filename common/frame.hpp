// The dialogue shared by the four file-driven cipher programs: bind the
// standard streams to input.txt and output.txt, ask for a text and a key,
// echo both, and let the cipher write its two result lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "input.hpp"
#include "program.hpp"
#include "text.hpp"

// What went wrong while binding the streams; an empty text means it worked.
struct FileStatus {
  std::string input_error;
  std::string output_error;
};

// Reopens standard input onto input.txt and standard output onto output.txt,
// both in binary mode, so that every byte passes unchanged.
FileStatus file();

// Returns the text without its spaces (byte 0x20); every other byte stays.
Text strip(Text text);

// a to z as A to Z, as write_upper prints them; every other byte stays.
constexpr char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One run of a cipher program. It owns the bound streams and remembers the
// first problem met, which finish() reports as the program's one error line.
class Dialogue {
 public:
  explicit Dialogue(std::string_view program) : Dialogue(program, file()) {}
  Dialogue(const Dialogue &) = delete;
  Dialogue &operator=(const Dialogue &) = delete;

  void write(std::string_view bytes);
  void line(std::string_view bytes);  // the bytes and a line end
  void write_upper(std::string_view bytes);

  Text read_text();  // one line, without its spaces
  // Both read the key; one that input.txt does not hold is a problem, and
  // the dialogue goes on with key 0 or an empty key.
  std::int32_t read_int_key();
  Text read_word_key();

  // "Plain text is: " and "Key is: " with the lines around them.
  void echo(std::string_view text, std::string_view key);

  // Keeps the problem if it is the first one.
  void fail(std::string what);

  // Flushes the output and reports the first problem: the exit status.
  int finish();

 private:
  Dialogue(std::string_view program, const FileStatus &status);
  void check_input();

  std::string program_;
  std::string problem_;
  Output out_;
  Input in_;
};

// The problem of a key that input.txt does not hold.
inline const std::string missing_key = "missing key: input.txt has no key after its text line";
