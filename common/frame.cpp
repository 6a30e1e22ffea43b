#include "frame.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t block_size = 1 << 16;  // upper-cased a block at a time

std::string reason(int error) { return std::strerror(error); }

}  // namespace

FileStatus file() {
  FileStatus status;
  if (std::freopen("input.txt", "r", stdin) == nullptr) status.input_error = "cannot open input.txt: " + reason(errno);
  if (std::freopen("output.txt", "w", stdout) == nullptr)
    status.output_error = "cannot create output.txt: " + reason(errno);
  return status;
}

std::string strip(std::string text) {
  // Moves the runs between spaces down, a run at a time: most texts have few
  // spaces, and a text without any is left untouched.
  char *const begin = text.data();
  char *const end = begin + text.size();
  char *out = static_cast<char *>(std::memchr(begin, ' ', text.size()));
  if (out == nullptr) return text;
  for (char *run = out; run != end;) {
    while (run != end && *run == ' ') ++run;
    char *next = static_cast<char *>(std::memchr(run, ' ', static_cast<std::size_t>(end - run)));
    if (next == nullptr) next = end;
    std::memmove(out, run, static_cast<std::size_t>(next - run));
    out += next - run;
    run = next;
  }
  text.resize(static_cast<std::size_t>(out - begin));
  return text;
}

Dialogue::Dialogue(std::string_view program) : program_(program), in_(nullptr) {
  const FileStatus status = file();
  fail(status.input_error);
  fail(status.output_error);
  if (status.input_error.empty()) in_ = Input(stdin);
  if (status.output_error.empty()) out_ = stdout;
}

void Dialogue::write(std::string_view bytes) {
  if (out_ != nullptr && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out_);
}

void Dialogue::line(std::string_view bytes) {
  write(bytes);
  write("\n");
}

void Dialogue::write_upper(std::string_view bytes) {
  // Upper-cases a block at a time, so that printing never copies the text.
  std::array<char, block_size> block{};
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), block.size());
    std::transform(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), block.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    write({block.data(), n});
    bytes.remove_prefix(n);
  }
}

void Dialogue::check_input() {
  if (in_.error() != 0) fail("cannot read input.txt: " + reason(in_.error()));
}

std::string Dialogue::read_text() {
  std::string text = strip(in_.line());
  check_input();
  return text;
}

std::int32_t Dialogue::read_int_key() {
  const Number key = read_number(in_);
  check_input();
  switch (key.error) {
    case NumberError::none: break;
    case NumberError::missing: fail("missing key"); break;
    case NumberError::not_a_number: fail("key is not a number"); break;
    case NumberError::out_of_range: fail("key is out of range"); break;
  }
  return key.value;
}

std::string Dialogue::read_word_key() {
  std::string key = in_.word();
  check_input();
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
  if (out_ != nullptr && (std::fflush(out_) != 0 || std::ferror(out_) != 0))
    fail("cannot write output.txt: " + reason(errno));
  if (problem_.empty()) return 0;
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), problem_.c_str());
  return 1;
}
