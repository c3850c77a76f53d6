// The stepping search's walks, tested directly with made-up relations: the
// walk that skips proved trials must end as the literal walk does (same
// SearchEnd, same bits of x, same fault state) whenever its proved intervals
// are true, must never evaluate a trial inside one, and must evaluate every
// trial outside them.
#include "SteppingSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using vapcore::FaultGuard;
using vapcore::Real;
using vapcore::ProvedIntervals;
using vapcore::SearchEnd;
using vapcore::SearchHints;
using vapcore::SearchResult;
using vapcore::TrialOutcome;
using vapcore::VouchedRange;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTolFine = 1e-8;
constexpr double kTolCoarse = 2.5e-6;

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Kept from the optimiser, so that a division by zero or an overflow really
// happens at run time, in the engine's checked arithmetic.
double opaque(double x)
{
    volatile double v = x;
    return v;
}

// A made-up relation: its value at x, and whether it fails there (result -1).
struct Relation {
    const char* name;
    double (*value)(double x);
    bool (*fails)(double x) = nullptr;
};

// A search over a relation: start, first step, threshold, the target and the
// side the overshoot lies on.
struct Search {
    double start;
    double firstStep;
    double threshold;
    double target;
    bool overshootAbove = true;
};

constexpr Search kTemperatureSearch{-270.0, 10.0, kTolFine, 0.0};
constexpr Search kHumiditySearch{-kTolCoarse, 0.01, kTolCoarse, 0.0};

Search aiming(Search s, double target, bool overshootAbove = true)
{
    s.target = target;
    s.overshootAbove = overshootAbove;
    return s;
}

// How a walk ended, and every trial it evaluated.
struct Walk {
    SearchResult result;
    bool faulted;
    std::vector<double> evaluated;
};

enum class Walker { Literal, Skipping, Search };

Walk walk(const Relation& r, const Search& s, Walker walker, const ProvedIntervals& proved = {},
          const std::optional<VouchedRange>& vouched = std::nullopt)
{
    Walk w{};
    FaultGuard guard;
    auto trial = [&](double x, double& v) {
        w.evaluated.push_back(x);
        if (r.fails && r.fails(x))
            return -1;
        v = r.value(x);
        return 1;
    };
    auto overshoots = [&](double v) {
        return s.overshootAbove ? guard.greater(v, s.target) : !guard.greaterEqual(v, s.target);
    };
    switch (walker) {
    case Walker::Literal:
        w.result = vapcore::literalWalk(guard, s.start, s.firstStep, s.threshold, trial, overshoots);
        break;
    case Walker::Skipping:
        w.result = vapcore::fast::skippingWalk(guard, s.start, s.firstStep, s.threshold, trial, overshoots, proved);
        break;
    case Walker::Search: {
        const auto hints = vapcore::deferredHints([&] {
            SearchHints h;
            h.vouched = vouched;
            h.proved = proved;
            return h;
        });
        // The evaluations of the proof are recorded with the trials.
        auto result = vapcore::steppingSearch(guard, s.start, s.firstStep, s.threshold, trial, overshoots, hints);
        w.result = result;
        break;
    }
    }
    w.faulted = guard.faulted();
    return w;
}

std::string endName(SearchEnd end)
{
    switch (end) {
    case SearchEnd::Found: return "Found";
    case SearchEnd::RelationFailed: return "RelationFailed";
    case SearchEnd::StepLimit: return "StepLimit";
    case SearchEnd::Fault: return "Fault";
    }
    return "?";
}

void expectSameEnd(const Walk& literal, const Walk& other)
{
    EXPECT_EQ(endName(other.result.end), endName(literal.result.end));
    EXPECT_EQ(bitsOf(other.result.x), bitsOf(literal.result.x))
        << "x " << other.result.x << " against the literal " << literal.result.x;
    EXPECT_EQ(other.faulted, literal.faulted);
}

