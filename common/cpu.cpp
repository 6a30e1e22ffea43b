#include "cpu.hpp"

#include <algorithm>

// The highest build any dispatch may take; all of them unless the build
// was configured with a lower one.
#ifndef SIMD_CAP
#define SIMD_CAP avx512
#endif

namespace cpu {

namespace {

constexpr Level cap = Level::SIMD_CAP;

#if defined(__x86_64__) || defined(__i386__)

bool has(Feature feature) {
  __builtin_cpu_init();  // in case this runs before the runtime's own start-up
  switch (feature) {
    case Feature::avx2: return __builtin_cpu_supports("avx2") != 0;
    case Feature::bmi1: return __builtin_cpu_supports("bmi") != 0;
    case Feature::bmi2: return __builtin_cpu_supports("bmi2") != 0;
    case Feature::popcnt: return __builtin_cpu_supports("popcnt") != 0;
    case Feature::pclmul: return __builtin_cpu_supports("pclmul") != 0;
    case Feature::avx512f: return __builtin_cpu_supports("avx512f") != 0;
    case Feature::avx512vl: return __builtin_cpu_supports("avx512vl") != 0;
    case Feature::avx512bw: return __builtin_cpu_supports("avx512bw") != 0;
    case Feature::avx512vbmi: return __builtin_cpu_supports("avx512vbmi") != 0;
    case Feature::avx512vbmi2: return __builtin_cpu_supports("avx512vbmi2") != 0;
  }
  return false;
}

#else

// Other processors run the portable builds only.
bool has(Feature) { return false; }

#endif

}  // namespace

bool can_run(Level level, std::initializer_list<Feature> features) {
  return level <= cap && std::all_of(features.begin(), features.end(), has);
}

}  // namespace cpu
