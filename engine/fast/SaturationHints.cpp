// The vouched range of the humidity at a relative humidity as a function of
// the dry bulb, for the dew point (DewPointHints.h) and the dry-bulb solvers
// (DryBulbHints.h), and the bounds of the saturation pressure and humidity
// the other hints rely on.
#include "EngineInternal.h"
#include "SaturationFormulas.h"
#include "fast/HintSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using vapcore::iceLogHPa;
using vapcore::kCelsiusToKelvin;
using vapcore::kIceQuadratic;
using vapcore::kWaterLinear;
using vapcore::kWaterQuadratic;
using vapcore::waterLogHPa;

namespace {

// Slopes in tk, and curvatures, of the logarithms of the saturation
// pressure over ice and over water (SaturationFormulas.h).
double iceLogSlope(double tk)
{
    return 6024.5282 / (tk * tk) + 0.010613868 - 2.0 * kIceQuadratic * tk - 0.49382577 / tk;
}

double iceLogCurvature(double tk)
{
    return -2.0 * 6024.5282 / (tk * tk * tk) - 2.0 * kIceQuadratic + 0.49382577 / (tk * tk);
}

double waterLogSlope(double tk)
{
    return 6096.9385 / (tk * tk) - kWaterLinear + 2.0 * kWaterQuadratic * tk + 2.433502 / tk;
}

double waterLogCurvature(double tk)
{
    return -2.0 * 6096.9385 / (tk * tk * tk) + 2.0 * kWaterQuadratic - 2.433502 / (tk * tk);
}

// The temperature, degC, below 100 degC, at which the saturation pressure
// formula gives exp(lnHPa) hPa, by Halley's method from `guess`; NaN when
// it does not settle, as where the pressure falls in the gap between the
// formulas over ice and over water at 0 degC.
double saturationTemperature(double lnHPa, double guess)
{
    double tk = guess + kCelsiusToKelvin;
    vapcore::SaturationAlongSteps saturation;
    for (int i = 0; i < 8; ++i) {
        if (!(tk > 0.0 && tk < 100.0 + kCelsiusToKelvin))
            return NAN;
        const bool ice = !vapcore::overWater(tk - kCelsiusToKelvin);
        double slope = 0.0;
        double curvature = 0.0;
        const double f = saturation.logHPa(tk - kCelsiusToKelvin, slope, curvature) - lnHPa;
        const double step = 2.0 * f * slope / (2.0 * slope * slope - f * curvature);
        tk -= step;
        // Halley's method triples the digits right at every step: after a
        // step below 1e-4 K the error is far below 1e-9 K, and above 200 K,
        // where the error after a step s stays below about 1e-6 s^3, after a
        // step below 3e-2 K it is below 1e-10 K. (A guess is proved before
        // it is used.)
        const double settled = (tk > 200.0) ? 3e-2 : 1e-4;
        if (std::fabs(step) < settled) {
            const double t = tk - kCelsiusToKelvin;
            return !vapcore::overWater(t) == ice ? t : NAN;
        }
    }
    return NAN;
}

// Upper bounds, in mmHg, of the saturation pressure over water at 0, 1, ...
// 100 degC (the formula's value raised by one part in a million). Over ice,
// below 0 degC, the pressure stays below the value at 0 degC.
constexpr double kSaturationCeilingMmHg[101] = {
    4.58447782, 4.92851115, 5.29523293, 5.68592002, 6.10190762, 6.54459125,
    7.01542871, 7.5159421, 8.04771991, 8.61241905, 9.21176702, 9.84756402,
    10.5216852, 11.2360827, 11.9927881, 12.7939147, 13.6416594, 14.5383056,
    15.4862251, 16.4878808, 17.5458289, 18.6627211, 19.8413076, 21.0844391,
    22.3950695, 23.7762583, 25.2311729, 26.7630918, 28.3754064, 30.0716238,
    31.8553697, 33.7303906, 35.7005565, 37.7698634, 39.9424362, 42.2225312,
    44.6145383, 47.1229845, 49.7525357, 52.5079996, 55.3943287, 58.4166223,
    61.5801297, 64.8902524, 68.352547, 71.9727278, 75.7566693, 79.7104087,
    83.8401488, 88.1522604, 92.6532849, 97.349937, 102.249107, 107.357863,
    112.683455, 118.233316, 124.015063, 130.036504, 136.305636, 142.830649,
    149.61993, 156.682063, 164.025831, 171.660223, 179.594429, 187.83785,
    196.400093, 205.290979, 214.520544, 224.099037, 234.036927, 244.344905,
    255.033882, 266.114994, 277.599606, 289.499309, 301.825926, 314.591512,
    327.808357, 341.488989, 355.64617, 370.292907, 385.442446, 401.108276,
    417.304135, 434.044004, 451.342115, 469.21295, 487.671244, 506.731982,
    526.410408, 546.722022, 567.682579, 589.308096, 611.614851, 634.619383,
    658.338497, 682.789258, 707.989003, 733.955333, 760.706118};

// The saturation formula by whole degrees, from kFirstCell to kLastCell + 1
// degC: cell j holds [j, j + 1), all over ice (j < 0) or all over water.
// Each keeps the inverse of the formula over the cell (for the guesses) and
// two bounds over [j - kLocalWindow, j + 1 + kLocalWindow] (for the proofs
// round a guess), worked out once.
constexpr int kFirstCell = -100;
constexpr int kLastCell = 98;
constexpr int kInverseDegree = 4;

struct SaturationCell {
    bool water = false;
    double logHPa = 0.0;    // the cell's formula at j,
    double topLogHPa = 0.0; // and at j + 1
    // t - j as a polynomial of y = L(t) - L(j) through the points of the
    // formula at t = j + k / 4, k = 0 ... 4, in Newton's form: nodes y_k
    // and divided differences (y_0 = 0 and the value there 0).
    double node[kInverseDegree] = {};
    double divided[kInverseDegree + 1] = {};
    // A lower bound of the slope of the formula's logarithm between any two
    // temperatures of [j - kLocalWindow, j + 1 + kLocalWindow] the cell's
    // formula applies to (see saturationLogSlopeAtLeast): the slope at the
    // middle less the half-width times the curvature bound at the lowest tk.
    double slopeAtLeast = 0.0;
    // The rounding of the formula's logarithm in the saturation humidity's
    // relative bound, which does not depend on the total pressure, 16 u S +
    // 2 u tk L'max, with S,
    // tk and L'max at the worst end of that span, and the ceiling (mmHg) of
    // the saturation pressure at its top (see saturationHumidityRelativeError).
    double logError = 0.0;
    double pressureCeiling = 0.0;

    // t - j at y = L(t) - L(j), for y from 0 to topLogHPa - logHPa: within
    // a few 1e-12 K of the exact inverse (at -100 degC, less above; degree
    // three would give some 1e-9 K), which is all a guess needs: with it a
    // trial of the search's last step (1e-8 K) seldom falls near the guess.
    double inverse(double y) const
    {
        double p = divided[kInverseDegree];
        for (int k = kInverseDegree - 1; k >= 1; --k)
            p = divided[k] + (y - node[k]) * p;
        return y * p;
    }
};

double cellLogHPa(bool water, double tk)
{
    return water ? vapcore::waterLogHPa(tk) : vapcore::iceLogHPa(tk);
}

double cellLogSlope(bool water, double tk)
{
    return water ? waterLogSlope(tk) : iceLogSlope(tk);
}

// The largest |L''| of either formula at tk and above (every term falls
// with tk): see saturationLogSlopeAtLeast.
double curvatureBoundFrom(double tk)
{
    return 2.0 * 6100.0 / (tk * tk * tk) + 2.5 / (tk * tk) + 7e-5;
}

// The first-order rounding of the saturation pressure's logarithm over
// [tkLow, tkHigh], less the unit factors: 16 u S + 2 u tk L'max, each term
// of S and of L'max taken at the end that makes it largest (see
// saturationHumidityRelativeError).
double logRoundingBetween(double tkLow, double tkHigh)
{
    constexpr double u = 0x1p-53;
    const double terms = 6100.0 / tkLow + 25.0 + 0.03 * tkHigh + 2e-5 * tkHigh * tkHigh + 2.5 * 6.0;
    const double slope = 6100.0 / (tkLow * tkLow) + 2.5 / tkLow + 0.04 + 4e-5 * tkHigh;
    return 16.0 * u * terms + 2.0 * slope * u * tkHigh;
}

// The saturation humidity's relative rounding bound from the rounding of
// the formula's logarithm and the ceiling of the saturation pressure: the divisor pa - pw
// multiplies the vapour pressure's relative error by pa / (pa - pw); NaN
// where pw may pass 0.9 of pa.
double humidityRelativeError(double logError, double pw, double pa)
{
    constexpr double u = 0x1p-53;
    if (!(pa > 0.0) || !std::isfinite(pa) || !(pw <= vapcore::kLargestPressureShare * pa))
        return NAN;
    return 2.0 * ((logError + 8.0 * u) * pa / (pa - pw) + 8.0 * u);
}

SaturationCell saturationCell(int j)
{
    SaturationCell c;
    c.water = vapcore::overWater(j);
    c.logHPa = cellLogHPa(c.water, j + kCelsiusToKelvin);
    c.topLogHPa = cellLogHPa(c.water, (j + 1) + kCelsiusToKelvin);
    double y[kInverseDegree + 1];
    double value[kInverseDegree + 1];
    for (int k = 0; k <= kInverseDegree; ++k) {
        const double offset = k / static_cast<double>(kInverseDegree);
        y[k] = cellLogHPa(c.water, (j + offset) + kCelsiusToKelvin) - c.logHPa;
        value[k] = offset;
    }
    for (int order = 1; order <= kInverseDegree; ++order) {
        for (int k = kInverseDegree; k >= order; --k)
            value[k] = (value[k] - value[k - 1]) / (y[k] - y[k - order]);
    }
    for (int k = 0; k <= kInverseDegree; ++k)
        c.divided[k] = value[k];
    for (int k = 0; k < kInverseDegree; ++k)
        c.node[k] = y[k];
    const double tkLow = (j - vapcore::kLocalWindow) + kCelsiusToKelvin;
    const double tkHigh = (j + 1 + vapcore::kLocalWindow) + kCelsiusToKelvin;
    const double halfWidth = 0.5 + vapcore::kLocalWindow;
    const double middleSlope = cellLogSlope(c.water, (j + 0.5) + kCelsiusToKelvin);
    const double slopeAtLeast = (middleSlope - halfWidth * curvatureBoundFrom(tkLow) - 1e-12) * (1.0 - 1e-9);
    c.slopeAtLeast = (slopeAtLeast > 0.0) ? slopeAtLeast : 0.0;
    c.logError = logRoundingBetween(tkLow, tkHigh);
    c.pressureCeiling = vapcore::saturationPressureCeilingMmHg(j + 1 + vapcore::kLocalWindow);
    return c;
}

struct SaturationCells {
    SaturationCell cell[kLastCell - kFirstCell + 1];
    // The formula's pressure, hPa, at the whole temperatures from kFirstCell
    // to kLastCell + 1: exp of each cell's L(j), and of the last cell's top
    // (over water on both sides, so the formula's own value there).
    double hPa[kLastCell - kFirstCell + 2];
    SaturationCells()
    {
        for (int j = kFirstCell; j <= kLastCell; ++j) {
            cell[j - kFirstCell] = saturationCell(j);
            hPa[j - kFirstCell] = vapcore::expOf(cell[j - kFirstCell].logHPa);
        }
        hPa[kLastCell + 1 - kFirstCell] = vapcore::expOf(cell[kLastCell - kFirstCell].topLogHPa);
    }
    const SaturationCell& operator[](int j) const { return cell[j - kFirstCell]; }
};

const SaturationCells& saturationCells()
{
    static const SaturationCells cells;
    return cells;
}

// The temperature, degC, at which the saturation formula gives exp(lnHPa)
// hPa, from the cell that holds it (rough within a few kelvin of it) by the
// cell's inverse. NaN outside the cells and in the gap between the formulas
// at 0 degC. (A guess is proved before it is used.)
double saturationTemperatureByCells(double lnHPa, double rough)
{
    if (!(rough > kFirstCell - 1.0 && rough < kLastCell + 2.0))
        return NAN;
    const SaturationCells& cells = saturationCells();
    // The whole degree at or below rough (rough + 101 is positive).
    int j = static_cast<int>(rough - (kFirstCell - 1)) + (kFirstCell - 1);
    j = (j < kFirstCell) ? kFirstCell : (j > kLastCell) ? kLastCell : j;
    for (int moves = 0; moves < 4 && j > kFirstCell && lnHPa < cells[j].logHPa; ++moves)
        --j;
    for (int moves = 0; moves < 4 && j < kLastCell && !(lnHPa < cells[j].topLogHPa); ++moves)
        ++j;
    const SaturationCell& c = cells[j];
    if (!(lnHPa >= c.logHPa && lnHPa < c.topLogHPa))
        return NAN;
    const double t = j + c.inverse(lnHPa - c.logHPa);
    return (vapcore::overWater(t) == c.water) ? t : NAN;
}

// The change of the logarithm of the saturation formula over ice (below 0
// degC) and over water from tk0 to tk, formed from the difference of its
// terms so that nothing cancels, with the slope and curvature per kelvin at
// tk.
struct FormulaChange {
    double log;
    double slope;
    double curvature;
};

FormulaChange iceChange(double tk0, double tk, double logRatio)
{
    const double delta = tk - tk0;
    const double tk2 = tk * tk;
    return {6024.5282 * delta / (tk * tk0) + 0.010613868 * delta - kIceQuadratic * delta * (tk + tk0) -
                0.49382577 * logRatio,
            6024.5282 / tk2 + 0.010613868 - 2.0 * kIceQuadratic * tk - 0.49382577 / tk,
            -2.0 * 6024.5282 / (tk2 * tk) - 2.0 * kIceQuadratic + 0.49382577 / tk2};
}

FormulaChange waterChange(double tk0, double tk, double logRatio)
{
    const double delta = tk - tk0;
    const double tk2 = tk * tk;
    return {2.433502 * logRatio + 6096.9385 * delta / (tk * tk0) - kWaterLinear * delta +
                kWaterQuadratic * delta * (tk + tk0),
            6096.9385 / tk2 - kWaterLinear + 2.0 * kWaterQuadratic * tk + 2.433502 / tk,
            -2.0 * 6096.9385 / (tk2 * tk) + 2.0 * kWaterQuadratic - 2.433502 / tk2};
}

} // namespace

namespace vapcore {

double pressureShareTemperatureAtLeast(const HygrelClass& e, double rh, double share, double wanted)
{
    const double limit = share * e.PTotal;
    if (rh > 0.0 && std::isfinite(limit) && wanted < 99.0) {
        // The whole number above wanted (0 at or below 0 degC), from 0 to 99.
        const int t = (wanted >= 0.0) ? static_cast<int>(wanted) + 1 : 0;
        if (kSaturationCeilingMmHg[t] * rh * 0.01 <= limit)
            return t;
    }
    return pressureShareTemperature(e, rh, share);
}

double saturationPressureCeilingMmHg(double t)
{
    if (!(t <= 100.0))
        return NAN;
    if (t <= 0.0)
        return kSaturationCeilingMmHg[0];
    // The whole number at or above t (0 < t <= 100).
    const int truncated = static_cast<int>(t);
    return kSaturationCeilingMmHg[truncated < t ? truncated + 1 : truncated];
}

double halfPressureTemperature(const HygrelClass& e, double rh)
{
    return pressureShareTemperature(e, rh, 0.5);
}

double pressureShareTemperature(const HygrelClass& e, double rh, double share)
{
    const double limit = share * e.PTotal;
    if (!(rh > 0.0) || !std::isfinite(limit))
        return NAN;
    // The highest whole t from 0 to 99 whose ceiling qualifies (the ceilings
    // rise with t), by bisection.
    const auto qualifies = [&](int t) { return kSaturationCeilingMmHg[t] * rh * 0.01 <= limit; };
    if (qualifies(0)) {
        int low = 0;   // qualifies
        int high = 100; // does not, or is past the table's last temperature used
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (qualifies(middle) ? low : high) = middle;
        }
        return low;
    }
    // Below 0 degC only a coarse bound is kept: the pressure at -30 degC is
    // a tenth of that at 0 degC.
    if (kSaturationCeilingMmHg[0] * rh * 0.01 <= 10.0 * limit)
        return -30.0;
    return NAN;
}

double saturationLogHPa(double t, double& slope, double& curvature)
{
    const double tk = t + kCelsiusToKelvin;
    if (!overWater(t)) {
        slope = iceLogSlope(tk);
        curvature = iceLogCurvature(tk);
        return iceLogHPa(tk);
    }
    slope = waterLogSlope(tk);
    curvature = waterLogCurvature(tk);
    return waterLogHPa(tk);
}

double SaturationAlongSteps::logHPa(double t, double& slope, double& curvature)
{
    const double tk = t + kCelsiusToKelvin;
    const double s = (tk - tk0_) / tk0_;
    double logTk;
    if (std::fabs(s) < 1e-3) {
        // ln(1 + s) to its fifth power: the rest is below 2e-19.
        logTk = logTk0_ + s * (1.0 - s * (0.5 - s * (1.0 / 3.0 - s * (0.25 - s * 0.2))));
    } else {
        tk0_ = tk;
        logTk0_ = vapcore::logOf(tk);
        logTk = logTk0_;
    }
    if (!overWater(t)) {
        slope = iceLogSlope(tk);
        curvature = iceLogCurvature(tk);
        return ((-6024.5282 / tk + 24.7219) + 0.010613868 * tk) - (kIceQuadratic * tk) * tk - 0.49382577 * logTk;
    }
    slope = waterLogSlope(tk);
    curvature = waterLogCurvature(tk);
    return 2.433502 * logTk + (((-6096.9385 / tk + 16.635794) - kWaterLinear * tk) + kWaterQuadratic * tk * tk);
}

