#include "program.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "platform.hpp"
#include "quote.hpp"

#ifndef CLASSIC_CRYPTO_VERSION
#define CLASSIC_CRYPTO_VERSION "unknown"
#endif

namespace {

void put(std::FILE *stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Writes the answer to --help or --version; the exit status.
int answer(std::string_view name, std::string_view text) {
  Output out(stdout);
  out.write(text);
  out.flush();
  if (out.error() == 0) return 0;
  return report(name, "cannot write to standard output: " + reason(out.error()));
}

// Refuses an argument; the exit status.
int refuse(const About &about, std::string_view argument) {
  return report(about.name, "unexpected argument " + quote(argument) + " (it takes none; try --help)");
}

std::string help(const About &about) {
  const std::string_view example = platform::windows ? about.windows_example : about.example;
  return "Usage: " + std::string(about.name) + " [OPTION]\n" + std::string(about.summary) + "\n\n" +
         std::string(about.details) +
         "\n"
         "Options:\n"
         "  --help     display this help and exit\n"
         "  --version  output version information and exit\n"
         "\n"
         "Examples:\n" +
         std::string(example);
}

}  // namespace

// In the GNU form, which help2man turns into the manual's COPYRIGHT and
// AUTHOR sections.
std::string version_text(std::string_view name) {
  return std::string(name) + " (classic-crypto) " CLASSIC_CRYPTO_VERSION
                             "\n"
                             "Copyright (C) 2026 the classic-crypto authors.\n"
                             "License: MIT.\n"
                             "This is free software: you are free to change and redistribute it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.\n"
                             "\n"
                             "Written by the classic-crypto authors.\n";
}

std::optional<int> command_line(int argc, char **argv, const About &about) {
  platform::binary(stdin);
  platform::binary(stdout);
  platform::binary(stderr);
  std::span<char *> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  // After a lone -- nothing is an option any more.
  const bool options = arguments.empty() || std::string_view(arguments.front()) != "--";
  if (!options) arguments = arguments.subspan(1);
  if (arguments.empty()) return std::nullopt;
  const std::string_view first = arguments.front();
  const bool known = options && (first == "--help" || first == "--version");
  if (known && arguments.size() == 1)
    return answer(about.name, first == "--help" ? help(about) : version_text(about.name));
  // The first argument that is not understood; --help with more after it is refused too.
  return refuse(about, known ? arguments[1] : first);
}

Output::Output(std::FILE *stream) {
  if (stream == nullptr) return;
  std::fflush(stream);  // anything the stream holds comes first
  fd_ = platform::descriptor(stream);
  buffer_.reset(new char[buffer_size]);  // not zeroed: it is written before it is read
}

void Output::write(std::string_view bytes) {
  if (fd_ < 0) return;
  if (used_ + bytes.size() > buffer_size) flush();
  if (bytes.size() >= buffer_size) {
    put(bytes);
    return;
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void Output::flush() {
  if (fd_ < 0 || used_ == 0) return;
  put({buffer_.get(), used_});
  used_ = 0;
}

// After a failed write nothing more is written: the first reason stands.
void Output::put(std::string_view bytes) {
  while (!bytes.empty() && error_ == 0) bytes.remove_prefix(platform::write(fd_, bytes.data(), bytes.size(), error_));
}

int report(std::string_view name, std::string_view problem) {
  put(stderr, std::string(name) + ": " + std::string(problem) + "\n");
  return 1;
}

std::string reason(int error) { return std::strerror(error); }
