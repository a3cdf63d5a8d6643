// CPU detection, and the kernels a run gets for the set it asks for.

#include "simulation/fast/InstructionSets.h"

#include <initializer_list>

#include "simulation/fast/WinKernels.h"

namespace ruvenka {

// The AVX-512 set also demands everything the AVX2 set does, so a CPU with the wide registers but
// without bmi2 or popcnt is turned down for both.
bool isSupported(InstructionSet set) {
    __builtin_cpu_init();
    switch (set) {
        case InstructionSet::avx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
                   isSupported(InstructionSet::avx2);
        case InstructionSet::avx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
        case InstructionSet::scalar:
            break;
    }
    return true;
}

InstructionSet bestInstructionSet() {
    // A function-local static is initialised once even when several threads arrive together. The
    // list runs from widest to narrowest, so the first supported set is the answer.
    static const InstructionSet best = [] {
        for (InstructionSet set : {InstructionSet::avx512, InstructionSet::avx2}) {
            if (isSupported(set)) {
                return set;
            }
        }
        return InstructionSet::scalar;
    }();
    return best;
}

const char* instructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::avx512:
            return "avx512";
        case InstructionSet::avx2:
            return "avx2";
        case InstructionSet::scalar:
            break;
    }
    return "scalar";
}

}  // namespace ruvenka

namespace ruvenka::fast {

const WinKernels& kernelsFor(InstructionSet set) {
    // An unsupported request gets the best set, not an error: avx512 asked for on an AVX2-only
    // machine returns avx2Kernels. The kernels returned may therefore differ from the set asked
    // for, which is why RunPlan sizes its units by the kernels' own instructionSet.
    switch (isSupported(set) ? set : bestInstructionSet()) {
        case InstructionSet::avx512:
            return avx512Kernels;
        case InstructionSet::avx2:
            return avx2Kernels;
        case InstructionSet::scalar:
            break;
    }
    return scalarKernels;
}

}  // namespace ruvenka::fast
