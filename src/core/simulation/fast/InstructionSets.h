#pragma once
// The instruction sets the fast engine has kernels for, and which of them this CPU can run. A run
// takes the widest one unless told otherwise; the tests and the benchmark play every set the
// machine has, so that a CPU without the widest still gets tested kernels.

namespace ruvenka {

enum class InstructionSet { scalar, avx2, avx512 };

// Whether this CPU and system can run the kernels of `set` (scalar always).
bool isSupported(InstructionSet set);
// The widest supported set, found once.
InstructionSet bestInstructionSet();
const char* instructionSetName(InstructionSet set);

}  // namespace ruvenka
