#include "run.hpp"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "spawn.hpp"

namespace fs = std::filesystem;

namespace {

fs::path make_temp_folder() {
  static std::mt19937_64 random(std::random_device{}());
  for (;;) {
    fs::path path = fs::temp_directory_path() / ("crypto-test-" + std::to_string(random()));
    if (fs::create_directory(path)) return path;
  }
}

void write_file(const fs::path &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace

std::string program_path(const std::string &program) {
#ifdef _WIN32
  return std::string(BIN_DIR) + "/" + program + ".exe";
#else
  return std::string(BIN_DIR) + "/" + program;
#endif
}

bool can_stage(const Scene &scene) {
#ifdef _WIN32
  return !scene.output_txt_is_full && !scene.standard_output_is_full && !scene.standard_input_is_folder;
#else
  (void)scene;
  return true;
#endif
}

Outcome run_program(const std::string &program, const Scene &scene) {
  const fs::path work = make_temp_folder();   // the program's working folder
  const fs::path pipes = make_temp_folder();  // its console streams, kept apart
  if (scene.input_txt) write_file(work / "input.txt", **scene.input_txt);
  if (scene.output_txt) write_file(work / "output.txt", *scene.output_txt);
  if (scene.output_txt_is_folder) fs::create_directory(work / "output.txt");
  if (scene.output_txt_is_full) fs::create_symlink("/dev/full", work / "output.txt");
  if (scene.input_txt_is_folder) fs::create_directory(work / "input.txt");
  if (scene.standard_input_is_folder)
    fs::create_directory(pipes / "stdin");
  else
    write_file(pipes / "stdin", *scene.standard_input);

  const fs::path standard_output = scene.standard_output_is_full ? fs::path("/dev/full") : pipes / "stdout";

  Outcome outcome;
  const Ended ended = spawn_and_wait({program_path(program), scene.arguments, work.string(), (pipes / "stdin").string(),
                                      standard_output.string(), (pipes / "stderr").string()});
  outcome.status = ended.status;
  outcome.signal = ended.signal;
  if (!scene.standard_output_is_full) outcome.standard_output = read_file(standard_output);
  outcome.standard_error = read_file(pipes / "stderr");
  if (!scene.output_txt_is_full && fs::is_regular_file(work / "output.txt"))
    outcome.output_txt = read_file(work / "output.txt");
  fs::remove_all(work);
  fs::remove_all(pipes);
  return outcome;
}
