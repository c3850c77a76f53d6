// Evaluation counts of one call in both configurations of the engine, the
// shipped searches and the literal ones (every trial evaluated), each
// counted by its own counting copy of the engine.
#pragma once

#include "EngineAdapter.h"

#include <cstdint>

namespace bench {

struct Evaluations {
    std::uint64_t relationCalls = 0; // every F_ method called, nested calls included
    std::uint64_t wbah2db = 0;       // closed-form wet-bulb evaluations (the inner trial)
    std::uint64_t pws = 0;           // saturation pressures (an exponential and a logarithm each)
};

// The counts since the last take, and the counters back to zero.
Evaluations takeFastEvaluations();
Evaluations takeLiteralEvaluations();

} // namespace bench

namespace differential {
// The call on the counting copies (EngineAdapter.cpp compiled against them).
Outcome runFastCounted(const Call& call);
Outcome runLiteralCounted(const Call& call);
} // namespace differential