// Every trial the walk evaluated lies outside the proved intervals, and
// every trial of the literal walk outside them was evaluated too.
void expectEvaluatedExactlyOutside(const Walk& literal, const Walk& skipping, const ProvedIntervals& proved)
{
    std::vector<double> expected;
    for (double x : literal.evaluated) {
        if (!proved.deciding(x))
            expected.push_back(x);
    }
    ASSERT_EQ(skipping.evaluated.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(bitsOf(skipping.evaluated[i]), bitsOf(expected[i])) << "trial " << i;
}

// ---- The made-up relations --------------------------------------------------

const Relation kRising{"rising line", [](double x) { return 3.0 * x + 1.0; }};
const Relation kFalling{"falling curve", [](double x) { return 1000.0 - 200.0 * x * x * x - x; }};
// Rises on the whole, with wiggles that fall back: more than one crossing.
const Relation kWiggly{"wiggly", [](double x) { return x + 30.0 * std::sin(x); }};
// Jumps down at 0, like a formula switch: two solutions for some targets.
const Relation kJumpDown{"jump down at 0", [](double x) { return x < 0.0 ? x + 7.0 : x; }};
const Relation kFailsFrom50{"fails from 50", [](double x) { return x; }, [](double x) { return x >= 50.0; }};
// A division by zero at exactly 40, a trial of the coarse steps from -270.
const Relation kDividesByZeroAt40{"divides by zero at 40", [](double x) -> double { return Real(1.0) / opaque(40.0 - x) * 0.0 + x; }};
const Relation kOverflowsFrom30{"overflows from 30",
                                [](double x) -> double { return x >= 30.0 ? Real(opaque(1e308)) * opaque(10.0) : Real(x); }};
const Relation kNaNFrom0{"not a number from 0", [](double x) { return x >= 0.0 ? kNaN : x; }};
const Relation kFlat{"flat at 0", [](double) { return 0.0; }};

struct Case {
    const char* what;
    const Relation* relation;
    Search search;
};

const Case kCases[] = {
    {"rising, found between grid points", &kRising, aiming(kTemperatureSearch, 20.0)},
    {"rising, target on a grid point", &kRising, aiming(kTemperatureSearch, 31.0)},
    {"rising, every trial overshoots", &kRising, aiming(kTemperatureSearch, -1000.0)},
    {"falling, overshoot below", &kFalling, aiming(kHumiditySearch, 999.0, false)},
    {"wiggly, first crossing", &kWiggly, aiming(kTemperatureSearch, 100.0)},
    {"jump down at 0, two solutions", &kJumpDown, aiming(kTemperatureSearch, 3.0)},
    {"fails before overshooting", &kFailsFrom50, aiming(kTemperatureSearch, 1000.0)},
    {"overshoots before failing", &kFailsFrom50, aiming(kTemperatureSearch, 45.5)},
    {"division by zero", &kDividesByZeroAt40, aiming(kTemperatureSearch, 1000.0)},
    {"overflow", &kOverflowsFrom30, aiming(kTemperatureSearch, 1000.0)},
    {"not a number", &kNaNFrom0, aiming(kTemperatureSearch, 1000.0)},
    {"step limit, humidity steps", &kFlat, aiming(kHumiditySearch, 1.0)},
    {"step limit, whole steps", &kFlat, aiming(kTemperatureSearch, 1.0)},
    // The walk's own arithmetic faults: its first addition overflows, or its
    // additions do on the way, long before the step limit.
    {"first addition overflows", &kFlat, Search{1.7e308, 1e308, kTolFine, 1.0}},
    {"additions overflow on the way", &kFlat, Search{0.0, 1e304, kTolFine, 1.0}},
    // The first test of the step meets a NaN: a fault, and no trial at all.
    {"threshold not a number", &kFlat, Search{-270.0, 10.0, kNaN, 1.0}},
};

std::string label(const Case& c)
{
    return std::string(c.what) + " (" + c.relation->name + ")";
}

// The intervals that are true for a case: the trials of the literal walk,
// sorted, grouped into maximal runs of one outcome; a trial that fails or
// gives no finite value breaks a run and is left to evaluation.
ProvedIntervals trueIntervals(const Case& c, const Walk& literal)
{
    enum class Kind { Stays, Overshoots, Evaluate };
    std::vector<std::pair<double, Kind>> trials;
    for (double x : literal.evaluated) {
        Kind kind = Kind::Evaluate;
        const bool fails = c.relation->fails && c.relation->fails(x);
        const double v = fails ? kNaN : c.relation->value(x);
        if (std::isfinite(v)) {
            const bool over = c.search.overshootAbove ? v > c.search.target : !(v >= c.search.target);
            kind = over ? Kind::Overshoots : Kind::Stays;
        }
        trials.emplace_back(x, kind);
    }
    std::sort(trials.begin(), trials.end());
    ProvedIntervals proved;
    std::size_t i = 0;
    while (i < trials.size()) {
        std::size_t j = i;
        while (j + 1 < trials.size() && trials[j + 1].second == trials[i].second)
            ++j;
        if (trials[i].second != Kind::Evaluate)
            proved.add(trials[i].first, trials[j].first,
                       trials[i].second == Kind::Stays ? TrialOutcome::Stays : TrialOutcome::Overshoots);
        i = j + 1;
    }
    return proved;
}

// ---- The tests ----------------------------------------------------------------

TEST(SteppingWalk, WithoutProvedTrialsTheSkippingWalkIsTheLiteralOne)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(label(c));
        const Walk literal = walk(*c.relation, c.search, Walker::Literal);
        const Walk skipping = walk(*c.relation, c.search, Walker::Skipping);
        expectSameEnd(literal, skipping);
        expectEvaluatedExactlyOutside(literal, skipping, {});
    }
}

TEST(SteppingWalk, TheLiteralWalkEndsAsWritten)
{
    const struct {
        const Case* c;
        SearchEnd end;
        double x;
    } expected[] = {
        {&kCases[1], SearchEnd::Found, 10.0},   // 3x + 1 = 31 at x = 10 exactly: accepted
        {&kCases[2], SearchEnd::Found, -270.0}, // the start value
        {&kCases[6], SearchEnd::RelationFailed, 50.0},
        {&kCases[8], SearchEnd::Fault, 40.0},
        {&kCases[9], SearchEnd::Fault, 30.0},
        {&kCases[10], SearchEnd::Fault, 0.0},
        {&kCases[12], SearchEnd::StepLimit, -270.0 + 100001.0 * 10.0},
        {&kCases[13], SearchEnd::Fault, kInf},
        {&kCases[14], SearchEnd::Fault, kInf},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(label(*e.c));
        const Walk literal = walk(*e.c->relation, e.c->search, Walker::Literal);
        EXPECT_EQ(endName(literal.result.end), endName(e.end));
        EXPECT_EQ(literal.result.x, e.x);
        EXPECT_EQ(literal.faulted, e.end == SearchEnd::Fault);
    }
}

TEST(SteppingWalk, TrueProvedIntervalsGiveTheLiteralEndWithFewerEvaluations)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(label(c));
        const Walk literal = walk(*c.relation, c.search, Walker::Literal);
        const ProvedIntervals proved = trueIntervals(c, literal);
        const Walk skipping = walk(*c.relation, c.search, Walker::Skipping, proved);
        expectSameEnd(literal, skipping);
        expectEvaluatedExactlyOutside(literal, skipping, proved);
        // The trials next to a failure or a fault are never proved, so they
        // are evaluated and end the walk as they do the literal one.
        if (literal.result.end == SearchEnd::Found && literal.evaluated.size() > 8) {
            EXPECT_LT(skipping.evaluated.size(), literal.evaluated.size());
        }
    }
}

