// One engine configuration seen through plain data, so that a program can
// hold two configurations of the engine (each compiled under its own class
// name) and run the same call on both. Nothing here names the engine class.
#pragma once

#include <cstdint>

namespace differential {

enum class Shape { Relation1, Relation2, State, Flat1, Flat2 };

// The state vector's places, also used for the inputs and outputs of the
// relations; the pressures and the degree of saturation come after them.
enum Property : int { DB, RH, AH, EN, SV, WB, DP, PWS, PW, PA, RV, PropertyCount };

inline constexpr int kValueCount = 7;

// One call of method `method` (an index into methods()). `values` holds:
//   relation   the inputs in [0] and [1] (a one-input relation ignores [1])
//              and what the output variable holds before the call in [2]
//   state      the state vector DB, RH, AH, EN, SV, WB, DP
//   flat       the arguments in [0] and [1]
// The engine is built with the default constructor, or at `pressure` mmHg,
// gets `mode` as its unit mode, and the floating-point status flags
// `presetFlags` are raised just before the call. A flat function works on
// the library's own engine: mode and pressure do not apply.
struct Call {
    int method = 0;
    std::int32_t mode = 0;
    bool defaultConstructed = true;
    double pressure = 760.0;
    int presetFlags = 0;
    double values[kValueCount] = {};
};

// What a call leaves: the result code (0 for a flat function), every
// variable it was given (a flat function's result in [2]), the unit mode
// and the floating-point status flags right after the call.
struct Outcome {
    int code = 0;
    double values[kValueCount] = {};
    std::int32_t modeAfter = 0;
    int flagsAfter = 0;
};

using RunCall = Outcome (*)(const Call&);

// The shipped engine (the library's class and its flat functions) and the
// literal one; each is defined by one compilation of EngineAdapter.cpp.
Outcome runFast(const Call& call);
Outcome runLiteral(const Call& call);

} // namespace differential
