// The flat functions called from several threads at once: they share the
// library's one engine object, so every call must give the same bits as the
// same call made alone, and (under ThreadSanitizer, scripts/tsan-test.sh)
// no call may write anything another thread reads.
#include "FlatCases.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

// One call of a flat function.
struct Call {
    const char* name;
    double(VAPCORE_CALL* one)(double);
    double(VAPCORE_CALL* two)(double, double);
    double a;
    double b;

    double operator()() const { return one ? one(a) : two(a, b); }
};

#define FLAT1(f, a) Call{#f, &f, nullptr, a, 0.0}
#define FLAT2(f, a, b) Call{#f, nullptr, &f, a, b}

// Every flat function at its ordinary inputs, and these at failing ones.
std::vector<Call> calls()
{
    std::vector<Call> all;
    for (const flat_cases::Flat& f : flat_cases::kFlatFunctions)
        all.push_back({f.name, f.one, f.two, f.ordinary().a, f.ordinary().b});
    const Call failing[] = {
        FLAT1(V_DB2PWS, 400.0),         FLAT1(V_PW2AH, 760.0),          FLAT2(V_DBWB2AH, 20.0, 100.0),
        FLAT2(V_DBRH2AH, 400.0, 50.0),  FLAT2(V_DBAH2RH, 400.0, 0.01),  FLAT1(V_AH2DP, 2.0),
    };
    all.insert(all.end(), std::begin(failing), std::end(failing));
    return all;
}

constexpr int kThreads = 4;
constexpr int kRounds = 3;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(FlatThreads, ConcurrentCallsGiveTheSingleThreadResults)
{
    const std::vector<Call> list = calls();
    std::vector<double> alone;
    for (const Call& c : list)
        alone.push_back(c());

    std::vector<std::vector<std::string>> differences(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            const std::size_t n = list.size();
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the calls from its own place, so different
                // functions overlap in every round.
                for (std::size_t k = 0; k < n; ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(t) * n / kThreads) % n;
                    const double r = list[i]();
                    if (bits(r) != bits(alone[i]))
                        differences[t].push_back(std::string(list[i].name) + " gave " + std::to_string(r) +
                                                 " instead of " + std::to_string(alone[i]));
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        for (const std::string& d : differences[t])
            ADD_FAILURE() << "thread " << t << ": " << d;
    }
}

} // namespace
