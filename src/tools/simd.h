// Whether the codecs may use byte shuffles (SSSE3) on this processor. The
// code for them is compiled for that target alone and chosen at run time,
// so the programs still run on any x86-64 and on other processors.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define VELLORA_SSSE3 1
#include <immintrin.h>

inline bool CpuHasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif
