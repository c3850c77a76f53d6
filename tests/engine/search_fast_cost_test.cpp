// The cost of the shipped searches, counted on the counting copy of the
// shipped engine. At ordinary states each search proves its crossing and
// evaluates only the trials next to it. A shortcut that stops applying (its
// proof failing at every call) leaves every result exact, so no other test
// notices; it multiplies these counts by ten to a hundred.
#include "EvaluationCounter.h"
#include "EngineCases.h"

#include <cstdint>

namespace {

using namespace engine_cases;
namespace counting = vapcore::counting;

struct State {
    double db, rh, ah, en, sv, wb, dp;
};

State stateAt(double db, double rh)
{
    HygrelClass engine;
    State s{db, rh, 0, 0, 0, 0, 0};
    EXPECT_EQ(engine.C_DBRH(s.db, s.rh, s.ah, s.en, s.sv, s.wb, s.dp), 1);
    return s;
}

// Relation calls of one call, nested calls included.
std::uint64_t callsOf(const Relation& r, double a, double b)
{
    HygrelClass engine;
    double out = kSentinel;
    counting::reset();
    EXPECT_EQ(r(engine, a, b, out), 1) << r.name << "(" << a << ", " << b << ")";
    return counting::relationCalls();
}

// Outside the band below, the wet-bulb and dew-point searches prove their
// close guess with one evaluation of the relation (see provedByOneEvaluation).
// Cold dry air in the band of the wet-bulb relation's jump at 0 degC (5
// degC, 30 %) costs the nested searches more; the literal searches take 200
// to 10 000 calls.
TEST(FastSearchCost, SearchesAtOrdinaryStatesEvaluateOnlyNearTheirCrossing)
{
    const double states[][2] = {{20, 50}, {-10, 80}, {35, 60}, {5, 30}, {28, 90}};
    for (const auto& at : states) {
        const State s = stateAt(at[0], at[1]);
        const bool inBand = at[0] == 5;
        SCOPED_TRACE(testing::Message() << at[0] << " degC, " << at[1] << " %");
        const struct {
            Relation relation;
            double a, b;
            std::uint64_t most, mostInBand;
        } cases[] = {
            {ENGINE_RELATION2(F_DBAH2WB), s.db, s.ah, 7, 40},    {ENGINE_RELATION2(F_RHAH2DB), s.rh, s.ah, 25, 25},
            {ENGINE_RELATION2(F_RHEN2DB), s.rh, s.en, 120, 120},  {ENGINE_RELATION2(F_DBWB2AH), s.db, s.wb, 60, 160},
            {ENGINE_RELATION2(F_SVWB2AH), s.sv, s.wb, 140, 800},  {ENGINE_RELATION2(F_RHWB2DB), s.rh, s.wb, 240, 1000},
        };
        for (const auto& c : cases)
            EXPECT_LE(callsOf(c.relation, c.a, c.b), inBand ? c.mostInBand : c.most) << c.relation.name;
        HygrelClass engine;
        double ah = s.ah, dp = 0.0;
        counting::reset();
        EXPECT_EQ(engine.F_AH2DP(ah, dp), 1);
        // One evaluation proves the close guess (three relation calls), one
        // more at most for a trial next to the crossing.
        EXPECT_LE(counting::relationCalls(), 7u) << "F_AH2DP";
    }
}

} // namespace
