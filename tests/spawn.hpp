// What the tests ask of the operating system: starting a program with its
// standard streams on files and waiting for it (posix_spawn on POSIX
// systems, CreateProcess on Windows), and a pipe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct Launch {
  std::string program;  // a path
  std::vector<std::string> arguments;
  std::string folder;                                           // the working folder
  std::string standard_input, standard_output, standard_error;  // paths
};

struct Ended {
  int status = -1;  // exit status, or -1 when a signal ended the program
  int signal = 0;
};

Ended spawn_and_wait(const Launch &launch);

// The words that start a program with its arguments: the program's path
// first or, in a build made for another processor, the emulator that runs it.
std::vector<std::string> command(const std::string &program, const std::vector<std::string> &arguments);
// The words as a null-ended argument vector for posix_spawn; it points into them.
std::vector<char *> argument_vector(std::vector<std::string> &words);

// A pipe's two ends as file descriptors: [0] reads, [1] writes.
std::array<int, 2> make_pipe();
// Writes the bytes in pieces of at most `piece`, then closes the end.
void write_and_close(int fd, std::string_view bytes, std::size_t piece);
// A stream that reads the descriptor.
std::FILE *reading_stream(int fd);
// Cuts the stream's file down to `size` bytes, as another program might.
bool cut_file(std::FILE *stream, std::size_t size);

#ifndef _WIN32
// Waits for a child started by fork or posix_spawn for up to five seconds,
// its wait status in `status`; a child still running then is killed, and
// false is returned.
bool ended_in_time(int child, int &status);
#endif
