/*
 * Catalogues the engine's methods and compares its two implementations call by call. The catalogue
 * is built once by including VapcoreMethods.def twice, once for class methods and once for flat
 * functions. Each entry's input and output properties are parsed from its name. compareEngines
 * runs a Call through runLiteral and runFast. It returns an empty string when the outcomes agree
 * bit for bit and both kept the caller's preset flags; otherwise it returns a report of the call
 * and both outcomes, with values in hexadecimal floating point.
 */
#include "Differential.h"

#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>

// How the reports name the engine the shipped one is compared with.
#ifndef DIFFERENTIAL_LITERAL_LABEL
#define DIFFERENTIAL_LITERAL_LABEL "literal"
#endif

namespace differential {
namespace {

Property propertyNamed(std::string_view text)
{
    static constexpr std::string_view kNames[PropertyCount] = {"DB", "RH", "AH", "EN", "SV", "WB",
                                                               "DP", "PWS", "PW", "PA", "RV"};
    for (int p = 0; p < PropertyCount; ++p) {
        if (kNames[p] == text)
            return static_cast<Property>(p);
    }
    // Unknown text gives PropertyCount, the same value that marks unused places in a MethodInfo.
    return PropertyCount;
}

// Splits a run of property names such as "PAPW" or "DBRH" into its names;
// PWS is the one three-letter name.
int splitProperties(std::string_view run, Property* out, int capacity)
{
    int count = 0;
    while (!run.empty() && count < capacity) {
        // PWS is tested first because its first two letters are also the name PW.
        const std::size_t length = run.starts_with("PWS") ? 3 : 2;
        out[count++] = propertyNamed(run.substr(0, length));
        // Clamped so that a trailing single letter ends the loop without removing past the end.
        run.remove_prefix(length < run.size() ? length : run.size());
    }
    return count;
}

MethodInfo describeMethod(std::string_view name, Shape shape)
{
    // Names are a two-character prefix followed by the input properties and, for a relation, '2'
    // and its output. F_DBRH2AH gives inputs DB and RH with output AH; C_DBRH gives inputs DB and
    // RH and keeps output PropertyCount.
    MethodInfo m{std::string(name), shape, 0, {PropertyCount, PropertyCount}, PropertyCount};
    const std::string_view body = name.substr(2);
    if (shape == Shape::State) {
        m.inputCount = splitProperties(body, m.inputs, 2);
        return m;
    }
    const std::size_t two = body.find('2');
    m.inputCount = splitProperties(body.substr(0, two), m.inputs, 2);
    Property output[1] = {PropertyCount};
    splitProperties(body.substr(two + 1), output, 1);
    m.output = output[0];
    return m;
}

std::vector<MethodInfo> buildCatalogue()
{
    std::vector<MethodInfo> list;
    // Every method of the class, then every flat function.
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) \
    list.push_back(describeMethod(#method, Shape::Relation1));
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) \
    list.push_back(describeMethod(#method, Shape::Relation2));
#define VAPCORE_CLASS_RELATION2(method, input1, input2, result, limits) \
    list.push_back(describeMethod(#method, Shape::Relation2));
#define VAPCORE_STATE(method, given1, given2) list.push_back(describeMethod(#method, Shape::State));
#define VAPCORE_STATE_REFUSED(method, given1, given2) list.push_back(describeMethod(#method, Shape::State));
#include "VapcoreMethods.def"
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) \
    list.push_back(describeMethod(#flat, Shape::Flat1));
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) \
    list.push_back(describeMethod(#flat, Shape::Flat2));
#include "VapcoreMethods.def"
    return list;
}

std::string flagNames(int flags)
{
    struct Named {
        int flag;
        const char* name;
    };
    // Set flags are joined with '|' in this fixed order, so FE_INEXACT|FE_INVALID prints as
    // "invalid|inexact"; no flags prints as "none".
    static const Named kFlags[] = {{FE_INVALID, "invalid"},     {FE_DIVBYZERO, "divbyzero"},
                                   {FE_OVERFLOW, "overflow"},   {FE_UNDERFLOW, "underflow"},
                                   {FE_INEXACT, "inexact"}};
    std::string text;
    for (const Named& f : kFlags) {
        if (flags & f.flag)
            text += text.empty() ? f.name : std::string("|") + f.name;
    }
    return text.empty() ? "none" : text;
}

std::string valuesText(const double* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + hex(values[i]);
    return text;
}

// The variables a call was given: a one-input relation's second place is
// not one of them.
std::string variablesText(Shape shape, const double* values)
{
    if (shape == Shape::State)
        return valuesText(values, kValueCount);
    // For one input, places 0 and 2 hold the input and the result.
    if (shape == Shape::Relation1 || shape == Shape::Flat1)
        return hex(values[0]) + ", " + hex(values[2]);
    return valuesText(values, 3);
}

std::string outcomeText(const MethodInfo& m, const Outcome& o)
{
    std::string text;
    // Flat functions report only flags and values, because they have no result code or mode.
    if (m.shape != Shape::Flat1 && m.shape != Shape::Flat2)
        text += "code " + std::to_string(o.code) + ", Mode " + std::to_string(o.modeAfter) + ", ";
    text += "flags " + flagNames(o.flagsAfter) + ", values [" + variablesText(m.shape, o.values) + "]";
    return text;
}

} // namespace

const std::vector<MethodInfo>& methods()
{
    static const std::vector<MethodInfo> catalogue = buildCatalogue();
    return catalogue;
}

int methodIndex(std::string_view name)
{
    const auto& list = methods();
    // Linear search over the catalogue; an unknown name gives -1.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void placeInputs(Call& call, double first, double second)
{
    // at() throws for an index out of range, including -1 converted to size_t.
    const MethodInfo& m = methods().at(static_cast<std::size_t>(call.method));
    const bool state = m.shape == Shape::State;
    call.values[state ? m.inputs[0] : 0] = first;
    call.values[state ? m.inputs[1] : 1] = second;
}

std::string hex(double value)
{
    char text[40];
    // %a prints the exact binary value, so a report shows a difference in the last bit.
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

bool sameOutcome(const Outcome& a, const Outcome& b)
{
    if (a.code != b.code || a.modeAfter != b.modeAfter)
        return false;
    for (int i = 0; i < kValueCount; ++i) {
        // Values are compared by bit pattern, so NaNs with equal bits match while 0 and -0 differ;
        // flags are checked separately.
        if (std::bit_cast<std::uint64_t>(a.values[i]) != std::bit_cast<std::uint64_t>(b.values[i]))
            return false;
    }
    return true;
}

std::string describe(const Call& call, const Outcome& literal, const Outcome& fast)
{
    const MethodInfo& m = methods().at(static_cast<std::size_t>(call.method));
    std::string text = m.name + "(" + variablesText(m.shape, call.values) + ")";
    if (m.shape != Shape::Flat1 && m.shape != Shape::Flat2) {
        text += " Mode " + std::to_string(call.mode) + ", ";
        text += call.defaultConstructed ? std::string("default engine") : "engine at " + hex(call.pressure) + " mmHg";
    }
    text += ", preset flags " + flagNames(call.presetFlags);
    text += "\n  " DIFFERENTIAL_LITERAL_LABEL ": " + outcomeText(m, literal);
    text += "\n  fast:    " + outcomeText(m, fast);
    return text;
}

bool keepsCallersFlags(const Call& call, const Outcome& o)
{
    // An engine may raise more flags than were preset, but the check fails if it clears any flag
    // that was set before the call.
    return (o.flagsAfter & call.presetFlags) == call.presetFlags;
}

std::string compareEngines(const Call& call)
{
    const Outcome literal = runLiteral(call);
    const Outcome fast = runFast(call);
    // Both engines must also keep the caller's preset flags, even when their outcomes are
    // identical.
    if (sameOutcome(literal, fast) && keepsCallersFlags(call, literal) && keepsCallersFlags(call, fast))
        return {};
    return describe(call, literal, fast);
}

} // namespace differential