TEST(SteppingWalk, ARunOfProvedStaysReachesTheStepLimitOnTheSameBits)
{
    // Every trial stays: the walk takes its runs at once and must still stop
    // at the 100001st upward step, on the trial value the literal additions
    // reach (whole steps of 10, and steps of 0.01 from -2.5e-6, whose
    // additions round).
    for (const Case* c : {&kCases[11], &kCases[12]}) {
        SCOPED_TRACE(label(*c));
        ProvedIntervals everything;
        everything.add(-1e7, 1e7, TrialOutcome::Stays);
        const Walk literal = walk(*c->relation, c->search, Walker::Literal);
        const Walk skipping = walk(*c->relation, c->search, Walker::Skipping, everything);
        expectSameEnd(literal, skipping);
        EXPECT_EQ(endName(skipping.result.end), "StepLimit");
        EXPECT_TRUE(skipping.evaluated.empty());
    }
}

// The walk tests |x| <= 2^50 h once for all its runs when every Stays
// interval lies within 2^49 thresholds of zero. Checked in long double at
// the edge of that bound: every x from which a step h just above the
// threshold sums (rounded) into the interval [-m, m], m as large as the
// bound lets it be, lies within 2^50 h of zero; and a hair more is refused.
// The thresholds: the searches' own, 1, one near the bottom of the normal
// range, and one whose 2^49 multiple overflows.
TEST(SteppingWalk, AWalkWhoseRunsAllStartNearZeroIsKnownOnceAndTruly)
{
    using vapcore::fast::runsStartNearZero;
    const double largest = std::numeric_limits<double>::max();
    const double thresholds[] = {kTolFine, kTolCoarse, 1.0, 0x1p-1000, 1e300};
    for (const double t : thresholds) {
        const double edge = std::min(0x1p49 * t, largest);
        ProvedIntervals proved;
        proved.add(-edge, edge, TrialOutcome::Stays);
        proved.add(-2.0 * edge, -edge, TrialOutcome::Overshoots); // an Overshoots interval does not count
        SCOPED_TRACE(testing::Message() << "threshold " << t << ", reach " << proved.stayingReach());
        ASSERT_EQ(proved.stayingReach(), edge);
        ASSERT_TRUE(runsStartNearZero(proved, t));
        if (edge < largest) {
            ProvedIntervals wider;
            wider.add(0.0, std::nextafter(edge, kInf), TrialOutcome::Stays);
            EXPECT_FALSE(runsStartNearZero(wider, t));
        }
        EXPECT_FALSE(runsStartNearZero(proved, 0.0));
        EXPECT_FALSE(runsStartNearZero(proved, kNaN));
        for (const double h : {std::nextafter(t, kInf), 1.5 * t, 7.0 * t}) {
            for (const double s : {-edge, edge, std::nextafter(edge, 0.0), -std::nextafter(edge, 0.0), 0.0}) {
                double x = s - h;
                if (!std::isfinite(x))
                    x = std::copysign(largest, x);
                for (int i = 0; i < 8; ++i)
                    x = std::nextafter(x, -kInf);
                for (int i = 0; i < 17; ++i, x = std::nextafter(x, kInf)) {
                    if (!proved.staying(opaque(x) + h))
                        continue;
                    EXPECT_LE(std::fabs(static_cast<long double>(x)), 0x1p50L * static_cast<long double>(h))
                        << "x " << x << ", h " << h;
                }
            }
        }
    }
}

// Far from zero against its threshold the walk tests each run: here the
// steps of 1e-8 no longer move a trial near 1e9 (they round back to it),
// so a run replayed without its count checked would never end. The walk
// must stop at the step limit on the literal bits.
TEST(SteppingWalk, StepsTooSmallToMoveTheTrialReachTheStepLimitAsWritten)
{
    const Relation line{"v = x", [](double x) { return x; }};
    const Search search{1e9 - 100.0, 10.0, kTolFine, 1e9 + 0.5};
    ProvedIntervals proved;
    proved.add(1e9 - 200.0, 1e9 + 0.5, TrialOutcome::Stays);
    proved.add(std::nextafter(1e9 + 0.5, kInf), 2e9, TrialOutcome::Overshoots);
    ASSERT_FALSE(vapcore::fast::runsStartNearZero(proved, search.threshold));
    const Walk literal = walk(line, search, Walker::Literal);
    const Walk skipping = walk(line, search, Walker::Skipping, proved);
    expectSameEnd(literal, skipping);
    EXPECT_EQ(endName(skipping.result.end), "StepLimit");
    EXPECT_TRUE(skipping.evaluated.empty());
}

TEST(SteppingWalk, ProvedTrialsAreBelievedNotEvaluated)
{
    // A proved interval that is not true changes the answer: the walk does
    // not look at the trials it holds. Here the rising line is said to stay
    // up to 25, past its crossing at 6.33.
    const Case& c = kCases[0];
    ProvedIntervals untrue;
    untrue.add(-270.0, 25.0, TrialOutcome::Stays);
    const Walk literal = walk(*c.relation, c.search, Walker::Literal);
    const Walk skipping = walk(*c.relation, c.search, Walker::Skipping, untrue);
    EXPECT_EQ(endName(skipping.result.end), "Found");
    EXPECT_NE(skipping.result.x, literal.result.x);
    EXPECT_GE(skipping.result.x, 25.0);
    for (double x : skipping.evaluated)
        EXPECT_FALSE(untrue.deciding(x)) << x;

    // Said to overshoot from -270 on: the walk never moves from its start.
    ProvedIntervals overshooting;
    overshooting.add(-270.0, 1e6, TrialOutcome::Overshoots);
    const Walk stuck = walk(*c.relation, c.search, Walker::Skipping, overshooting);
    EXPECT_EQ(stuck.result.x, -270.0);
    EXPECT_TRUE(stuck.evaluated.empty());
}

