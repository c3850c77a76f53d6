// Evaluates a list of engine cases and writes each result as hexadecimal
// floating-point text, so results of different builds can be compared bit
// for bit.
//
//   case_runner <cases> <results>
//
// A case line is "<method> <mode> <a> [<b>]": an F_ method with its one or
// two inputs, or a C_ method with its two given properties, on a new engine
// whose Mode is <mode>. A result line is the result code and the output (F_)
// or the seven values of the state vector (C_), in case order.
#include "HygrelClass.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using F1 = int (HygrelClass::*)(double&, double&);
using F2 = int (HygrelClass::*)(double&, double&, double&);
using C7 = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

// Every method of the class, by name, from the engine's method table.
const std::map<std::string, F1, std::less<>> kOneInput = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) {#method, &HygrelClass::method},
#include "VapcoreMethods.def"
};
const std::map<std::string, F2, std::less<>> kTwoInputs = {
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) {#method, &HygrelClass::method},
#define VAPCORE_CLASS_RELATION2(method, input1, input2, result, limits) {#method, &HygrelClass::method},
#include "VapcoreMethods.def"
};
const std::map<std::string, C7, std::less<>> kCompleteState = {
#define VAPCORE_STATE(method, given1, given2) {#method, &HygrelClass::method},
#define VAPCORE_STATE_REFUSED(method, given1, given2) {#method, &HygrelClass::method},
#include "VapcoreMethods.def"
};

// Place of a property in the state vector DB, RH, AH, EN, SV, WB, DP.
int stateIndex(std::string_view abbreviation)
{
    constexpr std::string_view kOrder[] = {"DB", "RH", "AH", "EN", "SV", "WB", "DP"};
    for (int i = 0; i < 7; ++i)
        if (kOrder[i] == abbreviation)
            return i;
    return -1;
}

std::string hex(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::hex).ptr;
    return std::string(text, end);
}

// Evaluates one case line into one result line; empty when the line is bad.
std::string evaluate(const std::string& line)
{
    std::istringstream in(line);
    std::string method, modeText, aText, bText;
    in >> method >> modeText >> aText >> bText;
    double a = 0.0;
    double b = 0.0;
    std::from_chars(aText.data(), aText.data() + aText.size(), a);
    std::from_chars(bText.data(), bText.data() + bText.size(), b);
    HygrelClass engine;
    engine.Mode = std::stoi(modeText);
    std::string result;
    if (const auto f = kOneInput.find(method); f != kOneInput.end()) {
        double out = 0.0;
        const int code = (engine.*f->second)(a, out);
        result = std::to_string(code);
        result.append(" ").append(hex(out));
    } else if (const auto f2 = kTwoInputs.find(method); f2 != kTwoInputs.end()) {
        double out = 0.0;
        const int code = (engine.*f2->second)(a, b, out);
        result = std::to_string(code);
        result.append(" ").append(hex(out));
    } else if (const auto c = kCompleteState.find(method); c != kCompleteState.end()) {
        double s[7] = {};
        s[stateIndex(method.substr(2, 2))] = a;
        s[stateIndex(method.substr(4, 2))] = b;
        const int code = (engine.*c->second)(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
        result = std::to_string(code);
        for (double v : s)
            result.append(" ").append(hex(v));
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: case_runner <cases> <results>\n");
        return 2;
    }
    std::ifstream cases(argv[1]);
    std::ofstream results(argv[2], std::ios::binary);
    if (!cases || !results) {
        std::fprintf(stderr, "case_runner: cannot open %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    std::string line;
    long count = 0;
    while (std::getline(cases, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string result = evaluate(line);
        if (result.empty()) {
            std::fprintf(stderr, "case_runner: bad case line: %s\n", line.c_str());
            return 2;
        }
        results << result << '\n';
        ++count;
    }
    std::printf("case_runner: %ld cases evaluated\n", count);
    return results ? 0 : 1;
}
