// playfair_enc: reads a key word and a text word, prints the key square and
// the digraphs of the text, and then the text's Playfair encryption.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "PlayFair.hpp"
#include "input.hpp"

namespace {

void write(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

}  // namespace

int main() {
  Input in(stdin);
  const std::string key = in.word();
  std::string text = in.word();
  if (in.error() != 0) {
    std::fprintf(stderr, "playfair_enc: cannot read standard input: %s\n", std::strerror(in.error()));
    return 1;
  }

  const std::string cipher = PlayFairEnc(key, std::move(text), write);
  write("Encryption of above input: ");
  write(cipher);
  write("\n");
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::perror("playfair_enc: cannot write the result");
    return 1;
  }
  return 0;
}