TEST(SteppingWalk, AProvedIntervalUpToAFailureOrFaultKeepsItsEnd)
{
    // Intervals that stop short of the trial that fails or faults: that trial
    // is evaluated and ends the walk with the same x and fault state.
    for (const Case* c : {&kCases[6], &kCases[8], &kCases[9], &kCases[10]}) {
        SCOPED_TRACE(label(*c));
        const Walk literal = walk(*c->relation, c->search, Walker::Literal);
        const double last = literal.result.x;
        ProvedIntervals proved;
        proved.add(-270.0, last - 1.0, TrialOutcome::Stays);
        const Walk skipping = walk(*c->relation, c->search, Walker::Skipping, proved);
        expectSameEnd(literal, skipping);
        ASSERT_EQ(skipping.evaluated.size(), 1u);
        EXPECT_EQ(skipping.evaluated[0], last);
    }
}

// A vouched range: the search finds the crossing, proves two points either
// side of it, and skips the trials beyond them.
struct VouchedCase {
    const char* what;
    const Case* c;
    VouchedRange range;
    bool provesSomething;
};

VouchedRange vouch(double target, double lo, double hi, bool rising, bool overshootAbove, double guess,
                   double halfWidth, double absoluteError)
{
    VouchedRange r;
    r.target = target;
    r.lo = lo;
    r.hi = hi;
    r.rising = rising;
    r.overshootAbove = overshootAbove;
    r.error.absolute = absoluteError;
    r.guesses.first = guess;
    r.guesses.second = guess - 1.0;
    r.guesses.halfWidth = halfWidth;
    return r;
}

TEST(SteppingWalk, AVouchedRangeGivesTheLiteralEnd)
{
    const VouchedCase cases[] = {
        {"rising line", &kCases[0], vouch(20.0, -270.0, 1000.0, true, true, 0.0, 1e-9, 1e-12), true},
        {"rising line, target on a grid point", &kCases[1], vouch(31.0, -270.0, 1000.0, true, true, 50.0, 1e-9, 1e-12),
         true},
        {"falling curve, overshoot below", &kCases[3], vouch(999.0, -kTolCoarse, 5.0, false, false, 0.1, 1e-11, 1e-12),
         true},
        // Monotone only up to the failure at 50: the vouched range stops there.
        {"fails from 50", &kCases[7], vouch(45.5, -270.0, 49.0, true, true, 40.0, 1e-9, 1e-12), true},
        // A range whose proof points fail: nothing is proved, every trial evaluated.
        {"range over the failures", &kCases[6], vouch(1000.0, -270.0, 1e4, true, true, 100.0, 1e-9, 1e-12), false},
        // A rounding bound as wide as the whole relation proves nothing.
        {"error too wide to prove", &kCases[0], vouch(20.0, -270.0, 1000.0, true, true, 0.0, 1e-9, 1e6), false},
    };
    for (const VouchedCase& v : cases) {
        SCOPED_TRACE(v.what);
        const Walk literal = walk(*v.c->relation, v.c->search, Walker::Literal);
        const Walk searched = walk(*v.c->relation, v.c->search, Walker::Search, {}, v.range);
        expectSameEnd(literal, searched);
        if (v.provesSomething) {
            EXPECT_LT(searched.evaluated.size(), literal.evaluated.size());
        }
    }
}

// Crossings of the line v = x in many binades and next to their edges (8,
// 16, 1, -8, -2, -1), reached from the engine's two searches: the runs of
// proved trials must end on the literal bits, both with the true intervals of
// the literal walk and with a gap of unproved trials round the crossing, as
// one evaluation leaves it, whose trials are evaluated.
TEST(SteppingWalk, RunsOfProvedTrialsEndOnTheLiteralBitsInEveryBinade)
{
    const Relation line{"v = x", [](double x) { return x; }};
    std::vector<double> temperatures = {9.2736531980474,  8.0,        7.99999999,  15.999999995, 16.0000000001,
                                        -12.489195,       -8.0000000003, -0.58,     1.0,          0.99999999999,
                                        26.06843,         99.97,      1e-9,        -2.0,         -1.00000000001,
                                        63.9999999999,    13.78012253, -10.6494097, 28.17227147, 0.0};
    std::uint64_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        temperatures.push_back(-260.0 + 360.0 * static_cast<double>(seed >> 11) * 0x1p-53);
    }
    std::vector<double> humidities = {0.0072630318, 0.0099975, 0.01, 0.0001, 0.5, 0.015625, 0.0312499999};
    for (int i = 0; i < 200; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        humidities.push_back(0.06 * static_cast<double>(seed >> 11) * 0x1p-53);
    }
    long evaluatedWithGap = 0;
    for (const auto& [search, targets] : {std::pair{kTemperatureSearch, temperatures}, std::pair{kHumiditySearch, humidities}}) {
        for (double t : targets) {
            const Case c{"line", &line, aiming(search, t)};
            SCOPED_TRACE(testing::Message() << "target " << t << " from " << search.start);
            const Walk literal = walk(line, c.search, Walker::Literal);
            const ProvedIntervals proved = trueIntervals(c, literal);
            expectSameEnd(literal, walk(line, c.search, Walker::Skipping, proved));
            ProvedIntervals withGap;
            const double gap = 2e-12 * (1.0 + std::fabs(t));
            withGap.add(-300.0, t - gap, TrialOutcome::Stays);
            withGap.add(t + gap, 1000.0, TrialOutcome::Overshoots);
            const Walk skipping = walk(line, c.search, Walker::Skipping, withGap);
            expectSameEnd(literal, skipping);
            expectEvaluatedExactlyOutside(literal, skipping, withGap);
            evaluatedWithGap += static_cast<long>(skipping.evaluated.size());
        }
    }
    // Only the few trials that fall into the gap are evaluated.
    EXPECT_LT(evaluatedWithGap, 60);
}

