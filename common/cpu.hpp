// Which of the fast builds this processor may run. Every place that picks a
// build at run time asks here, so that one setting caps them all: a build
// configured with SIMD_CAP (for testing the builds other processors take)
// never goes past it, whatever this processor has. The programs themselves
// read no setting.
#pragma once

#include <initializer_list>

namespace cpu {

// The builds, slowest first.
enum class Level { portable, sse2, avx2, avx512 };

// What a build may need of the processor.
// fast_bmi2: BMI2's bit deposit and extract in a few cycles, not the
// hundreds that AMD processors before Zen 3 take.
enum class Feature {
  avx2,
  bmi1,
  bmi2,
  fast_bmi2,
  popcnt,
  pclmul,
  avx512f,
  avx512vl,
  avx512bw,
  avx512vbmi,
  avx512vbmi2
};

// Whether a build of `level` that needs `features` may run here: the cap
// allows its level and the processor has each feature.
bool can_run(Level level, std::initializer_list<Feature> features);

}  // namespace cpu
