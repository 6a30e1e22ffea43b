// Starts a program with its standard streams on files and waits for it:
// posix_spawn on POSIX systems, CreateProcess on Windows.
#pragma once

#include <string>
#include <vector>

struct Launch {
  std::string program;  // a path
  std::vector<std::string> arguments;
  std::string folder;  // the working folder
  std::string standard_input, standard_output, standard_error;  // paths
};

struct Ended {
  int status = -1;  // exit status, or -1 when a signal ended the program
  int signal = 0;
};

Ended spawn_and_wait(const Launch &launch);