// A run of proved stays taken at once must be the literal additions: from
// x, `taken` additions of h give its end bit for bit, each sum inside the
// interval, at most limit - 1 of them. Runs next to the end of the
// interval (to - x below 16 h) are replayed to the end: the next sum lies
// past it. The cases: binade edges crossed, zero crossed, additions that
// tie (h an odd multiple of half the spacing, rounding to even by turns)
// or round back to x itself (they never advance: only the limit ends the
// run), whole steps, long runs over binades, steps so large that the sums
// overflow, and limits round 66, where the replay stops checking its count.
TEST(SteppingWalk, ARunOfStaysIsTheLiteralAdditions)
{
    using vapcore::ProvedInterval;
    const double u1 = 0x1p-52; // the spacing of the doubles in [1, 2)
    struct RunCase {
        const char* what;
        double x;
        double h;
        double from;
        double to;
    };
    const RunCase cases[] = {
        {"up to the binade edge 8", 8.0 - 3 * 0x1p-50, 0x1p-50, 7.0, 8.0 + 1e-14},
        {"below 1 past 1", 0.75, 0.1, 0.0, 1.3},
        {"decimal steps to a crossing", 13.78012253, 1e-7, -300.0, 13.7801231},
        {"across zero", -0.35, 0.1, -1.0, 0.4},
        {"across zero, small steps", -1e-9, 1e-10, -1.0, 3e-10},
        {"from zero", 0.0, 1e-3, -1.0, 0.0095},
        {"across 8 with rounding", 8.0 - 3e-14, 1e-14, 7.0, 8.0 + 5e-14},
        {"negative binade edge -1, ties above it", -1.0 - 2 * u1, 0.75 * u1, -2.0, -1.0 + 2 * u1},
        {"ties rounding to even by turns", 1.0, 1.5 * u1, 1.0, 1.0 + 40 * u1},
        {"ties from an odd last bit", 1.0 + u1, 1.5 * u1, 1.0, 1.0 + 7 * u1},
        {"additions that round back to x", 1.0 + 2 * u1, u1 / 2, 1.0, 1.0 + 6 * u1},
        {"additions below half the spacing", 3.0, 0.4 * u1, 0.0, 3.5},
        {"whole steps", -270.0, 10.0, -300.0, 9.9},
        {"whole steps, exactly to the end", -270.0, 10.0, -300.0, 10.0},
        {"long run over binades", 0.01, 1e-6, 0.0, 0.3},
        {"long run of humidity steps", -2.5e-6, 0.01, -1.0, 0.0999},
        {"steps of 2e307 up to overflow", 1e307, 2e307, 0.0, 1.7e308},
        {"steps of 1e308 that overflow", -1.7e308, 1e308, -1.79e308, 1.7e308},
        {"seventy steps, past the reach of an unchecked replay", 0.5, 0.01, 0.0, 1.205},
    };
    const long limits[] = {2, 3, 5, 65, 66, 67, 68, 100001};
    for (const RunCase& c : cases) {
        for (const long limit : limits) {
            SCOPED_TRACE(testing::Message() << c.what << ", limit " << limit);
            const ProvedInterval staying{c.from, c.to, TrialOutcome::Stays};
            ASSERT_TRUE(staying.holds(c.x + c.h));
            const vapcore::fast::Run run = vapcore::fast::exactRunOfStays(staying, c.x, c.h, limit);
            ASSERT_GE(run.taken, 0);
            ASSERT_LE(run.taken, std::min(limit - 1, 200000L));
            double x = c.x;
            for (long i = 0; i < run.taken; ++i) {
                x = opaque(x) + c.h;
                ASSERT_TRUE(staying.holds(x)) << "sum " << i << ": " << x;
            }
            EXPECT_EQ(bitsOf(run.x), bitsOf(x)) << run.x << " after " << run.taken << ", literal " << x;
            if (c.to - c.x < 16.0 * c.h && run.taken < limit - 1) {
                EXPECT_FALSE(run.x + c.h <= c.to) << "stopped short at " << run.x;
            }
        }
    }
}

