// Uses the engine class from the installed package: the saturation pressure
// at 20 degC in mmHg (unit mode 0) and in hPa (unit mode 1).
#include <HygrelClass.h>

#include <cmath>
#include <cstdio>

namespace {

bool near(double value, double figure, double halfUnit) { return std::fabs(value - figure) <= halfUnit; }

} // namespace

int main()
{
    HygrelClass engine;
    double db = 20.0;
    double mmHg = 0.0;
    const int mksCode = engine.F_DB2PWS(db, mmHg);
    engine.Mode = 1;
    double hPa = 0.0;
    const int siCode = engine.F_DB2PWS(db, hPa);
    std::printf("F_DB2PWS(20) = %.8g mmHg (%d), %.8g hPa (%d)\n", mmHg, mksCode, hPa, siCode);
    const bool ok = mksCode == 1 && siCode == 1 && near(mmHg, 17.5458, 0.5e-4) && near(hPa, 23.3925, 0.5e-4);
    return ok ? 0 : 1;
}
