#include "input.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t block_size = 1 << 16;
constexpr std::size_t piece_size = 1 << 20;

// The bytes still to come in a regular file, so that a long line or word is
// read into a buffer of the right size instead of growing by doubling.
std::size_t remaining_size(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0 || st.st_size < at) return 0;
  return static_cast<std::size_t>(st.st_size - at);
}

bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

std::size_t find_line_feed(const char *bytes, std::size_t n) {
  const void *found = std::memchr(bytes, '\n', n);
  return found == nullptr ? n : static_cast<std::size_t>(static_cast<const char *>(found) - bytes);
}

// Looks at 64 bytes at a time without stopping early inside them, in 8-bit
// arithmetic that the compiler turns into vector compares; only the chunk
// that holds white space is searched byte by byte.
std::size_t find_space(const char *bytes, std::size_t n) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes);
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    unsigned char any = 0;
    for (std::size_t k = 0; k < 64; ++k) {
      const unsigned char c = p[i + k];
      any |= static_cast<unsigned char>((c == ' ') | (static_cast<unsigned char>(c - '\t') < 5));
    }
    if (any != 0) break;
  }
  for (; i < n; ++i)
    if (is_space(p[i])) return i;
  return n;
}

}  // namespace

Input::Input(std::FILE *stream) : stream_(stream) {
  // A pipe hands over 64 KiB at a time unless asked for more: a larger one
  // saves most of the switches between the writer and this reader. Only a
  // hint; where it is refused the pipe works as it is.
#ifdef F_SETPIPE_SZ
  struct stat st {};
  if (stream_ != nullptr && fstat(fileno(stream_), &st) == 0 && S_ISFIFO(st.st_mode))
    fcntl(fileno(stream_), F_SETPIPE_SZ, 1 << 20);
#endif
}

// One read of up to size bytes straight from the file descriptor: whatever
// is there, so that a console line is taken as soon as it is typed rather
// than when a whole block has come. 0 means the end of input, or an error,
// which is kept.
std::size_t Input::read(char *into, std::size_t size) {
  if (stream_ == nullptr || error_ != 0) return 0;
  for (;;) {
    const ssize_t got = ::read(fileno(stream_), into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

bool Input::refill() {
  block_.resize(block_size);
  block_.resize(read(block_.data(), block_size));
  pos_ = 0;
  return !block_.empty();
}

int Input::peek() {
  if (pos_ == block_.size() && !refill()) return -1;
  return static_cast<unsigned char>(block_[pos_]);
}

bool Input::skip_space() {
  while (is_space(peek())) advance();
  return peek() != -1;
}

// The bytes up to the first one that find(bytes, n) points at, which stays
// unread. First the bytes already buffered; then the stream is read straight
// into the result a piece at a time, and whatever follows the stop goes back
// into the buffer. Room for the rest of a regular file is only reserved, so
// the pages past the stop are never touched.
template <class Find>
std::string Input::take_until(Find find) {
  const std::size_t buffered = block_.size() - pos_;
  const std::size_t first_stop = find(block_.data() + pos_, buffered);
  std::string text = block_.substr(pos_, first_stop);
  pos_ += first_stop;
  if (first_stop < buffered || stream_ == nullptr) return text;

  block_.clear();
  pos_ = 0;
  text.reserve(text.size() + remaining_size(fileno(stream_)) + 1);
  // The string is opened up (and zeroed) a piece at a time and read into;
  // `filled` counts the bytes read. A read may bring less than a piece (a
  // pipe hands over what it holds), so the zeroed room is kept between reads
  // rather than zeroed again for each.
  std::size_t filled = text.size();
  for (;;) {
    if (filled == text.size()) {
      if (text.size() == text.capacity()) {
        // Full: a block is read first, so that the string grows only when
        // there is more to come. It then grows fourfold rather than double:
        // every growth copies the bytes so far into fresh pages, and the
        // room not yet written costs nothing.
        if (!refill()) return text;
        text.reserve(4 * text.capacity());
        const std::size_t stop = find(block_.data(), block_.size());
        text.append(block_, 0, stop);
        pos_ = stop;
        if (stop < block_.size()) return text;
        filled = text.size();
        continue;
      }
      // Never past the reserved room: growing the string would double it.
      text.resize(std::min(text.capacity(), filled + piece_size));
    }
    const std::size_t got = read(text.data() + filled, text.size() - filled);
    const std::size_t at = filled + find(text.data() + filled, got);
    if (at < filled + got) {
      block_.assign(text, at, filled + got - at);
      pos_ = 0;
      text.resize(at);
      return text;
    }
    filled += got;
    if (got == 0) {
      text.resize(filled);
      return text;
    }
  }
}

std::string Input::line() {
  std::string text = take_until(find_line_feed);
  if (peek() == '\n') advance();
  return text;
}

std::string Input::word() {
  if (!skip_space()) return {};
  return take_until(find_space);
}

Number read_number(Input &in) {
  if (!in.skip_space()) return {0, NumberError::missing};
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.advance();
  }
  if (!is_digit(in.peek())) return {0, NumberError::not_a_number};

  // Gather the magnitude in 64 bits and stop growing it once it is past the
  // 32-bit range, so that any number of digits can be read.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (int c = in.peek(); is_digit(c); c = in.peek()) {
    magnitude = std::min(magnitude * 10 + (c - '0'), limit + 1);
    in.advance();
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max())
    return {std::numeric_limits<std::int32_t>::max(), NumberError::out_of_range};
  if (value < std::numeric_limits<std::int32_t>::min())
    return {std::numeric_limits<std::int32_t>::min(), NumberError::out_of_range};
  return {static_cast<std::int32_t>(value), NumberError::none};
}
