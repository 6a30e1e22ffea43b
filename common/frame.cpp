#include "frame.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "program.hpp"
#include "quote.hpp"

FileStatus file() {
  FileStatus status;
  if (std::freopen("input.txt", "rb", stdin) == nullptr) status.input_error = "cannot open input.txt: " + reason(errno);
  if (std::freopen("output.txt", "wb", stdout) == nullptr)
    status.output_error = "cannot create output.txt: " + reason(errno);
  return status;
}

Text strip(Text text) {
  // Moves the runs between spaces down, a run at a time: most texts have few
  // spaces, and a text without any is left untouched.
  char *const begin = text.data();
  char *const end = begin + text.size();
  char *out = begin + find_byte(begin, text.size(), ' ');
  if (out == end) return text;
  for (char *run = out; run != end;) {
    while (run != end && *run == ' ') ++run;
    char *const next = run + find_byte(run, static_cast<std::size_t>(end - run), ' ');
    std::memmove(out, run, static_cast<std::size_t>(next - run));
    out += next - run;
    run = next;
  }
  text.resize_for_overwrite(static_cast<std::size_t>(out - begin));
  return text;
}

// The streams are bound first of all; one that failed to bind reads as
// empty or drops what is written to it.
Dialogue::Dialogue(std::string_view program, const FileStatus &status)
    : program_(program),
      out_(status.output_error.empty() ? stdout : nullptr),
      in_(status.input_error.empty() ? stdin : nullptr) {
  fail(status.input_error);
  fail(status.output_error);
}

void Dialogue::write(std::string_view bytes) { out_.write(bytes); }

void Dialogue::line(std::string_view bytes) {
  write(bytes);
  write("\n");
}

void Dialogue::write_upper(std::string_view bytes) {
  // Upper-cases a block at a time, so that printing never copies the text;
  // a block as large as the output's buffer goes to the system whole.
  const std::unique_ptr<char[]> block(new char[Output::buffer_size]);  // not zeroed: written before it is read
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), Output::buffer_size);
    std::transform(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), block.get(),
                   [](char c) { return upper_case(c); });
    write({block.get(), n});
    bytes.remove_prefix(n);
  }
}

void Dialogue::check_input() {
  if (in_.error() != 0) fail("cannot read input.txt: " + reason(in_.error()));
}

Text Dialogue::read_text() {
  Text text = strip(in_.line());
  check_input();
  return text;
}

std::int32_t Dialogue::read_int_key() {
  const Number key = read_number(in_);
  check_input();
  switch (key.error) {
    case NumberError::none: break;
    case NumberError::missing: fail(missing_key); break;
    case NumberError::not_a_number: fail("key " + quote(key.seen) + " is not a number"); break;
    case NumberError::out_of_range: fail("key " + quote(key.seen) + " is out of range"); break;
  }
  return key.value;
}

Text Dialogue::read_word_key() {
  Text key = in_.word();
  check_input();
  if (key.empty()) fail(missing_key);
  return key;
}

void Dialogue::echo(std::string_view text, std::string_view key) {
  write("\nPlain text is: ");
  line(text);
  write("Key is: ");
  line(key);
}

void Dialogue::fail(std::string what) {
  if (problem_.empty()) problem_ = std::move(what);
}

int Dialogue::finish() {
  out_.flush();
  if (out_.error() != 0) fail("cannot write output.txt: " + reason(out_.error()));
  if (problem_.empty()) return 0;
  return report(program_, problem_);
}
