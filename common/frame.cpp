#include "frame.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace {

constexpr std::size_t block_size = 1 << 16;

std::string reason(int error) { return std::strerror(error); }

// The bytes still to come in a regular file, so that a long line is read
// into a buffer of the right size instead of growing by doubling.
std::size_t remaining_size(std::FILE *stream) {
  struct stat st {};
  if (fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const long at = std::ftell(stream);
  if (at < 0 || st.st_size < at) return 0;
  return static_cast<std::size_t>(st.st_size - at);
}

}  // namespace

FileStatus file() {
  FileStatus status;
  if (std::freopen("input.txt", "r", stdin) == nullptr)
    status.input_error = "cannot open input.txt: " + reason(errno);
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

bool is_space(int byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

Input::Input(std::FILE *stream) : stream_(stream) {}

bool Input::refill() {
  block_.clear();
  pos_ = 0;
  if (stream_ == nullptr) return false;
  block_.resize(block_size);
  block_.resize(std::fread(block_.data(), 1, block_size, stream_));
  return !block_.empty();
}

std::string Input::line() {
  // First the bytes already buffered; then the stream is read straight into
  // the line a piece at a time, and whatever follows the line feed goes back
  // into the buffer for the key. Room for the rest of a regular file is only
  // reserved, so the pages past the line are never touched.
  std::string text;
  const std::string_view buffered = std::string_view(block_).substr(pos_);
  const std::size_t feed = buffered.find('\n');
  if (feed != std::string_view::npos) {
    text.assign(buffered.substr(0, feed));
    pos_ += feed + 1;
    return text;
  }
  text.assign(buffered);
  block_.clear();
  pos_ = 0;
  if (stream_ == nullptr) return text;

  text.reserve(text.size() + remaining_size(stream_) + 1);
  constexpr std::size_t piece = 1 << 20;
  for (;;) {
    // Never past the reserved room while there is some: growing the string
    // would double it.
    const std::size_t start = text.size();
    const std::size_t room = text.capacity() - start;
    const std::size_t want = room > 0 ? std::min(piece, room) : piece;
    text.resize(start + want);
    const std::size_t got = std::fread(text.data() + start, 1, want, stream_);
    text.resize(start + got);
    const void *found = std::memchr(text.data() + start, '\n', got);
    if (found != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char *>(found) - text.data());
      block_.assign(text, at + 1);
      text.resize(at);
      return text;
    }
    if (got < want) return text;
  }
}

int Input::peek() {
  if (pos_ == block_.size() && !refill()) return -1;
  return static_cast<unsigned char>(block_[pos_]);
}

bool Input::skip_space() {
  while (is_space(peek())) advance();
  return peek() != -1;
}

IntKey read_int_key(Input &in) {
  if (!in.skip_space()) return {0, KeyError::missing};
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.advance();
  }
  if (std::isdigit(in.peek()) == 0) return {0, KeyError::not_a_number};

  // Gather the magnitude in 64 bits and stop growing it once it is past the
  // 32-bit range, so that any number of digits can be read.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (int c = in.peek(); std::isdigit(c) != 0; c = in.peek()) {
    magnitude = std::min(magnitude * 10 + (c - '0'), limit + 1);
    in.advance();
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max())
    return {std::numeric_limits<std::int32_t>::max(), KeyError::out_of_range};
  if (value < std::numeric_limits<std::int32_t>::min())
    return {std::numeric_limits<std::int32_t>::min(), KeyError::out_of_range};
  return {static_cast<std::int32_t>(value), KeyError::none};
}

std::string read_word_key(Input &in) {
  std::string word;
  if (!in.skip_space()) return word;
  for (int c = in.peek(); c != -1 && !is_space(c); c = in.peek()) {
    word.push_back(static_cast<char>(c));
    in.advance();
  }
  return word;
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

std::string Dialogue::read_text() { return strip(in_.line()); }

std::int32_t Dialogue::read_int_key() {
  const IntKey key = ::read_int_key(in_);
  switch (key.error) {
    case KeyError::none: break;
    case KeyError::missing: fail("missing key"); break;
    case KeyError::not_a_number: fail("key is not a number"); break;
    case KeyError::out_of_range: fail("key is out of range"); break;
  }
  return key.value;
}

std::string Dialogue::read_word_key() { return ::read_word_key(in_); }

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
