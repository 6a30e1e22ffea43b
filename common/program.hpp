// What every program does before its dialogue and when it fails: binary
// standard streams, the command line (--help, --version, nothing else),
// and the one error line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What --help tells of a program, in lines of at most 79 columns.
struct About {
  std::string_view name;
  std::string_view summary;                    // one line on what it does
  std::string_view details;                    // what it reads and what it writes
  std::string_view example;                    // command lines for a POSIX shell
  std::string_view windows_example = example;  // the same at a Windows prompt
};

// Puts the standard streams in binary mode and looks at the arguments. The
// programs take none: --help and --version are answered on standard output,
// a lone -- ends the options (and so changes nothing), anything else is
// refused. Returns the exit status when the command line ends the run, so
// that nothing is read and no file is touched; nothing when the dialogue is
// to go on.
std::optional<int> command_line(int argc, char **argv, const About &about);

// Standard output, written straight to its file descriptor: small pieces
// are gathered into large writes, large ones go whole. It keeps the reason
// of the first write that fails (a full disk, say) for the error line.
class Output {
 public:
  // What it gathers before it writes; a piece this large or larger goes to
  // the system whole, without a copy.
  static constexpr std::size_t buffer_size = 1 << 18;

  explicit Output(std::FILE *stream);  // null drops all
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;
  ~Output() { flush(); }

  void write(std::string_view bytes);
  // Hands what is written so far to the system: a prompt must show before
  // the program waits for an answer.
  void flush();
  // The errno of the first failed write, or 0.
  [[nodiscard]] int error() const { return error_; }

 private:
  void put(std::string_view bytes);

  int fd_ = -1;
  int error_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// What --version answers: the program, the package and its version, the
// copyright and the licence.
std::string version_text(std::string_view name);

// Writes "name: problem" as one line on standard error; returns the exit
// status of a failed run, 1.
int report(std::string_view name, std::string_view problem);

// The system's reason for an error number, as it reads in an error line.
std::string reason(int error);
