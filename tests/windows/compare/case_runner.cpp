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
#include "EngineTables.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using engine_cases::findCompleteMethod;
using engine_cases::findRelation;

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
    if (const engine_cases::Relation* r = findRelation(method)) {
        double out = 0.0;
        result = std::to_string((*r)(engine, a, b, out));
        result.append(" ").append(hex(out));
    } else if (const engine_cases::CompleteMethod* m = findCompleteMethod(method)) {
        engine_cases::State s = engine_cases::givenPair(*m, a, b, 0.0);
        result = std::to_string((*m)(engine, s));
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
