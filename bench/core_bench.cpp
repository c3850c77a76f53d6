// Cost of the saturation, humidity, dew-point, enthalpy and volume relations
// at typical inputs (20 degC, 50 %, AH 0.0073 kg/kg', EN 10 kcal/kg, SV
// 0.85 m3/kg): time per call in ns and in E, and the evaluation counts of
// both configurations (see RelationBench.h).
#include "RelationBench.h"
#include "HygrelClass.h"

#include <benchmark/benchmark.h>

using bench::relation;

BENCHMARK(bench::unitEBenchmark)->Name("E_bare_saturation_pressure");

// Saturation pressure and the pressure-humidity conversions.
BENCHMARK_CAPTURE(relation, F_DB2PWS_20, BENCH_RELATION(F_DB2PWS), 20.0, 0.0);
BENCHMARK_CAPTURE(relation, F_PAPW2AH_760_10, BENCH_RELATION(F_PAPW2AH), 760.0, 10.0);
BENCHMARK_CAPTURE(relation, F_PW2AH_10, BENCH_RELATION(F_PW2AH), 10.0, 0.0);
BENCHMARK_CAPTURE(relation, F_PAAH2PW_760_0_0073, BENCH_RELATION(F_PAAH2PW), 760.0, 0.0073);

// Relative humidity, degree of saturation and dew point.
BENCHMARK_CAPTURE(relation, F_DBRH2AH_20_50, BENCH_RELATION(F_DBRH2AH), 20.0, 50.0);
BENCHMARK_CAPTURE(relation, F_DBAH2RH_20_0_0073, BENCH_RELATION(F_DBAH2RH), 20.0, 0.0073);
BENCHMARK_CAPTURE(relation, F_DBAH2RV_20_0_0073, BENCH_RELATION(F_DBAH2RV), 20.0, 0.0073);
BENCHMARK_CAPTURE(relation, F_AH2DP_0_0073, BENCH_RELATION(F_AH2DP), 0.0073, 0.0);

// Enthalpy and its inversions.
BENCHMARK_CAPTURE(relation, F_DBAH2EN_20_0_0073, BENCH_RELATION(F_DBAH2EN), 20.0, 0.0073);
BENCHMARK_CAPTURE(relation, F_ENDB2AH_10_20, BENCH_RELATION(F_ENDB2AH), 10.0, 20.0);
BENCHMARK_CAPTURE(relation, F_ENAH2DB_10_0_0073, BENCH_RELATION(F_ENAH2DB), 10.0, 0.0073);

// Specific volume and its inversions.
BENCHMARK_CAPTURE(relation, F_DBAH2SV_20_0_0073, BENCH_RELATION(F_DBAH2SV), 20.0, 0.0073);
BENCHMARK_CAPTURE(relation, F_SVAH2DB_0_85_0_0073, BENCH_RELATION(F_SVAH2DB), 0.85, 0.0073);
BENCHMARK_CAPTURE(relation, F_DBSV2AH_20_0_85, BENCH_RELATION(F_DBSV2AH), 20.0, 0.85);
