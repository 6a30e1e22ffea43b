#include "run.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path make_temp_folder() {
  std::string pattern = (fs::temp_directory_path() / "crypto-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void write_file(const fs::path &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Outcome run_program(const std::string &program, const Scene &scene) {
  const fs::path work = make_temp_folder();   // the program's working folder
  const fs::path pipes = make_temp_folder();  // its console streams, kept apart
  if (scene.input_txt) write_file(work / "input.txt", *scene.input_txt);
  if (scene.output_txt_is_folder) fs::create_directory(work / "output.txt");
  if (scene.input_txt_is_folder) fs::create_directory(work / "input.txt");
  write_file(pipes / "stdin", scene.standard_input);

  const std::string binary = std::string(BIN_DIR) + "/" + program;
  const pid_t child = fork();
  if (child == 0) {
    const int in = open((pipes / "stdin").c_str(), O_RDONLY);
    const int out = open((pipes / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((pipes / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(work.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execl(binary.c_str(), program.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);

  Outcome outcome;
  if (WIFEXITED(wait_status)) outcome.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) outcome.signal = WTERMSIG(wait_status);
  outcome.standard_output = read_file(pipes / "stdout");
  outcome.standard_error = read_file(pipes / "stderr");
  if (fs::is_regular_file(work / "output.txt")) outcome.output_txt = read_file(work / "output.txt");
  fs::remove_all(work);
  fs::remove_all(pipes);
  return outcome;
}
