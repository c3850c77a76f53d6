// Cost of the wet-bulb relations and the dry-bulb solvers: time per call in
// ns and in E, and the evaluation counts of both configurations (see
// RelationBench.h).
#include "RelationBench.h"
#include "HygrelClass.h"

#include <benchmark/benchmark.h>

using bench::relation;

BENCHMARK(bench::unitEBenchmark)->Name("E_bare_saturation_pressure");

// Wet-bulb relations.
BENCHMARK_CAPTURE(relation, F_WBAH2DB_15_0_008, BENCH_RELATION(F_WBAH2DB), 15.0, 0.008);
BENCHMARK_CAPTURE(relation, F_DBAH2WB_20_0_0073, BENCH_RELATION(F_DBAH2WB), 20.0, 0.0073);
BENCHMARK_CAPTURE(relation, F_DBAH2WB_m10_0_001, BENCH_RELATION(F_DBAH2WB), -10.0, 0.001);
BENCHMARK_CAPTURE(relation, F_DBWB2AH_20_15, BENCH_RELATION(F_DBWB2AH), 20.0, 15.0);
BENCHMARK_CAPTURE(relation, F_SVWB2AH_0_85_15, BENCH_RELATION(F_SVWB2AH), 0.85, 15.0);
BENCHMARK_CAPTURE(relation, F_DBWB2RH_20_15, BENCH_RELATION(F_DBWB2RH), 20.0, 15.0);

// Dry-bulb solvers.
BENCHMARK_CAPTURE(relation, F_RHAH2DB_50_0_0073, BENCH_RELATION(F_RHAH2DB), 50.0, 0.0073);
BENCHMARK_CAPTURE(relation, F_RHEN2DB_50_10, BENCH_RELATION(F_RHEN2DB), 50.0, 10.0);
BENCHMARK_CAPTURE(relation, F_RHWB2DB_50_15, BENCH_RELATION(F_RHWB2DB), 50.0, 15.0);
BENCHMARK_CAPTURE(relation, F_RHSV2DB_50_0_85, BENCH_RELATION(F_RHSV2DB), 50.0, 0.85);
BENCHMARK_CAPTURE(relation, F_SVEN2DB_0_85_10, BENCH_RELATION(F_SVEN2DB), 0.85, 10.0);
