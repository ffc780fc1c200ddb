/*
 * Asks the processor about AVX2 once and keeps the answer.
 */
#include "documents/cpu_features.h"

#if defined(TAGSMITH_AVX2)
bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif
