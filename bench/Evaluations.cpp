// Compiled once per counting copy of the engine; BENCH_TAKE names the
// function it defines.
#include "Evaluations.h"

#include "EvaluationCounter.h"

#ifndef BENCH_TAKE
#error "BENCH_TAKE names the function this compilation defines"
#endif

namespace bench {

Evaluations BENCH_TAKE()
{
    namespace counting = vapcore::counting;
    Evaluations e;
    e.relationCalls = counting::relationCalls();
    e.wbah2db = counting::count(counting::F_WBAH2DB);
    e.pws = counting::count(counting::F_DB2PWS);
    counting::reset();
    return e;
}

} // namespace bench
