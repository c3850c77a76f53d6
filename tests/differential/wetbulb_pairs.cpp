// The pairs with a wet bulb, shipped engine against literal, bit for bit, on
// random states concentrated where the wet bulb lies between -5 and 5 degC:
// the band where the bulb's water turns to ice and the searches over a wet
// bulb are hardest to shortcut.
//
//   wetbulb_pairs [cases] [seed] [threads]
//
// Each case draws a wet bulb (mostly in -5...5 degC, some exactly 0 or a few
// units in the last place from it, some in -40...60 degC), a humidity up to
// saturation at it (often on the humidity searches' grid) and forms the dry
// bulb from the closed-form relation; the wet bulb given is then that one,
// or the one the literal wet-bulb search finds at that dry bulb and
// humidity (on the search's own grid), or either nudged by a few units in
// the last place. The volume and the relative humidity come from the same
// state. Every case calls one of F_DBWB2AH, F_SVWB2AH, F_RHWB2DB, C_DBWB,
// C_RHWB, C_WBSV, on the default engine or at a total pressure from 300 to
// 1100 mmHg. Prints the counts and the first mismatches; exits 1 on any.
#include "Differential.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace differential;

constexpr double kTolCoarse = 2.5e-6;

const char* const kMethods[] = {"F_DBWB2AH", "F_SVWB2AH", "F_RHWB2DB", "C_DBWB", "C_RHWB", "C_WBSV"};
constexpr int kMethodCount = 6;

class PairMaker {
public:
    explicit PairMaker(std::uint64_t seed) : random_(seed) {}

    Call make(std::uint64_t index)
    {
        Call call;
        call.method = methodIndex(kMethods[index % kMethodCount]);
        if (chance(0.2)) {
            call.defaultConstructed = false;
            call.pressure = uniform(300.0, 1100.0);
        }
        call.mode = chance(0.5) ? 0 : 1;
        double db = 0.0, ah = 0.0, wb = 0.0;
        drawState(call, db, ah, wb);
        const std::string name = kMethods[index % kMethodCount];
        if (name == "F_DBWB2AH" || name == "C_DBWB")
            placeInputs(call, db, wb);
        else if (name == "F_SVWB2AH")
            placeInputs(call, forward(call, "F_DBAH2SV", db, ah), wb);
        else if (name == "C_WBSV")
            placeInputs(call, wb, forward(call, "F_DBAH2SV", db, ah));
        else
            placeInputs(call, relativeHumidity(call, db, ah), wb);
        if (chance(0.3))
            call.values[2] = uniform(-1.0, 1.0); // what the output held
        return call;
    }

private:
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

    double nudge(double v)
    {
        const int units = static_cast<int>(random_() % 7) - 3;
        for (int i = 0; i < std::abs(units); ++i)
            v = std::nextafter(v, units > 0 ? INFINITY : -INFINITY);
        return v;
    }

    double wetBulb()
    {
        const double p = uniform(0.0, 1.0);
        if (p < 0.1) {
            const double around[] = {0.0, 0.0, -1e-9, 1e-9, -1e-8, 1e-8, 1.0000000000000005e-8, -4e-324};
            return nudge(around[random_() % 8]);
        }
        if (p < 0.8)
            return uniform(-5.0, 5.0);
        return uniform(-40.0, 60.0);
    }

    // A humidity up to saturation at wet bulb wb, often on the humidity
    // searches' grid (-TolCoarse + k 1e-5) or next to it.
    double humidity(const Call& call, double wb)
    {
        const double saturated = std::fmax(forward(call, "F_DBRH2AH", wb, 100.0), 0.0);
        const double x = uniform(0.0, 1.0) < 0.1 ? saturated * uniform(0.999, 1.0) : uniform(0.0, saturated);
        if (!chance(0.3))
            return x;
        const double grid = -kTolCoarse + std::round((x + kTolCoarse) / 1e-5) * 1e-5;
        return nudge(grid);
    }

    void drawState(const Call& call, double& db, double& ah, double& wb)
    {
        wb = wetBulb();
        ah = humidity(call, wb);
        db = forward(call, "F_WBAH2DB", wb, ah);
        const double p = uniform(0.0, 1.0);
        if (p < 0.35)
            wb = forward(call, "F_DBAH2WB", db, ah);
        else if (p < 0.55)
            wb = nudge(wb);
        if (chance(0.05))
            db = nudge(db);
    }

    double relativeHumidity(const Call& call, double db, double ah)
    {
        const double p = uniform(0.0, 1.0);
        if (p < 0.1)
            return 100.0;
        if (p < 0.15)
            return uniform(0.0, 1.0);
        return std::fmin(std::fmax(forward(call, "F_DBAH2RH", db, ah), 0.0), 100.0);
    }

    // A relation of the literal engine in the call's configuration.
    double forward(const Call& context, const char* name, double a, double b)
    {
        Call f;
        f.method = methodIndex(name);
        f.mode = 0;
        f.defaultConstructed = context.defaultConstructed;
        f.pressure = context.pressure;
        placeInputs(f, a, b);
        return runLiteral(f).values[2];
    }

    std::mt19937_64 random_;
};

struct Totals {
    std::atomic<long> cases{0};
    std::atomic<long> mismatches{0};
    std::mutex reportLock;
    std::string reports;
};

void runShare(std::uint64_t seed, long from, long to, Totals& totals)
{
    PairMaker maker(seed ^ (static_cast<std::uint64_t>(from) * 0x9e3779b97f4a7c15u));
    for (long i = from; i < to; ++i) {
        const Call call = maker.make(static_cast<std::uint64_t>(i));
        const std::string report = compareEngines(call);
        ++totals.cases;
        if (report.empty())
            continue;
        if (++totals.mismatches <= 10) {
            std::lock_guard<std::mutex> lock(totals.reportLock);
            totals.reports += report + "\n";
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const long cases = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261213u;
    const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    const auto start = std::chrono::steady_clock::now();
    Totals totals;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        const long from = cases * t / threads;
        const long to = cases * (t + 1) / threads;
        workers.emplace_back(runShare, seed, from, to, std::ref(totals));
    }
    for (std::thread& w : workers)
        w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s", totals.reports.c_str());
    std::printf("wet-bulb pairs: %ld cases, %ld mismatches, %.1f s (seed %llu, %d threads)\n", totals.cases.load(),
                totals.mismatches.load(), seconds, static_cast<unsigned long long>(seed), threads);
    return totals.mismatches.load() == 0 ? 0 : 1;
}
