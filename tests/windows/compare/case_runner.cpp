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

#define F1_ENTRY(n) {#n, &HygrelClass::n}
const std::map<std::string, F1, std::less<>> kOneInput = {
    F1_ENTRY(F_DB2PWS), F1_ENTRY(F_PW2AH), F1_ENTRY(F_AH2DP),
};
const std::map<std::string, F2, std::less<>> kTwoInputs = {
    F1_ENTRY(F_PAPW2AH), F1_ENTRY(F_PAAH2PW), F1_ENTRY(F_ENDB2AH), F1_ENTRY(F_DBWB2AH), F1_ENTRY(F_DBSV2AH),
    F1_ENTRY(F_SVWB2AH), F1_ENTRY(F_DBRH2AH), F1_ENTRY(F_DBAH2EN), F1_ENTRY(F_DBAH2WB), F1_ENTRY(F_DBAH2SV),
    F1_ENTRY(F_WBAH2DB), F1_ENTRY(F_SVAH2DB), F1_ENTRY(F_ENAH2DB), F1_ENTRY(F_RHAH2DB), F1_ENTRY(F_RHEN2DB),
    F1_ENTRY(F_RHWB2DB), F1_ENTRY(F_RHSV2DB), F1_ENTRY(F_SVEN2DB), F1_ENTRY(F_DBAH2RH), F1_ENTRY(F_DBWB2RH),
    F1_ENTRY(F_DBAH2RV),
};
const std::map<std::string, C7, std::less<>> kCompleteState = {
    F1_ENTRY(C_DBRH), F1_ENTRY(C_DBAH), F1_ENTRY(C_DBEN), F1_ENTRY(C_DBWB), F1_ENTRY(C_DBSV),
    F1_ENTRY(C_RHAH), F1_ENTRY(C_RHEN), F1_ENTRY(C_RHWB), F1_ENTRY(C_RHSV), F1_ENTRY(C_AHEN),
    F1_ENTRY(C_AHWB), F1_ENTRY(C_AHSV), F1_ENTRY(C_ENWB), F1_ENTRY(C_ENSV), F1_ENTRY(C_WBSV),
};
#undef F1_ENTRY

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
