// Construction of the engine object: the unit mode and the constants.
#include "EngineInternal.h"

#include <type_traits>

// The class declares its methods written out, with their units; the method
// table names each of them with its kind. Every method the table names must
// be a member of the shape of its kind (and the evaluation counter, which
// every method counts itself in, lists only the table's methods).
namespace {
using RelationOfOne = int (HygrelClass::*)(double&, double&);
using RelationOfTwo = int (HygrelClass::*)(double&, double&, double&);
using CompleteState = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) \
    static_assert(std::is_same_v<decltype(&HygrelClass::method), RelationOfOne>, #method);
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) \
    static_assert(std::is_same_v<decltype(&HygrelClass::method), RelationOfTwo>, #method);
#define VAPCORE_CLASS_RELATION2(method, input1, input2, result, limits) \
    static_assert(std::is_same_v<decltype(&HygrelClass::method), RelationOfTwo>, #method);
#define VAPCORE_STATE(method, given1, given2) \
    static_assert(std::is_same_v<decltype(&HygrelClass::method), CompleteState>, #method);
#define VAPCORE_STATE_REFUSED(method, given1, given2) \
    static_assert(std::is_same_v<decltype(&HygrelClass::method), CompleteState>, #method);
#include "VapcoreMethods.def"
} // namespace

#ifdef VAPCORE_COUNT_EVALUATIONS
namespace vapcore::counting {
std::uint64_t calls[MethodCount];
}
#endif

namespace {
// Ten constants are kept as the single-precision value of their decimal
// figure, widened to double: the stored value is that of the float.
constexpr double single(float value) { return static_cast<double>(value); }
} // namespace

HygrelClass::HygrelClass() : HygrelClass(760.0) {}

HygrelClass::HygrelClass(double totalPressureMmHg)
    : Mode(0),
      MmHgPerAt(single(735.5593f)),
      T0(single(273.15f)),
      MolarMassAir(single(28.966f)),
      MolarMassWater(single(18.015f)),
      GasConstAir(single(29.27f)),
      GasConstVapour(single(47.06f)),
      CpAir(single(0.24f)),
      CpVapour(single(0.441f)),
      CWater(1.0),
      CIce(0.5),
      LatentVap0(597.5),
      LatentFusion(single(79.7f)),
      PStandard(760.0),
      PTotal(totalPressureMmHg),
      KJPerKcal(single(4.1868f)),
      MmHgPerHPa(0.75006168),
      TolFine(1e-8),
      TolCoarse(2.5e-6)
{
}
