// How a stepping search ends.
#pragma once

namespace vapcore {

enum class SearchEnd {
    Found,          // x is the result
    RelationFailed, // the relation returned a negative result code
    StepLimit,      // the 100001st upward step was reached
    Fault,          // a floating-point fault; x is the trial value reached
};

struct SearchResult {
    SearchEnd end;
    double x;
};

inline constexpr long kMaxUpwardSteps = 100000;

} // namespace vapcore