double SaturationAlongSteps::hPa(double logHPa)
{
    const double y = logHPa - log0_;
    if (std::fabs(y) < 0.02) {
        // exp(y) to its sixth power: the rest is below 3e-16 relative.
        return exp0_ * (1.0 + y * (1.0 + y * (0.5 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y * (1.0 / 120.0 + y / 720.0))))));
    }
    log0_ = logHPa;
    exp0_ = vapcore::expOf(logHPa);
    return exp0_;
}

// The constructor sets the same constants at every total pressure; until
// this is initialised (only an initialiser of another file could ask before)
// its words are zero, which no constant is: the test then says no, which is
// sound.
const StandardConstantBits kStandardConstantBits = [] {
    StandardConstantBits bits;
    const HygrelClass standard;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&standard);
    std::memcpy(bits.word, bytes + offsetof(HygrelClass, MmHgPerAt), kStandardConstantsFirstRun * sizeof(double));
    std::memcpy(bits.word + kStandardConstantsFirstRun, bytes + offsetof(HygrelClass, KJPerKcal),
                kStandardConstantsSecondRun * sizeof(double));
    return bits;
}();

double saturationHumidityCeiling(double pa, double rh, double t)
{
    const double pw = saturationPressureCeilingMmHg(t) * (rh * 0.01);
    if (!(pw >= 0.0) || !(pw <= vapcore::kLargestPressureShare * pa))
        return NAN;
    const double ratio = 18.0149993896484375 / 28.965999603271484375;
    return ratio * pw / (pa - pw) * (1.0 + 1e-9);
}

VouchedRange* vouchHumidity(SearchHints& hints, const HygrelClass& e, double rh, double lo, double guess,
                            double reach)
{
    // The standard constants keep PTotal from 1 to 1e6 mmHg, and the top is
    // finite only for a positive, finite rh (a NaN or infinite one fails
    // every ceiling's test): so these tests are all the range needs.
    if (!hasStandardConstants(e) || !std::isfinite(guess))
        return nullptr;
    // Trials farther above the guess than twice the reach are evaluated in
    // any case: the range need not go much beyond them.
    const double top = pressureShareTemperatureAtLeast(e, rh, 0.5, guess + 2.0 * reach);
    if (!std::isfinite(top))
        return nullptr;
    VouchedRange& range = hints.vouched.emplace();
    range.lo = lo;
    range.hi = top;
    range.reach = reach;
    range.error.relative = kHumidityRelativeError;
    range.error.absolute = 1e-300;
    range.guesses.first = clampedTo(guess, lo, range.hi);
    range.guesses.second = clampedTo(guess - 1.0, lo, range.hi);
    range.guesses.halfWidth = 2e-9 * (1.0 + std::fabs(guess) * 0.01);
    return &range;
}

