// What each method of the discrete logarithm costs, from the sizes alone, so
// that one input gets one answer and one estimate on every run and every
// machine. The constants were measured once, on one core of an AMD EPYC
// (Zen 3) of 2026, and are written down here; a faster or slower processor
// changes the times, not the choices.
#include <algorithm>
#include <cmath>

#include "dh.hpp"

namespace attack::dh {

namespace {

// A step of either walk: a multiplication modulo p in Montgomery's form,
// with the bookkeeping around it.
constexpr double seconds_a_step = 2.2e-8;
// Orders up to 2^42 are walked by baby-step giant-step (its table then
// takes at most 2^21 pairs), larger ones by Pollard's rho.
constexpr double baby_giant_bits = 42;

// The index calculus, measured on one core at each size of prime (safe
// primes, the whole logarithm: sieve, linear algebra, both individual
// logarithms).
struct Measured {
  int bits;
  double seconds;
};
constexpr Measured index_calculus_measured[] = {{32, 0.002}, {48, 0.01}, {64, 0.05}, {80, 0.3},
                                                {96, 1.5},   {112, 8},   {128, 40}};

// L_p[1/2, 1] = exp(sqrt(ln p ln ln p)), the index calculus's growth.
double log_l_half(int bits) {
  const double ln_p = bits * std::log(2.0);
  return std::sqrt(ln_p * std::log(ln_p));
}

}  // namespace

double log2_walk_seconds(double log2_q, Method m) {
  const double factor = m == Method::baby_giant ? 1.5 : 5.0;
  return std::log2(factor * seconds_a_step) + log2_q / 2;
}

double walk_seconds(double log2_q, int /*prime_bits*/, Method m) { return std::exp2(log2_walk_seconds(log2_q, m)); }

double index_calculus_seconds(int prime_bits, unsigned /*threads*/) {
  const auto &m = index_calculus_measured;
  constexpr std::size_t n = std::size(m);
  if (prime_bits <= m[0].bits) return m[0].seconds;
  // Between two measured sizes, the logarithm of the time in a straight
  // line; past the last, as L_p[1/2, 1] grows.
  for (std::size_t k = 1; k < n; ++k)
    if (prime_bits <= m[k].bits) {
      const double t = static_cast<double>(prime_bits - m[k - 1].bits) / (m[k].bits - m[k - 1].bits);
      return std::exp(std::log(m[k - 1].seconds) * (1 - t) + std::log(m[k].seconds) * t);
    }
  return m[n - 1].seconds * std::exp(log_l_half(prime_bits) - log_l_half(m[n - 1].bits));
}

Method method_for(u128 q, int e, int prime_bits, unsigned threads) {
  const double log2_q = std::log2(static_cast<double>(q));
  const Method walk = log2_q <= baby_giant_bits ? Method::baby_giant : Method::rho;
  // The index calculus finds logarithms modulo q, not q^2: a square of a
  // prime in p - 1 is walked, one digit at a time.
  if (e > 1 || prime_bits < 32) return walk;
  return walk_seconds(log2_q, prime_bits, walk) <= index_calculus_seconds(prime_bits, threads) ? walk
                                                                                               : Method::index_calculus;
}

double number_field_sieve_seconds(int prime_bits) {
  // L_p[1/3, (64/9)^(1/3)] = exp(1.923 (ln p)^(1/3) (ln ln p)^(2/3)), scaled
  // from the record of 2019: a discrete logarithm modulo a prime of 795
  // bits in about 3100 core-years (Boudot, Gaudry, Guillevic, Heninger,
  // Thomé and Zimmermann, "Comparing the difficulty of factorization and
  // discrete logarithm: a 240-digit experiment", CRYPTO 2020).
  const auto log_l = [](int bits) {
    const double ln_p = bits * std::log(2.0);
    return std::cbrt(64.0 / 9) * std::cbrt(ln_p) * std::pow(std::log(ln_p), 2.0 / 3);
  };
  constexpr double record_seconds = 3100 * 365.25 * 86400;
  return record_seconds * std::exp(log_l(prime_bits) - log_l(795));
}

}  // namespace attack::dh
