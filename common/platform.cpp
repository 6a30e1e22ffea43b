#include "platform.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

int descriptor(std::FILE *stream) { return _fileno(stream); }

void binary(std::FILE *stream) { _setmode(_fileno(stream), _O_BINARY); }

std::size_t read(int fd, char *into, std::size_t size, int &error) {
  // _read takes an unsigned int count.
  const auto count = static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30));
  const int got = _read(fd, into, count);
  if (got >= 0) return static_cast<std::size_t>(got);
  error = errno;
  return 0;
}

std::optional<std::size_t> remaining_size(int fd) {
  struct _stati64 st {};
  if (_fstati64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  const __int64 at = _lseeki64(fd, 0, SEEK_CUR);
  if (at < 0 || st.st_size < at) return std::nullopt;
  return static_cast<std::size_t>(st.st_size - at);
}

void widen_pipe(int) {}

void prefer_huge_pages(void *, std::size_t) {}

#else

int descriptor(std::FILE *stream) { return fileno(stream); }

void binary(std::FILE *) {}  // POSIX streams never translate

std::size_t read(int fd, char *into, std::size_t size, int &error) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      error = errno;
      return 0;
    }
  }
}

std::optional<std::size_t> remaining_size(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0 || st.st_size < at) return std::nullopt;
  return static_cast<std::size_t>(st.st_size - at);
}

void widen_pipe(int fd) {
#ifdef F_SETPIPE_SZ
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
  (void)fd;
#endif
}

void prefer_huge_pages(void *memory, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Only whole huge pages inside the memory can be given.
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(memory) + huge - 1) & ~(huge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(memory) + size) & ~(huge - 1);
  if (begin < end) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)memory;
  (void)size;
#endif
}

#endif

}  // namespace platform