double saturationNearWholeDegree(double t, double& slope, double& curvature)
{
    if (!(t >= kFirstCell && t <= kLastCell + 1))
        return NAN;
    const SaturationCells& cells = saturationCells();
    // The nearest whole temperature of t's side of 0 degC, at most 1 K away.
    const bool water = overWater(t);
    int n = static_cast<int>(t + ((t < 0.0) ? -0.5 : 0.5));
    if (overWater(n) != water)
        n += water ? 1 : -1;
    if (n < kFirstCell || n > kLastCell + 1)
        return NAN;
    const double tk0 = n + kCelsiusToKelvin;
    const double tk = t + kCelsiusToKelvin;
    // ln(tk / tk0) = ln(1 + r), |r| < 3.7e-3: the rest after r^5 is below
    // 5e-16.
    const double r = (tk - tk0) / tk0;
    const double logRatio = r * (1.0 - r * (0.5 - r * (1.0 / 3.0 - r * (0.25 - r * 0.2))));
    const FormulaChange change = water ? waterChange(tk0, tk, logRatio) : iceChange(tk0, tk, logRatio);
    slope = change.slope;
    curvature = change.curvature;
    // exp(y), |y| < 0.11 (the slope of the logarithm stays below 0.21 per K
    // from -100 degC up, and below 0.08 within 1 K of 0 degC): the rest after
    // y^8 / 8! is below 7e-15 of it.
    const double y = change.log;
    const double series = 1.0 + y * (1.0 + y * (1.0 / 2.0 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y * (1.0 / 120.0 +
                          y * (1.0 / 720.0 + y * (1.0 / 5040.0 + y * (1.0 / 40320.0))))))));
    return cells.hPa[n - kFirstCell] * series;
}

double humidityCrossingGuess(const HygrelClass& e, double rh, double ah, bool& close)
{
    close = false;
    if (!(ah > 0.0 && ah < 1e6 && rh > 0.0 && rh < 1e6))
        return NAN;
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    const double pwMmHg = e.PTotal * ah / (ratio + ah);
    const double pwsHPa = pwMmHg / e.MmHgPerHPa * 100.0 / rh;
    const double lnHPa = vapcore::logOf(pwsHPa);
    // A rough first guess by a simpler formula, then the engine's own.
    const double g = lnHPa - 1.8102540518642194; // ln 6.112
    const double rough = (g < 0.0) ? 272.62 * g / (22.46 - g) : 243.12 * g / (17.62 - g); // over ice below 6.112 hPa
    if (!std::isfinite(rough))
        return rough;
    double exact = saturationTemperatureByCells(lnHPa, rough);
    if (std::isnan(exact))
        exact = saturationTemperature(lnHPa, clampedTo(rough, -260.0, 99.0));
    close = std::isfinite(exact);
    return close ? exact : rough;
}

} // namespace vapcore

