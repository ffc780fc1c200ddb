#pragma once

// Where the compiler can build AVX2 code beside the baseline, TAGSMITH_AVX2
// is defined and HasAvx2() tells, asked of the processor once, whether that
// code may run here.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAGSMITH_AVX2 1
bool HasAvx2();
#endif
