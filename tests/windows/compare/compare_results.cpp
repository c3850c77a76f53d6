// Compares the results of one case list from two builds of the engine (the
// Linux library and a Windows DLL), bit for bit and as the window shows them.
//
//   compare_results <cases> <reference results> <other results> <label>
//
// Columns: cases, cases with any difference, values that differ, result
// codes that differ, the largest difference in ulps and relative, and for
// C_ methods the states shown differently in kcal/kg and in kJ/kg.
//
// Reports, per method and in total: results that differ in any bit, the
// largest difference in units in the last place and relative to the value,
// result codes that differ, and for the complete-state methods in unit mode
// 0 (the window's engine) how many states would show a different text in
// any of the seven fields, with enthalpy in kcal/kg and in kJ/kg.
//
// Every build of the engine must give the same bits: the exit status is 1
// when any case differs in its result code or in any bit of any value (all
// NaNs count as one), and the first such case is shown with its inputs and
// both results. Values that differ by more than kRelativeBound are listed
// besides, as are states the window would show differently.
#include "CalculatorModel.h"
#include "ResultText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Beyond this relative difference a value the window shows to five digits
// may move; such values are listed apart from last-bit differences.
constexpr double kRelativeBound = 1e-9;

struct Result {
    int code = 0;
    std::vector<double> values;
};

Result parse(const std::string& line)
{
    std::istringstream in(line);
    Result r;
    std::string word;
    in >> r.code;
    while (in >> word) {
        double v = 0.0;
        const char* first = word.c_str();
        bool negative = false;
        if (*first == '-') {
            negative = true;
            ++first;
        }
        std::from_chars(first, word.c_str() + word.size(), v, std::chars_format::hex);
        if (word == "inf" || word == "-inf")
            v = INFINITY;
        if (word.find("nan") != std::string::npos)
            v = NAN;
        r.values.push_back(negative ? -v : v);
    }
    return r;
}

