// Arbitrary bytes read as a spec file. A file is either refused with a message or gives a spec
// that passes every check and survives being written and read again unchanged.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "analysis/money/MachineSpecFile.h"

using namespace ruvenka;
using namespace ruvenka::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MachineSpecReading reading = readMachineSpecJson(text, ",");
    if (!reading.spec) {
        if (reading.error.empty()) {
            fail("a refused file says why", quoted(text));
        }
        return 0;
    }
    if (!reading.error.empty()) {
        fail("an accepted file has no message", quoted(text) + ": " + reading.error);
    }
    if (!specProblems(*reading.spec, ",").empty()) {
        fail("an accepted spec passes its checks", quoted(text));
    }
    const std::string written = machineSpecJson(*reading.spec);
    const MachineSpecReading again = readMachineSpecJson(written, ",");
    if (!again.spec || !(*again.spec == *reading.spec)) {
        fail("an accepted spec is read back as written",
             quoted(text) + " -> " + fuzz::quoted(written));
    }
    return 0;
}
