/*
 * Starts a program with its standard streams on files, waits for it and reports how it ended, and
 * wraps pipes and file cutting for the tests. One of two sets of the same functions is built,
 * chosen by _WIN32, while command() is shared by both. On POSIX, command() makes the words,
 * argument_vector() points into them and posix_spawn reads them, so the words must outlive that
 * call. The Windows side instead joins everything into one quoted command line.
 */
#include "spawn.hpp"

#include <algorithm>
#include <stdexcept>

// With EMULATOR defined the result is {EMULATOR, program, arguments...}, so the front word is what
// really gets started and the program is merely its first argument.
std::vector<std::string> command(const std::string &program, const std::vector<std::string> &arguments) {
#ifdef EMULATOR
  std::vector<std::string> words = {EMULATOR};
#else
  std::vector<std::string> words;
#endif
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

std::array<int, 2> make_pipe() {
  std::array<int, 2> ends{};
  // Binary mode keeps the C runtime from turning "\n" into "\r\n" on the way through, which would
  // change the byte counts.
  if (_pipe(ends.data(), 1 << 16, _O_BINARY) != 0) throw std::runtime_error("cannot make a pipe");
  return ends;
}

// A write may take fewer bytes than asked, so the view moves on by what was really written: 10
// bytes with a piece of 4 go as 4, 4 and 2. An error or a write of nothing ends the loop, and the
// descriptor is closed all the same.
void write_and_close(int fd, std::string_view bytes, std::size_t piece) {
  while (!bytes.empty()) {
    const int wrote = _write(fd, bytes.data(), static_cast<unsigned>(std::min(piece, bytes.size())));
    if (wrote <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  _close(fd);
}

std::FILE *reading_stream(int fd) { return _fdopen(fd, "rb"); }

bool cut_file(std::FILE *stream, std::size_t size) {
  return _chsize_s(_fileno(stream), static_cast<__int64>(size)) == 0;
}

namespace {

std::wstring wide(const std::string &text) {
  if (text.empty()) return {};
  // This first call only measures the result, and the second fills it. The length is passed
  // explicitly, so no terminating null is counted. Empty text has returned already, because the
  // call treats a length of 0 as an error.
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// Quoted as the C runtime splits a command line.
std::wstring quoted(const std::wstring &argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows what they mean. Before a quote they
    // are doubled and one more escapes the quote, so one backslash and a quote become three
    // backslashes and a quote; before anything else they stay as they are.
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// The handle is marked inheritable, without which the child could not use it. Writing empties an
// existing file, while reading needs the file to exist.
HANDLE open_inherited(const std::string &path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Ended spawn_and_wait(const Launch &launch) {
  std::wstring command = quoted(wide(launch.program));
  for (const std::string &argument : launch.arguments) command += L" " + quoted(wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = open_inherited(launch.standard_input, false);
  startup.hStdOutput = open_inherited(launch.standard_output, true);
  startup.hStdError = open_inherited(launch.standard_error, true);
  PROCESS_INFORMATION process{};
  const std::wstring folder = wide(launch.folder);
  // Under Wine a start now and then fails for a moment while its services
  // come up; a few tries tell that apart from a program that cannot start.
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(200);
    // The program is taken from the first quoted word, as no application name is given. The buffer
    // must be writable because CreateProcessW may change it, and handles must be inherited for the
    // redirected streams to work.
    started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                             &process) != 0;
    if (!started) error = GetLastError();
  }
  // The child has its own copies by now. Closing ours before the throw below means that a failed
  // start leaves no stream open either.
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!started) throw std::runtime_error("cannot start " + launch.program + " (error " + std::to_string(error) + ")");
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return {static_cast<int>(code), 0};
}

#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

std::array<int, 2> make_pipe() {
  std::array<int, 2> ends{};
  if (pipe(ends.data()) != 0) throw std::runtime_error("cannot make a pipe");
  return ends;
}

void write_and_close(int fd, std::string_view bytes, std::size_t piece) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), std::min(piece, bytes.size()));
    if (wrote <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  close(fd);
}

std::FILE *reading_stream(int fd) { return fdopen(fd, "r"); }

bool cut_file(std::FILE *stream, std::size_t size) { return ftruncate(fileno(stream), static_cast<off_t>(size)) == 0; }

// Takes the words by reference to non-const because argv holds plain char pointers. Adding to or
// changing the words afterwards can leave those pointers dangling.
std::vector<char *> argument_vector(std::vector<std::string> &words) {
  std::vector<char *> argv;
  argv.reserve(words.size() + 1);
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

bool ended_in_time(int child, int &status) {
  for (int waited = 0; waited < 500; ++waited) {
    // WNOHANG returns 0 at once while the child runs, so 500 rounds of 10 ms make up the time
    // limit.
    if (waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  // Collects the killed child so that no zombie remains. Whichever way this function returns, the
  // child has been waited for and must not be waited for again.
  waitpid(child, &status, 0);
  return false;
}

Ended spawn_and_wait(const Launch &launch) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is opened as a directory would be too (a test of read errors).
  posix_spawn_file_actions_addopen(&actions, 0, launch.standard_input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, launch.standard_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, launch.standard_error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so relative stream paths are opened from the caller's
  // folder before the child moves to its own.
  posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());

  std::vector<std::string> words = command(launch.program, launch.arguments);
  std::vector<char *> argv = argument_vector(words);

  pid_t child = 0;
  // posix_spawn returns the error number itself instead of setting errno, and does not search
  // PATH.
  const int failed = posix_spawn(&child, words.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + launch.program);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  Ended ended;
  // An exit with 3 gives {3, 0}; an end by signal 9 leaves the status at its default of -1 and
  // gives {-1, 9}.
  if (WIFEXITED(wait_status)) ended.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) ended.signal = WTERMSIG(wait_status);
  return ended;
}

#endif