// Distance in units in the last place between two finite doubles.
std::uint64_t ulps(double a, double b)
{
    auto key = [](double x) {
        const auto bits = std::bit_cast<std::int64_t>(x);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t ka = key(a);
    const std::int64_t kb = key(b);
    return ka > kb ? static_cast<std::uint64_t>(ka - kb) : static_cast<std::uint64_t>(kb - ka);
}

// The seven texts the window shows for a state (DB, RH, X, H, WB, V, DP),
// by the calculator model's own display rules; the values in the state
// vector's order DB, RH, AH, EN, SV, WB, DP.
std::vector<std::string> shown(const std::vector<double>& s, bool si)
{
    hygrel::CalculatorModel model;
    model.SIUnits = si;
    model.ValDB = s[0];
    model.ValRH = s[1];
    model.ValX = s[2];
    model.ValH = s[3];
    model.ValV = s[4];
    model.ValWB = s[5];
    model.ValDP = s[6];
    const hygrel::FieldTexts t = model.ShownTexts();
    return {t.DB, t.RH, t.X, t.H, t.WB, t.V, t.DP};
}

struct Tally {
    long cases = 0;
    long valuesDiffering = 0; // values, not cases
    long casesDiffering = 0;
    long codesDiffering = 0;
    std::uint64_t maxUlps = 0;
    double maxRelative = 0.0;
    long shownStates = 0;
    long shownDifferingKcal = 0;
    long shownDifferingKJ = 0;
    std::string worst;
};

// A result line in decimal, for the report of the first difference.
std::string decimal(const Result& r)
{
    std::string text = "code " + std::to_string(r.code) + ":";
    for (double v : r.values) {
        char number[32];
        std::snprintf(number, sizeof number, " %.17g", v);
        text += number;
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: compare_results <cases> <reference> <other> <label>\n");
        return 2;
    }
    std::ifstream cases(argv[1]), reference(argv[2]), other(argv[3]);
    if (!cases || !reference || !other) {
        std::fprintf(stderr, "compare_results: cannot open the files\n");
        return 2;
    }
    std::map<std::string, Tally> byMethod;
    Tally total;
    std::string caseLine, refLine, otherLine;
    int beyondBound = 0;
    std::vector<std::string> examples;
    std::string firstDifference;
    while (std::getline(cases, caseLine)) {
        if (caseLine.empty() || caseLine[0] == '#')
            continue;
        if (!std::getline(reference, refLine) || !std::getline(other, otherLine)) {
            std::fprintf(stderr, "compare_results: a result file is shorter than the case list\n");
            return 2;
        }
        std::istringstream in(caseLine);
        std::string method;
        int mode = 0;
        in >> method >> mode;
        const Result a = parse(refLine);
        const Result b = parse(otherLine);
        for (Tally* t : {&byMethod[method], &total}) {
            ++t->cases;
            if (a.code != b.code)
                ++t->codesDiffering;
        }
        bool caseDiffers = a.code != b.code;
        for (std::size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) {
            const double x = a.values[i], y = b.values[i];
            if (case_results::canonicalBits(x) == case_results::canonicalBits(y))
                continue;
            caseDiffers = true;
            const std::uint64_t u = (std::isfinite(x) && std::isfinite(y)) ? ulps(x, y) : UINT64_MAX;
            const double rel = std::fabs(x - y) / std::max(std::fabs(x), 1e-300);
            for (Tally* t : {&byMethod[method], &total}) {
                ++t->valuesDiffering;
                if (u > t->maxUlps) {
                    t->maxUlps = u;
                    char text[200];
                    std::snprintf(text, sizeof text, "%s mode %d value %zu: %.17g vs %.17g", method.c_str(), mode, i,
                                  x, y);
                    t->worst = text;
                }
                t->maxRelative = std::max(t->maxRelative, rel);
            }
            if (a.code == 1 && b.code == 1 && rel > kRelativeBound) {
                ++beyondBound;
                if (examples.size() < 10)
                    examples.push_back(caseLine + "  ->  value " + std::to_string(i));
            }
        }
        if (caseDiffers) {
            for (Tally* t : {&byMethod[method], &total})
                ++t->casesDiffering;
            if (firstDifference.empty())
                firstDifference = "case " + std::to_string(total.cases) + ": " + caseLine + "\n    reference " +
                                  decimal(a) + "\n              " + refLine + "\n    other     " + decimal(b) +
                                  "\n              " + otherLine;
        }
        if (method.rfind("C_", 0) == 0 && mode == 0 && a.code == 1 && b.code == 1) {
            const bool kcal = shown(a.values, false) != shown(b.values, false);
            const bool kj = shown(a.values, true) != shown(b.values, true);
            for (Tally* t : {&byMethod[method], &total}) {
                ++t->shownStates;
                t->shownDifferingKcal += kcal;
                t->shownDifferingKJ += kj;
            }
            if ((kcal || kj) && examples.size() < 20) {
                std::string line = "shown differently: " + caseLine + "  ->";
                for (const auto& s : shown(a.values, true))
                    line += " " + s;
                line += "  vs";
                for (const auto& s : shown(b.values, true))
                    line += " " + s;
                examples.push_back(line);
            }
        }
    }

    std::printf("== %s: %ld cases\n", argv[4], total.cases);
    std::printf("%-10s %7s %8s %8s %6s %10s %10s %12s\n", "method", "cases", "differ", "values", "codes",
                "max ulps", "max rel", "shown kcal/kJ");
    auto row = [](const std::string& name, const Tally& t) {
        char shownText[40] = "";
        if (t.shownStates > 0)
            std::snprintf(shownText, sizeof shownText, "%ld/%ld of %ld", t.shownDifferingKcal, t.shownDifferingKJ,
                          t.shownStates);
        std::printf("%-10s %7ld %8ld %8ld %6ld %10llu %10.3g %12s\n", name.c_str(), t.cases, t.casesDiffering,
                    t.valuesDiffering, t.codesDiffering, static_cast<unsigned long long>(t.maxUlps), t.maxRelative,
                    shownText);
    };
    for (const auto& [name, t] : byMethod)
        row(name, t);
    row("total", total);
    if (!total.worst.empty())
        std::printf("largest difference: %s\n", total.worst.c_str());
    for (const auto& e : examples)
        std::printf("  %s\n", e.c_str());
    if (beyondBound > 0)
        std::printf("%d value(s) differ by more than %g relative\n", beyondBound, kRelativeBound);
    if (total.casesDiffering > 0) {
        std::printf("FAILED: %ld of %ld cases differ; the first, %s\n", total.casesDiffering, total.cases,
                    firstDifference.c_str());
        return 1;
    }
    std::printf("all %ld results equal, bit for bit\n", total.cases);
    return 0;
}
