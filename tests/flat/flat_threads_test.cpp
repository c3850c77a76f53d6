// The flat functions called from several threads at once: they share the
// library's one engine object, so every call must give the same bits as the
// same call made alone, and (under ThreadSanitizer, scripts/tsan-test.sh)
// no call may write anything another thread reads.
#include "vapcore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Flat {
    const char* name;
    double(VAPCORE_CALL* one)(double);
    double(VAPCORE_CALL* two)(double, double);
    double a;
    double b;

    double operator()() const { return one ? one(a) : two(a, b); }
};

#define FLAT1(f, a) Flat{#f, &f, nullptr, a, 0.0}
#define FLAT2(f, a, b) Flat{#f, nullptr, &f, a, b}

// Every flat function at an ordinary state and at a failing one.
const Flat kCalls[] = {
    FLAT1(V_DB2PWS, 20.0),         FLAT1(V_DB2PWS, 400.0),        FLAT1(V_PW2AH, 10.0),
    FLAT1(V_PW2AH, 760.0),         FLAT2(V_ENDB2AH, 10.0, 20.0),  FLAT2(V_DBWB2AH, 20.0, 15.0),
    FLAT2(V_DBWB2AH, 20.0, 100.0), FLAT2(V_DBSV2AH, 20.0, 0.85),  FLAT2(V_SVWB2AH, 0.85, 15.0),
    FLAT2(V_DBRH2AH, 20.0, 50.0),  FLAT2(V_DBRH2AH, 400.0, 50.0), FLAT2(V_DBAH2EN, 20.0, 0.01),
    FLAT2(V_DBAH2WB, 20.0, 0.0073), FLAT2(V_DBAH2SV, 20.0, 0.01), FLAT2(V_WBAH2DB, 15.0, 0.008),
    FLAT2(V_SVAH2DB, 0.85, 0.01),  FLAT2(V_ENAH2DB, 10.0, 0.01),  FLAT2(V_RHAH2DB, 50.0, 0.0073),
    FLAT2(V_RHEN2DB, 50.0, 10.0),  FLAT2(V_RHWB2DB, 50.0, 15.0),  FLAT2(V_RHSV2DB, 50.0, 0.85),
    FLAT2(V_SVEN2DB, 0.85, 10.0),  FLAT2(V_DBAH2RH, 20.0, 0.0073), FLAT2(V_DBAH2RH, 400.0, 0.01),
    FLAT2(V_DBAH2RV, 20.0, 0.0073), FLAT1(V_AH2DP, 0.0073),       FLAT1(V_AH2DP, 2.0),
};

constexpr int kThreads = 4;
constexpr int kRounds = 3;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(FlatThreads, ConcurrentCallsGiveTheSingleThreadResults)
{
    std::vector<double> alone;
    for (const Flat& f : kCalls)
        alone.push_back(f());

    std::vector<std::vector<std::string>> differences(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            const std::size_t n = std::size(kCalls);
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the calls from its own place, so different
                // functions overlap in every round.
                for (std::size_t k = 0; k < n; ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(t) * n / kThreads) % n;
                    const double r = kCalls[i]();
                    if (bits(r) != bits(alone[i]))
                        differences[t].push_back(std::string(kCalls[i].name) + " gave " + std::to_string(r) +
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