namespace vapcore {

// The rounding error of the saturation humidity near t, relative to its
// value. With u = 2^-53, at a trial x within kLocalWindow of t:
// - tk = x + 273.15 is rounded once: |tk~ - tk| <= u tk, which moves the
//   logarithm of the pressure by at most its slope times u tk;
// - the logarithm of the pressure formula (SaturationFormulas.h, over ice or
//   over water) takes ten rounded operations, the logarithm of tk included
//   (correctly rounded, so within u of its value): each errs by at most u
//   times the magnitude of its result, and every partial result is at most
//   the sum S of the magnitudes of the terms, so the logarithm errs by at
//   most 10 u S (16 u S is kept: the second-order terms and the window's
//   change of S, below one part in a thousand, fit in the difference);
// - the exponential (correctly rounded), the change of unit and the factor
//   of the relative humidity (RH * 0.01) add at most four roundings of u
//   each to the relative error of the vapour pressure pw;
// - the humidity r pw / (pa - pw) multiplies that relative error by
//   pa / (pa - pw) through the divisor and adds four roundings more.
// S is bounded over both formulas by 6100 / tk + 25 + 0.03 tk + 2e-5 tk^2
// + 2.5 |ln tk|, with |ln tk| <= 6 from 1 to 400 K; the slope of the
// logarithm by 6100 / tk^2 + 2.5 / tk + 0.04 + 4e-5 tk, each at the end of
// the window that makes it largest; pw by the ceiling of the saturation
// pressure. Twice the first-order sum is returned.
double saturationHumidityRelativeError(double pa, double t)
{
    const double tkLow = t - kLocalWindow + kCelsiusToKelvin;
    const double tkHigh = t + kLocalWindow + kCelsiusToKelvin;
    if (!(tkLow > 1.0) || !(t + kLocalWindow < 100.0))
        return NAN;
    const double pw = saturationPressureCeilingMmHg(t + kLocalWindow);
    return humidityRelativeError(logRoundingBetween(tkLow, tkHigh), pw, pa);
}

// The slope of either formula's logarithm at t less the window times a
// bound of its curvature: |L''| <= 2 * 6100 / tk^3 + 2.5 / tk^2 + 7e-5 over
// both formulas (over water 2 * 6096.9385 / tk^3 + 2.433502 / tk^2 + 2 *
// 1.674e-5, over ice 2 * 6024.5282 / tk^3 + 0.49382577 / tk^2 + 2 *
// 1.32e-5), taken at the window's lowest tk. The computed slope itself
// errs by a few units of 1e-16 (its terms are below 1e3 from 1 K up); 1e-12
// is taken off for that.
double saturationLogSlopeAtLeast(double t, double window)
{
    const double lo = t - window;
    const double hi = t + window;
    const double tkLow = lo + kCelsiusToKelvin;
    if (!(window > 0.0 && window <= kLocalWindow) || !(tkLow > 1.0) || !(hi < 100.0) ||
        overWater(lo) != overWater(hi))
        return 0.0;
    const double tk = t + kCelsiusToKelvin;
    const double slope = overWater(t) ? waterLogSlope(tk) : iceLogSlope(tk);
    const double curvatureBound = 2.0 * 6100.0 / (tkLow * tkLow * tkLow) + 2.5 / (tkLow * tkLow) + 7e-5;
    const double atLeast = (slope - window * curvatureBound - 1e-12) * (1.0 - 1e-9);
    return (atLeast > 0.0) ? atLeast : 0.0;
}

// Across the switch at 0 degC, for x1 < 0 <= x2 in the window,
//   L(x2) - L(x1) = (Lw(x2) - Lw(0)) + (Lw(0) - Li(0)) + (Li(0) - Li(x1))
//                 >= sw x2 + 0 + si (-x1) >= min(sw, si) (x2 - x1),
// since the formula over water lies above the one over ice at 0 degC (by
// some 1e-4 in the logarithm), with sw and si lower bounds of the slopes of
// the two formulas over the window's parts on their sides; pairs on one side
// rise by at least their side's bound. Both parts lie within 2 window of 0
// degC (t lies within window of it): each side's slope is taken at the
// middle of its part of [-2 window, 2 window], less window times the
// curvature bound at that span's lowest tk, with the margins of
// saturationLogSlopeAtLeast.
double saturationLogRiseAcrossFreezingAtLeast(double t, double window)
{
    const double lo = t - window;
    const double hi = t + window;
    if (!(window > 0.0 && window <= kLocalWindow) || !(lo < 0.0) || !overWater(hi))
        return 0.0;
    const double curvatureBound = curvatureBoundFrom(-2.0 * window + kCelsiusToKelvin);
    const double ice = iceLogSlope(-window + kCelsiusToKelvin) - window * curvatureBound;
    const double water = waterLogSlope(window + kCelsiusToKelvin) - window * curvatureBound;
    const double atLeast = (smallerOf(ice, water) - 1e-12) * (1.0 - 1e-9);
    return (atLeast > 0.0) ? atLeast : 0.0;
}

void saturationBoundsNear(double pa, double t, double window, double& slope, double& relative)
{
    // The degree j at or below t holds the window in [j - kLocalWindow, j + 1
    // + kLocalWindow]; the degree's bounds hold there unless the window
    // crosses 0 degC, which only a window round a t of [-1, 1) can.
    if (t >= kFirstCell && t < kLastCell + 1 && window > 0.0 && window <= kLocalWindow) {
        // t - kFirstCell (at least 0) may round up to the next whole number.
        int j = static_cast<int>(t - kFirstCell) + kFirstCell;
        if (j > t)
            --j;
        const bool acrossTheSwitch = (j == -1) ? overWater(t + window) : (j == 0) && !overWater(t - window);
        if (!acrossTheSwitch) {
            const SaturationCell& c = saturationCells()[j];
            slope = c.slopeAtLeast;
            relative = humidityRelativeError(c.logError, c.pressureCeiling, pa);
            // Near 0.9 of the total pressure the ceiling at the degree's top
            // may exceed it where the one near t does not.
            if (std::isnan(relative))
                relative = saturationHumidityRelativeError(pa, t);
            return;
        }
    }
    slope = saturationLogSlopeAtLeast(t, window);
    relative = saturationHumidityRelativeError(pa, t);
}

} // namespace vapcore