// The walk looks first at the intervals that decided its last run and its
// last single trial. Here the proved trials of the line v = x are split into
// pieces, with holes of unproved trials between them, listed in either
// order: the runs cross from piece to piece and the trial after a run falls
// in another piece or a hole, so that the interval looked at first often
// does not hold the trial. The end must be the literal one, every trial in
// a hole evaluated and none in a piece.
TEST(SteppingWalk, TrialsDecidedByPiecesInAnyOrderEndOnTheLiteralBits)
{
    const Relation line{"v = x", [](double x) { return x; }};
    struct Piece {
        double from;
        double to;
        TrialOutcome outcome;
    };
    // Distances below the crossing where a Stays piece ends (in units of the
    // search's scale); each is followed by a hole of a seventh of it.
    const double cuts[] = {3.7, 0.26, 0.0031};
    const std::pair<Search, double> searches[] = {{kTemperatureSearch, 1.0}, {kHumiditySearch, 1e-3}};
    const double offsets[] = {0.123456789, 0.5, 0.0, 0.987654321, 0.3183098861837907, 0.999999999};
    long evaluated = 0;
    for (const auto& [search, scale] : searches) {
        for (double offset : offsets) {
            for (double whole = 0.0; whole < 4.0; whole += 1.0) {
                const double t = (search.start > -1.0 ? 0.01 : 5.0) + scale * (whole * 7.3 + offset);
                const double gap = 2e-12 * (1.0 + std::fabs(t));
                std::vector<Piece> pieces;
                double from = -300.0;
                for (double cut : cuts) {
                    pieces.push_back({from, t - cut * scale, TrialOutcome::Stays});
                    from = t - cut * scale * (6.0 / 7.0);
                }
                pieces.push_back({from, t - gap, TrialOutcome::Stays});
                pieces.push_back({t + gap, t + 0.05 * scale, TrialOutcome::Overshoots});
                pieces.push_back({t + 0.06 * scale, 1000.0, TrialOutcome::Overshoots});
                const Case c{"line", &line, aiming(search, t)};
                const Walk literal = walk(line, c.search, Walker::Literal);
                for (bool reversed : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "target " << t << (reversed ? ", reversed" : ""));
                    ProvedIntervals proved;
                    for (std::size_t i = 0; i < pieces.size(); ++i) {
                        const Piece& p = pieces[reversed ? pieces.size() - 1 - i : i];
                        proved.add(p.from, p.to, p.outcome);
                    }
                    ASSERT_EQ(proved.size(), static_cast<int>(pieces.size()));
                    const Walk skipping = walk(line, c.search, Walker::Skipping, proved);
                    expectSameEnd(literal, skipping);
                    expectEvaluatedExactlyOutside(literal, skipping, proved);
                    evaluated += static_cast<long>(skipping.evaluated.size());
                }
            }
        }
    }
    // The holes are met: the walk evaluates there.
    EXPECT_GT(evaluated, 100);
}

