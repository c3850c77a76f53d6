// Fuzz target comparing the shipped engine with the literal one, bit for bit
// (the comparison of the differential test): any method or flat function,
// any unit mode, any total pressure from 300 to 1100 mmHg, any inputs and
// any caller's floating-point flags. With FUZZ_AGAINST_FAULT_ORACLE the call
// also runs on the literal engine that decides its faults from the
// processor's status flags, which must give the shipped engine's result
// code, outputs and unit mode. A difference is reported and ends the run.
//
// Input: byte 0 picks the method (the order of EngineMethods.def), byte 1 the
// unit mode (0, 1, 2 or the smallest int), bytes 2 and 3 the pressure (below
// 0x8000 the default engine, else 300 to 1100 mmHg), byte 4 the flags raised
// before the call, then the two inputs and what the output variables hold,
// as doubles in the machine's byte order (missing bytes count as zero).
#include "Differential.h"

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace differential {
// The literal engine deciding its faults from the status flags.
Outcome runOracle(const Call& call);
} // namespace differential

namespace {

using namespace differential;

constexpr std::size_t kHeader = 5;
constexpr std::size_t kInputBytes = kHeader + 3 * sizeof(double);

Call callFrom(const std::uint8_t* bytes)
{
    static const std::int32_t kModes[] = {0, 1, 2, std::numeric_limits<std::int32_t>::min()};
    static const int kFlags[] = {FE_INEXACT, FE_UNDERFLOW, FE_OVERFLOW, FE_DIVBYZERO, FE_INVALID};
    Call call;
    call.method = static_cast<int>(bytes[0] % methods().size());
    call.mode = kModes[bytes[1] % 4];
    const unsigned pressure = bytes[2] | (bytes[3] << 8);
    call.defaultConstructed = pressure < 0x8000;
    call.pressure = 300.0 + 800.0 * static_cast<double>(pressure & 0x7fff) / 0x7fff;
    for (int i = 0; i < 5; ++i) {
        if (bytes[4] & (1 << i))
            call.presetFlags |= kFlags[i];
    }
    double a = 0.0;
    double b = 0.0;
    double preset = 0.0;
    std::memcpy(&a, bytes + kHeader, sizeof a);
    std::memcpy(&b, bytes + kHeader + sizeof a, sizeof b);
    std::memcpy(&preset, bytes + kHeader + 2 * sizeof a, sizeof preset);
    for (double& v : call.values)
        v = preset;
    placeInputs(call, a, b);
    return call;
}

#ifdef FUZZ_AGAINST_FAULT_ORACLE
// The shipped engine's verdict against the status flags' one: an empty
// text when they agree.
std::string compareWithFlags(const Call& call)
{
    const Outcome flags = runOracle(call);
    const Outcome fast = runFast(call);
    if (sameOutcome(flags, fast) && keepsCallersFlags(call, flags))
        return {};
    return "the status flags decide otherwise:\n" + describe(call, flags, fast);
}
#else
std::string compareWithFlags(const Call&) { return {}; }
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[kInputBytes] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    const Call call = callFrom(bytes);
    std::string report = compareEngines(call);
    if (report.empty())
        report = compareWithFlags(call);
    if (!report.empty()) {
        std::fprintf(stderr, "the engines differ:\n%s\n", report.c_str());
        std::abort();
    }
    return 0;
}
