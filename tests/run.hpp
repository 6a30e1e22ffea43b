// Runs a built program in a fresh temporary folder and collects what it
// wrote: standard output, standard error, output.txt and how it ended.
#pragma once

#include <optional>
#include <string>

struct Scene {
  std::optional<std::string> input_txt;  // no input.txt when empty
  std::string standard_input;
  bool output_txt_is_folder = false;  // a folder stops output.txt even for root
  bool input_txt_is_folder = false;   // opens, but cannot be read
};

struct Outcome {
  int status = -1;  // exit status, or -1 when a signal ended the program
  int signal = 0;
  std::string standard_output;
  std::string standard_error;
  std::optional<std::string> output_txt;
};

Outcome run_program(const std::string &program, const Scene &scene);