// The lists the walk across a band is chosen for, and those it is not: the
// band is the gap between the highest-reaching Stays interval and the
// lowest Overshoots interval above it, and no interval may hold a number
// strictly between them.
TEST(SteppingWalk, ABandIsTakenOnlyWhereNoIntervalReachesIntoIt)
{
    using vapcore::ProvedInterval;
    using vapcore::fast::Band;
    using vapcore::fast::bandOf;
    constexpr TrialOutcome S = TrialOutcome::Stays;
    constexpr TrialOutcome O = TrialOutcome::Overshoots;
    struct Piece {
        double from;
        double to;
        TrialOutcome outcome;
    };
    const struct {
        const char* what;
        std::vector<Piece> pieces;
        bool banded;
        double staysTo;
        double overFrom;
    } cases[] = {
        {"the two sides", {{-300, 9, S}, {11, 400, O}}, true, 9, 11},
        {"listed the other way", {{11, 400, O}, {-300, 9, S}}, true, 9, 11},
        {"and intervals beyond", {{-300, 9, S}, {11, 20, O}, {30, 40, O}, {-900, -800, S}}, true, 9, 11},
        {"the lowest Overshoots above", {{-300, 9, S}, {30, 40, O}, {11, 20, O}}, true, 9, 11},
        {"the highest-reaching Stays", {{-300, 5, S}, {-400, -350, O}, {6, 9, S}, {11, 20, O}}, true, 9, 11},
        {"ends next to each other", {{-300, 9, S}, {std::nextafter(9.0, kInf), 20, O}}, true, 9, std::nextafter(9.0, kInf)},
        {"an empty interval in the band", {{-300, 9, S}, {10.5, 10, S}, {11, 20, O}}, true, 9, 11},
        {"an interval inside the band", {{-300, 9, S}, {10, 10.5, O}, {11, 20, O}}, true, 9, 10},
        {"a Stays interval into the band", {{-300, 9, S}, {11, 20, O}, {-50, 9.5, S}}, true, 9.5, 11},
        {"an Overshoots interval from inside", {{-300, 9, S}, {11, 20, O}, {8, 12, O}}, false, 0, 0},
        {"a Stays interval across", {{-300, 9, S}, {11, 20, O}, {7, 12, S}}, false, 0, 0},
        {"no Overshoots above", {{-300, 9, S}, {-400, -300, O}}, false, 0, 0},
        {"an Overshoots interval touching", {{-300, 9, S}, {9, 20, O}}, false, 0, 0},
        {"no Stays", {{11, 20, O}}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProvedIntervals proved;
        for (const Piece& p : c.pieces)
            proved.add(p.from, p.to, p.outcome);
        Band band{};
        const bool banded = bandOf(proved, band);
        EXPECT_EQ(banded, c.banded);
        if (!banded)
            continue;
        EXPECT_EQ(band.stays.to, c.staysTo);
        EXPECT_EQ(band.overshoots.from, c.overFrom);
        for (const ProvedInterval& i : proved) {
            // No interval of the list holds a number of the band.
            EXPECT_FALSE(i.from <= i.to && i.to > band.stays.to && i.from < band.overshoots.from)
                << "[" << i.from << ", " << i.to << "]";
        }
    }
}

// The walk across a band against the literal one on made-up relations: the
// line v = x and the falling cubic, each with proved lists of the band's
// shape (up to the crossing from below, from it upwards, with intervals of
// the method beyond them, a Stays interval starting above the start, an
// Overshoots interval ending below the last trial) and lists that only
// almost have it (holes in the sides, a side missing), and the step limit with every trial below a band far
// away. Each ends on the literal bits, evaluating exactly the trials no
// interval holds.
TEST(SteppingWalk, AWalkAcrossABandEndsOnTheLiteralBits)
{
    using vapcore::fast::Band;
    using vapcore::fast::bandOf;
    constexpr TrialOutcome S = TrialOutcome::Stays;
    constexpr TrialOutcome O = TrialOutcome::Overshoots;
    const Relation line{"v = x", [](double x) { return x; }};
    struct Piece {
        double from; // offsets from the crossing, in units of the search's scale
        double to;
        TrialOutcome outcome;
    };
    const struct {
        const char* what;
        std::vector<Piece> pieces;
        bool banded;
    } lists[] = {
        {"the two sides", {{-1e6, -1e-7, S}, {1e-7, 1e6, O}}, true},
        {"a wide band", {{-1e6, -0.3, S}, {0.2, 1e6, O}}, true},
        {"a band of no number", {{-1e6, 0.0, S}, {0.0, 1e6, O}}, true},
        {"intervals beyond", {{-1e6, -1e-7, S}, {1e-7, 0.05, O}, {0.06, 1e6, O}, {-2e6, -1.5e6, S}}, true},
        {"Stays from above the start", {{-3.3, -1e-7, S}, {1e-7, 1e6, O}}, true},
        {"Overshoots up to below the last trial", {{-1e6, -1e-7, S}, {1e-7, 1e-3, O}}, true},
        {"an interval inside the band", {{-1e6, -0.3, S}, {-0.2, -0.1, S}, {0.2, 1e6, O}}, true},
        {"a lower Overshoots interval in the band", {{-1e6, -0.3, S}, {0.2, 1e6, O}, {0.0, 0.5, O}}, true},
        {"Overshoots only", {{1e-7, 1e6, O}}, false},
        {"a Stays interval into the band", {{-1e6, -0.3, S}, {0.2, 1e6, O}, {-0.5, -0.25, S}}, true},
        {"a hole below the band", {{-1e6, -0.3, S}, {-0.25, -1e-7, S}, {1e-7, 1e6, O}}, true},
        {"Stays only", {{-1e6, -1e-7, S}}, false},
    };
    const std::pair<Search, double> searches[] = {{kTemperatureSearch, 1.0}, {kHumiditySearch, 1e-3}};
    const double offsets[] = {0.123456789, 0.5, 0.0, 0.987654321, 0.3183098861837907};
    int banded = 0;
    for (const auto& [search, scale] : searches) {
        for (double offset : offsets) {
            for (double whole = 0.0; whole < 3.0; whole += 1.0) {
                const double t = (search.start > -1.0 ? 0.01 : 5.0) + scale * (whole * 7.3 + offset);
                const Walk literal = walk(line, aiming(search, t), Walker::Literal);
                for (const auto& list : lists) {
                    SCOPED_TRACE(testing::Message() << list.what << ", target " << t);
                    ProvedIntervals proved;
                    // Trials at the crossing itself stay (v = t does not
                    // exceed t): the sides start beyond it.
                    for (const Piece& p : list.pieces) {
                        const double from = (p.from == 0.0 && p.outcome == O) ? std::nextafter(t, kInf) : t + p.from * scale;
                        const double to = (p.to == 0.0) ? t : t + p.to * scale;
                        proved.add(from, to, p.outcome);
                    }
                    Band band{};
                    ASSERT_EQ(bandOf(proved, band), list.banded);
                    banded += list.banded;
                    const Walk skipping = walk(line, aiming(search, t), Walker::Skipping, proved);
                    expectSameEnd(literal, skipping);
                    expectEvaluatedExactlyOutside(literal, skipping, proved);
                }
            }
        }
    }
    EXPECT_GT(banded, 100);

    // The falling cubic, overshooting below its target: its Stays side lies
    // low, its Overshoots side high, and the literal walk's own trials give
    // the true intervals (which have the band's shape).
    const Case falling = kCases[3];
    const Walk literal = walk(*falling.relation, falling.search, Walker::Literal);
    const ProvedIntervals proved = trueIntervals(falling, literal);
    Band band{};
    ASSERT_TRUE(bandOf(proved, band));
    const Walk skipping = walk(*falling.relation, falling.search, Walker::Skipping, proved);
    expectSameEnd(literal, skipping);
    expectEvaluatedExactlyOutside(literal, skipping, proved);

    // Every trial below a band far above: the step limit on the literal bits.
    for (const Case* c : {&kCases[11], &kCases[12]}) {
        SCOPED_TRACE(label(*c));
        ProvedIntervals far;
        far.add(-1e7, 1e7, S);
        far.add(2e7, 3e7, O);
        ASSERT_TRUE(bandOf(far, band));
        const Walk literalLimit = walk(*c->relation, c->search, Walker::Literal);
        const Walk limited = walk(*c->relation, c->search, Walker::Skipping, far);
        expectSameEnd(literalLimit, limited);
        EXPECT_EQ(endName(limited.result.end), "StepLimit");
    }
}

// A rising relation with made-up rounding noise within its stated error, and
// a close guess with a true slope bound round it: one evaluation proves the
// crossing (provedByOneEvaluation), on the linear and on the log scale. A
// guess outside the window, or a window that leaves the vouched range, falls
// back to the two-point proof; the end is the literal one throughout.
TEST(SteppingWalk, ACloseGuessWithASlopeBoundIsProvedByOneEvaluation)
{
    // Noise of at most 1e-12 (linear) or 1e-14 relative (exponential), a
    // function of the bits of x.
    const auto noise = [](double x) {
        return static_cast<double>(bitsOf(x) % 2001) / 1000.0 - 1.0;
    };
    static double (*noiseOf)(double);
    noiseOf = +noise;
    const Relation noisyLine{"3x + 1 with noise", [](double x) { return 3.0 * x + 1.0 + 1e-12 * noiseOf(x); }};
    const Relation noisyExp{"exp(x / 10) with noise", [](double x) { return std::exp(x / 10.0) * (1.0 + 1e-14 * noiseOf(x)); }};
    struct CloseCase {
        const char* what;
        const Relation* relation;
        double target;
        double crossing;
        bool logScale;
        double slope;
        vapcore::RoundingBound error;
        double guessOffset;
        double window;
        std::size_t mostEvaluations;
    };
    const double lnTarget = 2.0123456789;
    const CloseCase cases[] = {
        {"line, guess 1e-11 off", &noisyLine, 20.0, 19.0 / 3.0, false, 2.9, {0.0, 1e-12}, 1e-11, 1e-4, 1},
        // A guess 1e-6 off leaves the trials within about 1e-6 of it to evaluation.
        {"line, guess 1e-6 off", &noisyLine, 20.0, 19.0 / 3.0, false, 2.9, {0.0, 1e-12}, 1e-6, 1e-4, 25},
        {"line, guess beyond the window", &noisyLine, 20.0, 19.0 / 3.0, false, 2.9, {0.0, 1e-12}, 1e-3, 1e-4, 40},
        {"exponential on the log scale", &noisyExp, std::exp(lnTarget), 10.0 * lnTarget, true, 0.0999, {1e-14, 0.0},
         3e-10, 1e-4, 1},
        {"exponential, a window wider than the range", &noisyExp, std::exp(lnTarget), 10.0 * lnTarget, true, 0.0999,
         {1e-14, 0.0}, 3e-10, 1e6, 40},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Search search = aiming(kTemperatureSearch, c.target);
        VouchedRange range = vouch(c.target, -270.0, 500.0, true, true, c.crossing + c.guessOffset, 1e-9, 0.0);
        range.logScale = c.logScale;
        range.error = c.error;
        range.guesses.firstIsClose = true;
        range.close = vapcore::CloseCrossing{c.slope, c.window, c.error};
        const Walk literal = walk(*c.relation, search, Walker::Literal);
        const Walk searched = walk(*c.relation, search, Walker::Search, {}, range);
        expectSameEnd(literal, searched);
        EXPECT_LE(searched.evaluated.size(), c.mostEvaluations);
    }
}

TEST(ProvedIntervals, KeepOnlyFiniteIntervalsAndLetTheFirstDecide)
{
    ProvedIntervals proved;
    proved.add(kNaN, 1.0, TrialOutcome::Stays);
    proved.add(0.0, kInf, TrialOutcome::Stays);
    proved.add(-kInf, 0.0, TrialOutcome::Overshoots);
    EXPECT_TRUE(proved.empty());

    proved.add(0.0, 1.0, TrialOutcome::Stays);
    proved.add(0.0, 3.0, TrialOutcome::Stays); // same start: extends the first
    proved.add(0.0, 2.0, TrialOutcome::Stays); // and never shortens it
    proved.add(2.0, 5.0, TrialOutcome::Overshoots);
    ASSERT_EQ(proved.size(), 2);
    EXPECT_EQ(proved.deciding(2.5)->outcome, TrialOutcome::Stays);
    EXPECT_EQ(proved.deciding(4.0)->outcome, TrialOutcome::Overshoots);
    EXPECT_EQ(proved.deciding(5.5), nullptr);
    EXPECT_EQ(proved.deciding(kNaN), nullptr);
    EXPECT_EQ(proved.staying(4.0), nullptr);
    EXPECT_EQ(proved.stayingReach(), 3.0); // the extended Stays end; Overshoots ends do not count

    // Beyond its capacity the list leaves intervals out: their trials are
    // then evaluated, which is always sound.
    ProvedIntervals full;
    for (int i = 0; i < ProvedIntervals::kCapacity + 2; ++i)
        full.add(10.0 * i, 10.0 * i + 1.0, TrialOutcome::Stays);
    EXPECT_EQ(full.size(), ProvedIntervals::kCapacity);
    EXPECT_EQ(full.deciding(10.0 * ProvedIntervals::kCapacity), nullptr);
    EXPECT_EQ(full.stayingReach(), 10.0 * (ProvedIntervals::kCapacity - 1) + 1.0); // nor do those left out
    ProvedIntervals copied;
    copied = full;
    EXPECT_EQ(ProvedIntervals(copied).stayingReach(), full.stayingReach());
}

// The hints' clamps: the larger and the smaller of two numbers as the C
// library's fmax and fmin give them, a NaN giving way to the number, and
// with no invalid-operation flag raised on a NaN.
TEST(ProvedIntervals, LargerAndSmallerAreFmaxAndFminWithoutTheirCall)
{
    const double values[] = {kNaN, -kInf, -1e300, -3.0, -1.0, -0x1p-1074, 0.0, 0x1p-1074, 2.5, 1e300, kInf};
    for (const double a : values) {
        for (const double b : values) {
            const volatile double va = a;
            const volatile double vb = b;
#if defined(FE_INVALID) && !defined(__EMSCRIPTEN__)
            std::feclearexcept(FE_INVALID);
#endif
            const double larger = vapcore::largerOf(va, vb);
            const double smaller = vapcore::smallerOf(va, vb);
#if defined(FE_INVALID) && !defined(__EMSCRIPTEN__) // WebAssembly keeps no status flags
            EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << a << ", " << b;
#endif
            const double expectedLarger = std::fmax(a, b);
            const double expectedSmaller = std::fmin(a, b);
            EXPECT_TRUE(larger == expectedLarger || (std::isnan(larger) && std::isnan(expectedLarger))) << a << ", " << b;
            EXPECT_TRUE(smaller == expectedSmaller || (std::isnan(smaller) && std::isnan(expectedSmaller))) << a << ", " << b;
        }
    }
}

} // namespace
