// Whether byte shuffles (SSSE3) or 32-byte vectors (AVX2) may be used on
// this processor. The code for them is compiled for that target alone and
// chosen at run time, so the programs still run on any x86-64 and on other
// processors.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define VELLORA_SSSE3 1
#include <immintrin.h>

inline bool CpuHasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

inline bool CpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}
#endif
