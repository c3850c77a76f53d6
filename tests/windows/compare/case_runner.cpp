// Evaluates a list of engine cases and writes each result as hexadecimal
// floating-point text, so results of different builds can be compared bit
// for bit, and prints the digest of all results: equal digests, equal bits
// (scripts/test-platforms.sh compares them between platforms).
//
//   case_runner <cases> <results>
//
// A case line is "<method> <mode> <a> [<b>]": an F_ method with its one or
// two inputs, or a C_ method with its two given properties, on a new engine
// whose Mode is <mode>. A result line is the result code and the output (F_)
// or the seven values of the state vector (C_), in case order.
#include "EngineTables.h"
#include "ResultText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using engine_cases::findCompleteMethod;
using engine_cases::findRelation;

using case_results::hexText;

// A decimal input as make_cases.py writes it (the shortest text that reads
// back as the double), read correctly rounded: by std::from_chars where the
// C++ library has it for doubles, else by the C library's strtod (musl's,
// under WebAssembly). An empty or bad text gives 0, as for a missing second
// input.
double number(const std::string& text)
{
    double value = 0.0;
#if defined(__cpp_lib_to_chars) || defined(__GLIBCXX__)
    std::from_chars(text.data(), text.data() + text.size(), value);
#else
    if (!text.empty())
        value = std::strtod(text.c_str(), nullptr);
#endif
    return value;
}

// Evaluates one case line into one result line, and adds the result to the
// digest; empty when the line is bad.
std::string evaluate(const std::string& line, case_results::Digest& digest)
{
    std::istringstream in(line);
    std::string method, modeText, aText, bText;
    in >> method >> modeText >> aText >> bText;
    const double a = number(aText);
    const double b = number(bText);
    HygrelClass engine;
    engine.Mode = std::stoi(modeText);
    std::string result;
    if (const engine_cases::Relation* r = findRelation(method)) {
        double out = 0.0;
        const int code = (*r)(engine, a, b, out);
        result = std::to_string(code);
        result.append(" ").append(hexText(out));
        digest.addCode(code);
        digest.addValue(out);
    } else if (const engine_cases::CompleteMethod* m = findCompleteMethod(method)) {
        engine_cases::State s = engine_cases::givenPair(*m, a, b, 0.0);
        const int code = (*m)(engine, s);
        result = std::to_string(code);
        digest.addCode(code);
        for (double v : s) {
            result.append(" ").append(hexText(v));
            digest.addValue(v);
        }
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
    case_results::Digest digest;
    while (std::getline(cases, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string result = evaluate(line, digest);
        if (result.empty()) {
            std::fprintf(stderr, "case_runner: bad case line: %s\n", line.c_str());
            return 2;
        }
        results << result << '\n';
        ++count;
    }
    results.close();
    std::printf("case_runner: %ld cases evaluated, digest %s\n", count, digest.text().c_str());
    return results ? 0 : 1;
}
