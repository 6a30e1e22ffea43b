#include "input.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "cpu.hpp"
#include "platform.hpp"
#include "quote.hpp"
#include "vectors.hpp"

namespace {

// The first read of a pipe or a console, and the least a buffer grows by.
constexpr std::size_t first_read = 1 << 16;

// The most one read takes. A large file's line is searched for its end a
// read at a time, and a read this size leaves its bytes in the processor's
// cache for that search, where a search of the whole file would fetch them
// from memory again.
constexpr std::size_t most_read = 1 << 18;

bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

std::size_t find_line_feed(const char *bytes, std::size_t n) { return find_byte(bytes, n, '\n'); }

// Looks at 64 bytes at a time without stopping early inside them, in 8-bit
// arithmetic that the compiler turns into vector compares; only the chunk
// that holds white space is searched byte by byte.
std::size_t find_space_portable(const char *bytes, std::size_t n) {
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

#ifdef VECTORS_AVX512

// The same with AVX-512: two compares give the white space among 64 bytes
// as a mask, whose lowest bit is the first.
[[gnu::target("avx512f,avx512bw")]] std::size_t find_space_avx512(const char *bytes, std::size_t n) {
  const __m512i blank = _mm512_set1_epi8(' '), tab = _mm512_set1_epi8('\t'), five = _mm512_set1_epi8(5);
  for (std::size_t i = 0; i < n; i += 64) {
    const std::uint64_t here = vectors::first(n - i);
    const __m512i chunk = vectors::load(bytes + i, bytes + n, here);
    const std::uint64_t spaces =
        (_mm512_cmpeq_epi8_mask(chunk, blank) | _mm512_cmplt_epu8_mask(_mm512_sub_epi8(chunk, tab), five)) & here;
    if (spaces != 0) return i + static_cast<std::size_t>(std::countr_zero(spaces));
  }
  return n;
}

// All ones where the 32 bytes at `at` are white space: a blank, or \t to
// \r, the bytes at most 4 past \t.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i spaces_avx2(const char *at) {
  const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
  const __m256i past_tab = _mm256_sub_epi8(chunk, _mm256_set1_epi8('\t'));
  return _mm256_or_si256(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(' ')),
                         _mm256_cmpeq_epi8(_mm256_min_epu8(past_tab, _mm256_set1_epi8(4)), past_tab));
}

// With AVX2, 64 bytes a step, one test for both halves; the portable loop
// finds the place in the 64 that hold it.
[[gnu::target("avx2")]] std::size_t find_space_avx2(const char *bytes, std::size_t n) {
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i spaces = _mm256_or_si256(spaces_avx2(bytes + i), spaces_avx2(bytes + i + 32));
    if (_mm256_testz_si256(spaces, spaces) == 0) break;
  }
  return i + find_space_portable(bytes + i, n - i);
}

#endif

std::size_t find_space(const char *bytes, std::size_t n) {
#ifdef VECTORS_AVX512
  static const bool avx512 = cpu::can_run(cpu::Level::avx512, {cpu::Feature::avx512bw});
  if (avx512) return find_space_avx512(bytes, n);
  static const bool avx2 = cpu::can_run(cpu::Level::avx2, {cpu::Feature::avx2});
  if (avx2) return find_space_avx2(bytes, n);
#endif
  return find_space_portable(bytes, n);
}

}  // namespace

Input::Input(std::FILE *stream, Files files) : files_(files) {
  if (stream == nullptr) {
    ended_ = true;
    return;
  }
  fd_ = platform::descriptor(stream);
  terminal_ = platform::is_terminal(fd_);
  platform::widen_pipe(fd_);
}

// Reads what comes next onto the end of `into`, at most `most_read` bytes.
// A regular file's rest gets room of exactly its size (and one byte more, to
// see the end without growing); a pipe or console grows the room fourfold
// when it is full. False, for good, once the input has ended or failed.
bool Input::read_more(Text &into) {
  if (ended_) return false;
  if (into.size() == into.capacity()) {
    const auto rest = platform::remaining_size(fd_);
    if (rest && files_ == Files::map && into.map(fd_, *rest)) return true;
    into.reserve(rest ? into.size() + *rest + 1 : std::max(first_read, 4 * into.capacity()));
  }
  const std::size_t room = std::min(into.capacity() - into.size(), most_read);
  const std::size_t got = platform::read(fd_, into.end(), room, error_);
  into.resize_for_overwrite(into.size() + got);
  ended_ = got == 0;
  return !ended_;
}

bool Input::cut_short() const { return files_ == Files::map && platform::mapped_file_cut_short(); }

int Input::peek() {
  if (pos_ == buffer_.size()) {
    buffer_.resize_for_overwrite(0);
    pos_ = 0;
    if (!read_more(buffer_)) return -1;
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool Input::skip_space() {
  while (is_space(peek())) advance();
  return peek() != -1;
}

// The bytes up to the first one that find(bytes, n) points at, which stays
// unread. The buffer becomes the text, and more input is read straight onto
// its end until the stop turns up; the bytes after the stop become the
// buffer again. Of the two parts, the smaller is the one copied.
template <class Find>
Text Input::take_until(Find find) {
  Text text = std::move(buffer_);
  text.erase_front(pos_);
  buffer_ = Text();
  pos_ = 0;
  std::size_t searched = 0;
  for (;;) {
    const std::size_t stop = searched + find(text.data() + searched, text.size() - searched);
    if (stop < text.size()) {
      const std::string_view after = text.view().substr(stop);
      if (after.size() <= stop) {
        buffer_ = Text(after);
        text.resize_for_overwrite(stop);
      } else {
        buffer_ = std::exchange(text, Text(text.view().substr(0, stop)));
        pos_ = stop;
      }
      return text;
    }
    searched = text.size();
    if (!read_more(text)) return text;
  }
}

Text Input::line() {
  Text text = take_until(find_line_feed);
  if (peek() == '\n') {
    advance();
    if (!text.empty() && text.view().back() == '\r') text.resize_for_overwrite(text.size() - 1);
  }
  return text;
}

Text Input::word() {
  if (!skip_space()) return {};
  return take_until(find_space);
}

Number read_number(Input &in) {
  if (!in.skip_space()) return {0, NumberError::missing, ""};
  // What is read is kept, as far as an error line would show it.
  std::string seen;
  const auto take = [&] {
    if (seen.size() <= quoted_length) seen += static_cast<char>(in.peek());
    in.advance();
  };
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    take();
  }
  if (!is_digit(in.peek())) {
    // Not a number: the rest of the word is shown with it, as far as it goes.
    while (seen.size() <= quoted_length && in.peek() != -1 && !is_space(in.peek())) take();
    return {0, NumberError::not_a_number, seen};
  }

  // Gather the magnitude in 64 bits and stop growing it once it is past the
  // 32-bit range, so that any number of digits can be read.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (int c = in.peek(); is_digit(c); c = in.peek()) {
    magnitude = std::min(magnitude * 10 + (c - '0'), limit + 1);
    take();
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max())
    return {std::numeric_limits<std::int32_t>::max(), NumberError::out_of_range, seen};
  if (value < std::numeric_limits<std::int32_t>::min())
    return {std::numeric_limits<std::int32_t>::min(), NumberError::out_of_range, seen};
  return {static_cast<std::int32_t>(value), NumberError::none, seen};
}
