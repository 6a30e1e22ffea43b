#include "platform.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX  // MinGW's headers may define it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#endif

namespace platform {

#ifdef _WIN32

int descriptor(std::FILE *stream) { return _fileno(stream); }

void binary(std::FILE *stream) { _setmode(_fileno(stream), _O_BINARY); }

bool is_terminal(int fd) { return _isatty(fd) != 0; }

const char *end_of_input_keys() { return "Ctrl-Z, then Enter"; }

unsigned usable_cores() {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0)
    return std::max(1U, std::thread::hardware_concurrency());
  unsigned count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

std::size_t read(int fd, char *into, std::size_t size, int &error) {
  // _read takes an unsigned int count.
  const auto count = static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30));
  const int got = _read(fd, into, count);
  if (got >= 0) return static_cast<std::size_t>(got);
  error = errno;
  return 0;
}

std::size_t write(int fd, const char *from, std::size_t size, int &error) {
  const auto count = static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30));
  const int wrote = _write(fd, from, count);
  if (wrote > 0) return static_cast<std::size_t>(wrote);
  error = wrote < 0 ? errno : ENOSPC;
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

#else

int descriptor(std::FILE *stream) { return fileno(stream); }

void binary(std::FILE * /*stream*/) {}  // POSIX streams never translate

bool is_terminal(int fd) { return isatty(fd) == 1; }

const char *end_of_input_keys() { return "Ctrl-D"; }

namespace {

#ifdef __linux__
// The cores a CPU quota allows, rounded up: cgroup v2's cpu.max ("max"
// or "quota period") or v1's cfs files, as a container sees its own.
std::optional<unsigned> quota_cores() {
  const auto numbers = [](const char *path) {
    std::vector<long long> read_off;
    if (std::FILE *file = std::fopen(path, "r")) {
      for (long long n = 0; std::fscanf(file, "%lld", &n) == 1;) read_off.push_back(n);
      std::fclose(file);
    }
    return read_off;
  };
  std::vector<long long> quota = numbers("/sys/fs/cgroup/cpu.max");  // "max 100000" reads as no number
  if (quota.size() != 2) {
    quota = numbers("/sys/fs/cgroup/cpu/cpu.cfs_quota_us");
    const std::vector<long long> period = numbers("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
    if (quota.size() != 1 || period.size() != 1) return std::nullopt;
    quota.push_back(period[0]);
  }
  if (quota[0] <= 0 || quota[1] <= 0) return std::nullopt;  // -1: no quota
  return static_cast<unsigned>(std::max(1LL, (quota[0] + quota[1] - 1) / quota[1]));
}
#endif

}  // namespace

unsigned usable_cores() {
  unsigned cores = std::max(1U, std::thread::hardware_concurrency());
#ifdef __linux__
  if (cpu_set_t mask; sched_getaffinity(0, sizeof mask, &mask) == 0) cores = std::max(1, CPU_COUNT(&mask));
  if (const std::optional<unsigned> allowed = quota_cores()) cores = std::min(cores, *allowed);
#endif
  return cores;
}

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

std::size_t write(int fd, const char *from, std::size_t size, int &error) {
  for (;;) {
    const ssize_t wrote = ::write(fd, from, size);
    if (wrote > 0) return static_cast<std::size_t>(wrote);
    if (wrote < 0 && errno == EINTR) continue;
    error = wrote < 0 ? errno : ENOSPC;
    return 0;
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

#endif

// Large buffers. WebAssembly's mmap is a malloc that then zeroes every byte,
// and Windows has no mmap: there they come from malloc, whose memory is not
// zeroed.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)

void *allocate_pages(std::size_t size) { return std::malloc(size); }

void release_pages(void *memory, std::size_t) { std::free(memory); }

void *grow_pages(void *memory, std::size_t, std::size_t, std::size_t new_size) {
  return std::realloc(memory, new_size);
}

void *map_file(int, std::size_t, std::size_t) { return nullptr; }

bool mapped_file_cut_short() { return false; }

#else

constexpr std::size_t huge = std::size_t{2} << 20;

std::size_t whole_huge_pages(std::size_t size) { return (size + huge - 1) / huge * huge; }

// A mapping of whole huge pages at a huge-page boundary, so that the hint
// covers all of it and the first touch of each 2 MiB brings a huge page.
void *allocate_pages(std::size_t size) {
  const std::size_t length = whole_huge_pages(size);
  void *const mapped = mmap(nullptr, length + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  // Over-mapped by one huge page; the parts outside the boundaries go back.
  char *const start = static_cast<char *>(mapped);
  const std::size_t skip = (huge - reinterpret_cast<std::uintptr_t>(start) % huge) % huge;
  char *const aligned = start + skip;
  if (skip > 0) munmap(start, skip);
  munmap(aligned + length, huge - skip);
#ifdef MADV_HUGEPAGE
  madvise(aligned, length, MADV_HUGEPAGE);
#endif
  return aligned;
}

namespace {

// The files mapped at the moment. A page of one that lies past the file's
// end, because another program has cut the file short, raises SIGBUS when
// touched; the handler puts zero pages over the rest of that mapping, so
// that the program runs on and can say what happened.
struct Mapping {
  std::atomic<char *> start{nullptr};
  std::atomic<std::size_t> size{0};
};
std::array<Mapping, 4> mappings;
volatile std::sig_atomic_t cut_short = 0;
struct sigaction before_ours {};
const long page_size = sysconf(_SC_PAGESIZE);  // known before any handler runs, which may not ask

void on_bus_error(int /*signal*/, siginfo_t *info, void * /*context*/) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (const Mapping &mapping : mappings) {
    char *const start = mapping.start.load();
    const std::size_t size = mapping.size.load();
    const std::size_t into = at - reinterpret_cast<std::uintptr_t>(start);  // wraps round when at is before it
    if (start == nullptr || into >= size) continue;
    const auto page = static_cast<std::size_t>(page_size);
    const std::size_t from = into / page * page;
    if (mmap(start + from, size - from, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      cut_short = 1;
      return;  // the touch is made again, and finds zeros
    }
  }
  // Not one of ours: the handler before this one takes it, as the touch is
  // made again.
  sigaction(SIGBUS, &before_ours, nullptr);
}

// Keeps the place of a new mapping; false when all places are taken, and
// the file is then read instead.
bool remember_mapping(void *memory, std::size_t size) {
  static const bool handled = [] {
    struct sigaction ours {};
    ours.sa_sigaction = on_bus_error;
    ours.sa_flags = SA_SIGINFO;
    sigemptyset(&ours.sa_mask);
    return sigaction(SIGBUS, &ours, &before_ours) == 0;
  }();
  if (!handled) return false;
  for (Mapping &mapping : mappings) {
    if (mapping.start.load() != nullptr) continue;
    mapping.size.store(size);
    mapping.start.store(static_cast<char *>(memory));
    return true;
  }
  return false;
}

// Where a mapping has gone: moved, or nullptr when it is released.
void move_mapping(void *memory, void *to) {
  for (Mapping &mapping : mappings)
    if (mapping.start.load() == memory) mapping.start.store(static_cast<char *>(to));
}

}  // namespace

void release_pages(void *memory, std::size_t size) {
  move_mapping(memory, nullptr);
  munmap(memory, whole_huge_pages(size));
}

void *grow_pages(void *memory, std::size_t size, std::size_t used, std::size_t new_size) {
  void *const grown = allocate_pages(new_size);
  if (grown == nullptr) return nullptr;
#ifdef MREMAP_FIXED
  // The old pages are moved, not copied: their page-table entries go to the
  // start of the new mapping, huge pages whole since both lie on boundaries.
  if (mremap(memory, whole_huge_pages(size), whole_huge_pages(size), MREMAP_MAYMOVE | MREMAP_FIXED, grown) !=
      MAP_FAILED) {
    move_mapping(memory, grown);
    return grown;
  }
#endif
  std::memcpy(grown, memory, used);
  release_pages(memory, size);
  return grown;
}

// The file goes over the start of fresh pages, so that the room past it,
// and the release, are those of any other buffer.
void *map_file(int fd, std::size_t size, std::size_t room) {
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0 || page_size <= 0 || at % page_size != 0 || size == 0) return nullptr;
  void *const memory = allocate_pages(room);
  if (memory == nullptr) return nullptr;
  if (!remember_mapping(memory, size) ||
      mmap(memory, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, at) == MAP_FAILED ||
      lseek(fd, at + static_cast<off_t>(size), SEEK_SET) < 0) {
    release_pages(memory, room);
    return nullptr;
  }
  return memory;
}

bool mapped_file_cut_short() { return cut_short != 0; }

#endif

}  // namespace platform
