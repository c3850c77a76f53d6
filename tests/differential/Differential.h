// The comparison of the shipped engine with the literal one: the catalogue
// of methods, one call run on both, and a report of any difference in the
// result code, any variable the call was given or the unit mode after the
// call, or of a caller's floating-point flag that either engine cleared.
// (The flags the engines' own arithmetic raises are not compared: the
// shipped engine skips trials the literal one evaluates.)
#pragma once

#include "EngineAdapter.h"

#include <string>
#include <string_view>
#include <vector>

namespace differential {

struct MethodInfo {
    std::string name;
    Shape shape;
    int inputCount;
    Property inputs[2];
    Property output; // the relation's output; unused for a state method
};

// Every method of the class, then every flat function, in the order of the
// method table (engine/VapcoreMethods.def); the index is Call::method.
const std::vector<MethodInfo>& methods();
// The index of the method or flat function of that name, or -1.
int methodIndex(std::string_view name);
// Puts the two inputs of the call's method in their places: a relation's
// in values[0] and [1], a state method's in the state vector.
void placeInputs(Call& call, double first, double second);
// The value's exact bits as a hexadecimal floating-point literal.
std::string hex(double value);

// The same result code, unit mode and bits of every variable.
bool sameOutcome(const Outcome& a, const Outcome& b);
// Whether every flag the caller had raised before the call is still raised.
bool keepsCallersFlags(const Call& call, const Outcome& o);
std::string describe(const Call& call, const Outcome& literal, const Outcome& fast);

// Runs the call on both engines: an empty text when they agree bit for bit
// and both keep the caller's flags, otherwise the report of the call and
// both outcomes.
std::string compareEngines(const Call& call);

} // namespace differential
