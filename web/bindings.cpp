// What the browser page draws, computed by the programs' own functions: each
// picture takes the bytes a program reads (input.txt or standard input),
// reads them with the programs' reader, and returns what the cipher did to
// the first few hundred bytes as a plain JavaScript object.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PlayFair.hpp"
#include "caesar.hpp"
#include "frame.hpp"
#include "input.hpp"
#include "playfair.hpp"
#include "playfair_pair.hpp"
#include "power.hpp"
#include "railfence.hpp"
#include "sha512.hpp"
#include "trace.hpp"
#include "vigenere.hpp"

using emscripten::val;

namespace {

constexpr std::size_t shown = 300;        // bytes of a text that a picture covers
constexpr std::size_t stepped = 100'000;  // bytes that a step-by-step view walks through

val to_js(std::string_view bytes) {
  const val view(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char *>(bytes.data())));
  return val::global("Uint8Array").new_(view);  // a copy, which outlives the bytes
}

val to_js(const std::vector<std::uint32_t> &numbers) {
  const val view(emscripten::typed_memory_view(numbers.size(), numbers.data()));
  return val::global("Uint32Array").new_(view);
}

// The bytes as a file that the reader reads, as the programs read theirs.
class Bytes {
 public:
  explicit Bytes(const val &bytes) {
    const std::vector<unsigned char> content = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> out(std::fopen("picture.txt", "wb"), std::fclose);
    std::fwrite(content.data(), 1, content.size(), out.get());
    out.reset();
    file_.reset(std::fopen("picture.txt", "rb"));
    in_ = std::make_unique<Input>(file_.get());
  }
  Input &in() { return *in_; }

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> file_{nullptr, std::fclose};
  std::unique_ptr<Input> in_;
};

// The text line of input.txt as the file-driven programs take it, cut to
// what a picture shows.
Text text_line(Input &in) {
  Text text = strip(in.line());
  if (text.size() > shown) text.resize_for_overwrite(shown);
  return text;
}

val caesar_picture(const val &input_txt) {
  Bytes file(input_txt);
  Text text = strip(file.in().line());
  const std::size_t length = text.size();
  text.resize_for_overwrite(std::min(length, stepped));
  const std::int32_t key = read_number(file.in()).value;
  // The text, and what the program makes of it, for the steps one letter
  // at a time.
  Text cipher = text;
  caesar::encrypt(cipher, key);
  std::string shifted = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string plain = shifted;
  caesar::encrypt(shifted, key);
  val picture = val::object();
  picture.set("key", key);
  picture.set("shift", (shifted[0] - 'a' + 26) % 26);  // the key as the cipher applies it
  picture.set("plain", to_js(plain));
  picture.set("shifted", to_js(shifted));
  picture.set("length", static_cast<double>(length));  // the whole text's; `text` is its first bytes
  picture.set("text", to_js(text));
  picture.set("cipher", to_js(cipher));
  return picture;
}

val vigenere_picture(const val &input_txt) {
  Bytes file(input_txt);
  const Text text = text_line(file.in());
  const Text key = file.in().word();
  const std::string problem = key.empty() ? missing_key : vigenere::key_problem(key, text);
  val picture = val::object();
  picture.set("problem", problem);
  val steps = val::array();
  if (problem.empty()) {
    Text cipher = text;
    vigenere::encrypt(cipher, key);
    for (std::size_t j = 0; j < text.size(); ++j) {
      const char key_letter = key[j % key.size()];
      val step = val::object();
      step.set("plain", static_cast<unsigned char>(text[j]));
      step.set("key", static_cast<unsigned char>(key_letter));
      step.set("shift", vigenere::shift_of(key_letter));
      step.set("cipher", static_cast<unsigned char>(cipher[j]));
      steps.call<void>("push", step);
    }
  }
  picture.set("steps", steps);
  // The tabula recta: the alphabet enciphered under each key letter, a to z,
  // by the program's own function.
  val tabula = val::array();
  for (char key_letter = 'a'; key_letter <= 'z'; ++key_letter) {
    std::string row = "abcdefghijklmnopqrstuvwxyz";
    vigenere::encrypt(row, std::string_view(&key_letter, 1));
    tabula.call<void>("push", row);
  }
  picture.set("tabula", tabula);
  return picture;
}

// The rail fence's walk over the whole text, as the program walks it, for
// its first bytes: the rail of each and its place in the whole cipher text,
// which the program prints in upper case.
val railfence_picture(const val &input_txt) {
  Bytes file(input_txt);
  const Text text = strip(file.in().line());
  const std::int32_t rails = read_number(file.in()).value;
  const std::size_t drawn = std::min(text.size(), stepped);
  std::vector<std::uint32_t> rail(drawn), order(drawn);
  Text cipher;
  if (rails >= 1) {
    railfence::walk_rails(text.size(), rails, [&](std::size_t p, std::size_t i, std::size_t r) {
      if (p >= drawn) return;
      rail[p] = static_cast<std::uint32_t>(r);
      order[p] = static_cast<std::uint32_t>(i);
    });
    // Only a text that is stepped through whole is read off in the steps.
    if (drawn == text.size()) {
      cipher = railfence::encrypt(text, rails);
      std::transform(cipher.begin(), cipher.end(), cipher.begin(), upper_case);
    }
  }
  val picture = val::object();
  picture.set("rails", rails);
  picture.set("length", static_cast<double>(text.size()));
  picture.set("text", to_js(text.view().substr(0, drawn)));
  picture.set("rail", to_js(rail));    // the rail of each position
  picture.set("order", to_js(order));  // its place in the cipher text
  picture.set("cipher", to_js(cipher));
  return picture;
}

val playfair_picture(const val &input_txt) {
  Bytes file(input_txt);
  Text text = text_line(file.in());
  const Text key = file.in().word();
  const playfair::Square square(key);
  const std::string cells(square.cells().data(), 25);
  playfair::Prepared prepared = playfair::prepare(std::move(text));
  Text cipher = prepared.text;
  square.encrypt(cipher);
  const page::Places places(square);
  val pairs = val::array();
  for (std::size_t k = 0; k < prepared.size(); ++k) {
    val pair = places.pair(prepared.text.view().substr(2 * k, 2), cipher.view().substr(2 * k, 2));
    pair.set("filler", prepared.is_filler(k));
    pairs.call<void>("push", pair);
  }
  val picture = val::object();
  picture.set("square", cells);
  picture.set("pairs", pairs);
  picture.set("restored", to_js(playfair::drop_fillers(std::move(prepared))));
  return picture;
}

val playfair_enc_picture(const val &standard_input) {
  Bytes file(standard_input);
  const Text key = file.in().word();
  Text word = file.in().word();
  if (word.size() > shown) word.resize_for_overwrite(shown);
  const KeySquare square = build_square(key);
  std::string shown_text;
  PlayFairEnc(key, std::move(word), [&](std::string_view piece) { shown_text += piece; });

  std::string cells;
  for (const auto &row : square.cells) cells.append(row.data(), row.size());
  // The digraphs as the program lists them after the square: "a-b " each.
  val pairs = val::array();
  for (std::size_t at = 30; at + 4 <= shown_text.size(); at += 4) {
    const char first = shown_text[at], second = shown_text[at + 2];
    const int r1 = square.row[first - 'a'], c1 = square.column[first - 'a'];
    const int r2 = square.row[second - 'a'], c2 = square.column[second - 'a'];
    val pair = val::object();
    pair.set("plain", std::string{first, second});
    const std::string cipher = search(first, second, square);
    pair.set("cipher", cipher);
    pair.set("rule", std::string(page::rule(r1, c1, r2, c2)));
    const int r3 = square.row[cipher[0] - 'a'], c3 = square.column[cipher[0] - 'a'];
    const int r4 = square.row[cipher[1] - 'a'], c4 = square.column[cipher[1] - 'a'];
    pair.set("cells", page::cells_of({r1, c1, r2, c2}, {r3, c3, r4, c4}));
    pairs.call<void>("push", pair);
  }
  val picture = val::object();
  picture.set("square", cells);
  picture.set("shared", std::string{square.left_out == 'j' ? 'i' : 'j', square.left_out});
  picture.set("pairs", pairs);
  return picture;
}

val sha512_picture(const val &standard_input) {
  Bytes file(standard_input);
  Text word = file.in().word();
  const std::size_t n = word.size();
  const std::string head(word.view().substr(0, std::min(n - n % 128, 2 * std::size_t{128})));
  SHA512CryptoServiceProvider engine;
  const std::string digest = engine.Hashing(std::move(word));
  // The engine pads only the end of the message: its last partial block,
  // the 0x80 byte, the zeros and the length, in one or two blocks.
  std::string tail;
  for (std::size_t w = 0; w < engine.WordIndex; ++w)
    for (int shift = 56; shift >= 0; shift -= 8) tail += static_cast<char>(engine.PaddedMessage[w] >> shift);
  val picture = val::object();
  picture.set("length", static_cast<double>(n));
  picture.set("wholeBlocks", static_cast<double>(n / 128));
  picture.set("head", to_js(head));  // the first whole blocks, as they are
  picture.set("tail", to_js(tail));  // the padded blocks at the end
  picture.set("digest", digest);
  return picture;
}

