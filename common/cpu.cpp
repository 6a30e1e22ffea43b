#include "cpu.hpp"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// The highest build any dispatch may take; all of them unless the build
// was configured with a lower one.
#ifndef SIMD_CAP
#define SIMD_CAP avx512
#endif

namespace cpu {

namespace {

constexpr Level cap = Level::SIMD_CAP;

#if defined(__x86_64__) || defined(__i386__)

// AMD's (and Hygon's) families before 19h, Zen 3, run pdep and pext in
// microcode.
bool slow_bit_deposit() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return false;
  const bool amd = (ebx == 0x68747541 && edx == 0x69746e65 && ecx == 0x444d4163) ||  // "AuthenticAMD"
                   (ebx == 0x6f677948 && edx == 0x6e65476e && ecx == 0x656e6975);    // "HygonGenuine"
  if (!amd || __get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  const unsigned family = (eax >> 8 & 0xF) + (eax >> 20 & 0xFF);
  return family < 0x19;
}

bool has(Feature feature) {
  __builtin_cpu_init();  // in case this runs before the runtime's own start-up
  switch (feature) {
    case Feature::avx2: return __builtin_cpu_supports("avx2") != 0;
    case Feature::bmi1: return __builtin_cpu_supports("bmi") != 0;
    case Feature::bmi2: return __builtin_cpu_supports("bmi2") != 0;
    case Feature::fast_bmi2: return __builtin_cpu_supports("bmi2") != 0 && !slow_bit_deposit();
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
