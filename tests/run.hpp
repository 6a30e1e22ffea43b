// Runs a built program in a fresh temporary folder and collects what it
// wrote: standard output, standard error, output.txt and how it ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Bytes of a test case, made when its test runs rather than when the cases
// are listed: every test runs in a process of its own, and each process
// would otherwise build the megabytes of every case in the table.
class Lazy {
 public:
  Lazy(std::string bytes) : make_([b = std::move(bytes)] { return b; }) {}  // NOLINT: bytes as they are
  Lazy(const char *bytes) : Lazy(std::string(bytes)) {}                     // NOLINT
  explicit Lazy(std::function<std::string()> make) : make_(std::move(make)) {}
  std::string operator*() const { return make_(); }

 private:
  std::function<std::string()> make_;
};

struct Scene {
  std::optional<Lazy> input_txt;  // no input.txt when empty
  Lazy standard_input = "";
  bool output_txt_is_folder = false;      // a folder stops output.txt even for root
  bool input_txt_is_folder = false;       // opens, but cannot be read
  bool output_txt_is_full = false;        // a link to /dev/full: every write fails
  bool standard_input_is_folder = false;  // opens, but cannot be read
  bool standard_output_is_full = false;   // /dev/full: every write fails
  std::optional<std::string> output_txt;  // an output.txt there beforehand
  std::vector<std::string> arguments;
};

struct Outcome {
  int status = -1;  // exit status, or -1 when a signal ended the program
  int signal = 0;
  std::string standard_output;
  std::string standard_error;
  std::optional<std::string> output_txt;
};

Outcome run_program(const std::string &program, const Scene &scene);

// Whether this system can set the scene up: Windows has no /dev/full, and
// cannot give a folder as standard input.
bool can_stage(const Scene &scene);

// The path of a built program, with the platform's suffix.
std::string program_path(const std::string &program);