std::string hex(sha512_trace::Word word) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(word));
  return digits;
}

val hex_words(const sha512_trace::State &words) {
  val out = val::array();
  for (std::size_t i = 0; i < words.size(); ++i) out.set(i, hex(words[i]));
  return out;
}

// One block of the message at work: its schedule and the working words
// before the first round and after each, in hexadecimal.
val sha512_rounds(const val &standard_input, double index) {
  Bytes file(standard_input);
  const Text word = file.in().word();
  const std::size_t blocks = sha512_trace::block_count(word.size());
  const auto chosen = std::min(static_cast<std::size_t>(std::max(index, 0.0)), blocks - 1);
  const sha512_trace::Block block = sha512_trace::trace_block(word.view(), chosen);
  val schedule = val::array();
  for (std::size_t t = 0; t < 80; ++t) schedule.set(t, hex(block.schedule[t]));
  val working = val::array();
  for (std::size_t t = 0; t <= 80; ++t) working.set(t, hex_words(block.working[t]));
  val rounds = val::array();
  for (std::size_t t = 0; t < 80; ++t) {
    const sha512_trace::Round &r = block.rounds[t];
    val round = val::object();
    for (const auto &[name, word] : {std::pair{"sigma1", r.sigma1},
                                     {"ch", r.ch},
                                     {"k", r.k},
                                     {"w", r.w},
                                     {"t1", r.t1},
                                     {"sigma0", r.sigma0},
                                     {"maj", r.maj},
                                     {"t2", r.t2}})
      round.set(name, hex(word));
    rounds.set(t, round);
  }
  val picture = val::object();
  picture.set("blocks", static_cast<double>(blocks));
  picture.set("block", static_cast<double>(chosen));
  picture.set("schedule", schedule);
  picture.set("working", working);
  picture.set("rounds", rounds);
  picture.set("before", hex_words(block.before));
  picture.set("after", hex_words(block.after));
  return picture;
}

// The digest of the message and of the same message with one bit flipped
// (bit 0 is the first byte's highest), by the engine itself.
val sha512_avalanche(const val &standard_input, double bit) {
  Bytes file(standard_input);
  Text word = file.in().word();
  val picture = val::object();
  picture.set("length", static_cast<double>(word.size()));
  if (word.empty()) return picture;
  const auto at = std::min(static_cast<std::size_t>(std::max(bit, 0.0)), 8 * word.size() - 1);
  Text flipped = word;
  flipped[at / 8] = static_cast<char>(flipped[at / 8] ^ (0x80 >> (at % 8)));
  picture.set("bit", static_cast<double>(at));
  picture.set("flippedMessage", to_js(flipped));
  picture.set("digest", SHA512CryptoServiceProvider().Hashing(std::move(word)));
  picture.set("flippedDigest", SHA512CryptoServiceProvider().Hashing(std::move(flipped)));
  return picture;
}

val dh_exchange_picture(const val &standard_input) {
  Bytes file(standard_input);
  std::int64_t number[4] = {};
  for (std::int64_t &x : number) x = read_number(file.in()).value;
  const auto [a, b, p, g] = number;
  val picture = val::object();
  picture.set("a", static_cast<double>(a));
  picture.set("b", static_cast<double>(b));
  picture.set("p", static_cast<double>(p));
  picture.set("g", static_cast<double>(g));
  if (a < 0 || b < 0 || p < 2) return picture;
  const std::int64_t x = power(g, a, p), y = power(g, b, p);
  picture.set("publicA", static_cast<double>(x));
  picture.set("publicB", static_cast<double>(y));
  picture.set("secretA", static_cast<double>(power(y, a, p)));
  picture.set("secretB", static_cast<double>(power(x, b, p)));
  picture.set("prime", is_prime(p));
  picture.set("root", is_prime(p) && is_primitive_root(g, p));
  return picture;
}

}  // namespace

EMSCRIPTEN_BINDINGS(pictures) {
  emscripten::function("caesar", &caesar_picture);
  emscripten::function("vigenere", &vigenere_picture);
  emscripten::function("railfence", &railfence_picture);
  emscripten::function("playfair", &playfair_picture);
  emscripten::function("playfair_enc", &playfair_enc_picture);
  emscripten::function("sha512", &sha512_picture);
  emscripten::function("dh_exchange", &dh_exchange_picture);
  emscripten::function("sha512_rounds", &sha512_rounds);
  emscripten::function("sha512_avalanche", &sha512_avalanche);
}
