// Looks for slow calls of the shipped engine: every two-input method and
// flat function over a grid of extreme and ordinary values per property
// (non-numbers, infinities, +-1e308, powers of ten, subnormals, -1850 to
// 1000 degC, humidities -1 to 1e6, volumes, enthalpies), plus random pairs.
// Prints each call over the bound given as the first argument (ms, default
// 2) with its processor time. A tool for finding cases, not a test.
#include "Cases.h"
#include "Differential.h"
#include "TimeBound.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace differential;

// Builds the grid every property shares: a quiet NaN, both infinities, plus and minus 1e308, the
// smallest subnormal of each sign, both zeros, then plus and minus 10^k for k from -300 to 300 in
// steps of 50. That is 9 + 26 = 35 values.
std::vector<double> commonValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e308, -1e308,
                             std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                             0.0, -0.0};
    for (int k = -300; k <= 300; k += 50) {
        v.push_back(std::pow(10.0, k));
        v.push_back(-std::pow(10.0, k));
    }
    return v;
}

// Appends the property's own extreme and ordinary values to the shared grid. Any property without
// a case of its own gets only 1, 10, 100 and 760 on top of it.
std::vector<double> valuesFor(Property p)
{
    std::vector<double> v = commonValues();
    const auto add = [&](std::initializer_list<double> xs) { v.insert(v.end(), xs); };
    switch (p) {
    case DB:
    case WB:
    case DP:
        add({-300, -273.15, -270, -265, -250, -200, -100, -50, -20, -5, 0, 5, 13.8, 20, 35, 50, 80, 99,
             100, 101, 150, 218, 300, 373.9, 373.946, 374, 500, 526, 700, 1000, -1850, -1e4,
             -1534, -1500, -1400, -1360, -1300, -1200, -1000, -0.2, -1e-16});
        break;
    case RH:
        add({-100, -1, 0.5, 1, 10, 50, 99, 100, 101, 150, 1000, 1e4, 1e5, 1e6});
        break;
    case AH:
        add({-1, -0.6, -0.5, -0.2, -0.01, 1e-6, 0.001, 0.0073, 0.01, 0.05, 0.1, 0.5, 1, 1.5, 5, 10, 11, 100,
             1000, 1e4, 1e5, 1e6});
        break;
    case EN:
        add({-1000, -100, -10, -1, 1, 9.2, 20, 50, 100, 300, 1000, 1e4, 1e5, 1e6});
        break;
    case SV:
        add({-3000, -1000, -300, -1, -0.8, 0.1, 0.5, 0.7, 0.79, 0.84, 0.9, 1, 1.2, 1.5, 2, 5, 10, 100});
        break;
    default:
        add({1, 10, 100, 760});
        break;
    }
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    // The bound in milliseconds defaults to 2. atof returns 0 for text it cannot parse, and a
    // bound of 0 prints nearly every call. The second argument defaults to 0, so only the grid is
    // scanned.
    const double bound = argc > 1 ? std::atof(argv[1]) : 2.0;
    const int randomCount = argc > 2 ? std::atoi(argv[2]) : 0;
    // The fixed seed makes the random pairs the same from run to run.
    std::mt19937_64 random(7);
    int over = 0;
    long calls = 0;
    double slowest = 0.0;
    for (int method = 0; method < static_cast<int>(methods().size()); ++method) {
        const MethodInfo& m = methods()[static_cast<std::size_t>(method)];
        // For State-shaped methods, the input properties' own numbers are used as slots in
        // call.values. Every other method takes its inputs in slots 0 and 1.
        const int first = m.shape == Shape::State ? m.inputs[0] : 0;
        const int second = m.shape == Shape::State ? m.inputs[1] : 1;
        const std::vector<double> as = valuesFor(m.inputs[0]);
        // A one-input method pairs each value with a single 0.0. The grid is then just its values,
        // and pb draws only index 0.
        const std::vector<double> bs = m.inputCount > 1 ? valuesFor(m.inputs[1]) : std::vector<double>{0.0};
        std::vector<std::pair<double, double>> pairs;
        for (double a : as)
            for (double b : bs)
                pairs.emplace_back(a, b);
        std::uniform_int_distribution<std::size_t> pa(0, as.size() - 1), pb(0, bs.size() - 1);
        std::uniform_real_distribution<double> jitter(0.5, 1.5);
        // Each random pair scales grid values by a factor in [0.5, 1.5). NaNs, infinities and
        // zeros stay what they were; only finite nonzero values move off the grid.
        for (int i = 0; i < randomCount; ++i)
            pairs.emplace_back(as[pa(random)] * jitter(random), bs[pb(random)] * jitter(random));
        for (const auto& [a, b] : pairs) {
            Call call;
            call.method = method;
            call.values[first] = a;
            call.values[second] = b;
            // Only the thread's time around runFast is counted, so other threads' work does not
            // enter the measure.
            const double start = time_bound::threadMilliseconds();
            runFast(call);
            const double ms = time_bound::threadMilliseconds() - start;
            ++calls;
            slowest = std::max(slowest, ms);
            if (ms > bound) {
                ++over;
                // %.17g prints each input so that it reads back as the same double and the slow
                // call can be repeated exactly.
                std::printf("%8.2f ms  %s(%.17g, %.17g)\n", ms, m.name.c_str(), a, b);
                // Flushing keeps every line already found even if a later call never returns or
                // the process dies.
                std::fflush(stdout);
            }
        }
    }
    std::printf("%ld calls, %d over %.1f ms, slowest %.2f ms\n", calls, over, bound, slowest);
    return 0;
}
