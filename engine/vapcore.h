/* Vapcore flat interface: the engine's relations on plain doubles, and the
 * complete state of moist air from any two properties.
 *
 * Every V_ function evaluates one relation on the library's shared engine
 * object in MKS units (pressures in mmHg, enthalpies in kcal/kg; degC, %,
 * kg/kg' and m3/kg elsewhere) and returns the result, or exactly 0.0 when
 * the relation fails. Usable from C, C++ and foreign-function interfaces.
 *
 * The name says the data flow: the abbreviations before the 2 are the
 * arguments in order, the one after it the result. kg' is a kg of dry air;
 * every relation works at the standard total pressure of 760 mmHg
 * (101.325 kPa).
 *   DB   dry-bulb temperature              degC
 *   WB   wet-bulb temperature              degC, the thermodynamic wet bulb
 *        (adiabatic saturation), water on the bulb from 0 degC, ice below
 *   DP   dew-point temperature             degC, the frost point below 0 degC
 *   RH   relative humidity                 %, not limited to 0..100
 *   RV   degree of saturation              %, AH as a share of the
 *                                          saturation humidity at DB
 *   AH   absolute humidity                 kg water vapour per kg'
 *   EN   specific enthalpy                 kcal/kg' (x 4.1868 for kJ/kg');
 *                                          dry air and water at 0 degC are 0
 *   SV   specific volume                   m3/kg'
 *   PWS  saturation vapour pressure        mmHg
 *   PW   partial pressure of water vapour  mmHg
 *
 * A result of 0.0 is ambiguous: several relations have true results of 0.0
 * (RH 0 gives AH 0, AH 0 gives RH 0, a dew point or dry bulb of 0 degC).
 * Where that matters, call vapcore_state below, which reports failure
 * separately, or check the arguments against the ranges given here. Only
 * V_DBWB2AH, V_DBSV2AH and V_SVWB2AH never give 0.0 on success.
 *
 * Results that are limits rather than solutions: V_AH2DP gives 99.99999 for
 * AH above 10000 and -273.149993896484375 for AH at or below the saturation
 * humidity at -200 degC (every AH <= 0); V_DBAH2WB gives exactly 100 for AH
 * above 10000. The humidity searches V_DBWB2AH, V_DBSV2AH and V_SVWB2AH
 * answer on the grid -0.0000025 + k * 0.00001 (truncated, not rounded), and
 * -0.0000025 when even dry air overshoots; the dry-bulb searches and
 * V_DBAH2WB and V_AH2DP lie within 1e-8 K below the exact answer.
 */
#ifndef VAPCORE_H
#define VAPCORE_H

#ifdef __cplusplus
extern "C" {
#endif

/* VAPCORE_CALL is the calling convention of every V_ function: on 32-bit
 * Windows the standard one, in which the called function removes its
 * arguments (what spreadsheets' Declare statements expect); elsewhere the
 * platform's only one. Vapcore.dll exports the functions under their bare
 * names (Vapcore.def). */
#if defined(_WIN32)
#include <windows.h>
#include <oleauto.h>
#define VAPCORE_C_API
#define VAPCORE_CALL __stdcall
#else
#if defined(VAPCORE_BUILDING_LIBRARY)
#define VAPCORE_C_API __attribute__((visibility("default")))
#else
#define VAPCORE_C_API
#endif
#define VAPCORE_CALL

/* A counted single-byte string: a 32-bit byte count stands just before the
 * first character and the text is followed by a terminating zero. The
 * caller owns it and releases it with SysFreeString. */
#ifndef VAPCORE_BSTR_DEFINED
#define VAPCORE_BSTR_DEFINED
typedef char* BSTR;
#endif
#endif

/* DB [degC] -> PWS [mmHg]; fails for DB + 273.15 <= 0 and DB >= 373.946,
 * and is a true 0.0 where the pressure underflows (below about -265 degC). */
VAPCORE_C_API double VAPCORE_CALL V_DB2PWS(double DB);
/* PW [mmHg] -> AH [kg/kg']; fails for PW >= 760. */
VAPCORE_C_API double VAPCORE_CALL V_PW2AH(double PW);
/* EN [kcal/kg'], DB [degC] -> AH [kg/kg']. */
VAPCORE_C_API double VAPCORE_CALL V_ENDB2AH(double EN, double DB);
/* DB [degC], WB [degC] -> AH [kg/kg'], on the 0.00001 grid. */
VAPCORE_C_API double VAPCORE_CALL V_DBWB2AH(double DB, double WB);
/* DB [degC], SV [m3/kg'] -> AH [kg/kg'], on the 0.00001 grid. */
VAPCORE_C_API double VAPCORE_CALL V_DBSV2AH(double DB, double SV);
/* SV [m3/kg'], WB [degC] -> AH [kg/kg'], on the 0.00001 grid. */
VAPCORE_C_API double VAPCORE_CALL V_SVWB2AH(double SV, double WB);
/* DB [degC], RH [%] -> AH [kg/kg']; fails where the vapour pressure reaches
 * 760 mmHg (RH 100 above about 99.97 degC) or DB is out of V_DB2PWS's range. */
VAPCORE_C_API double VAPCORE_CALL V_DBRH2AH(double DB, double RH);
/* DB [degC], AH [kg/kg'] -> EN [kcal/kg']. */
VAPCORE_C_API double VAPCORE_CALL V_DBAH2EN(double DB, double AH);
/* DB [degC], AH [kg/kg'] -> WB [degC]; 100 for AH above 10000. */
VAPCORE_C_API double VAPCORE_CALL V_DBAH2WB(double DB, double AH);
/* DB [degC], AH [kg/kg'] -> SV [m3/kg']. */
VAPCORE_C_API double VAPCORE_CALL V_DBAH2SV(double DB, double AH);
/* WB [degC], AH [kg/kg'] -> DB [degC]; fails for WB >= 99.974. */
VAPCORE_C_API double VAPCORE_CALL V_WBAH2DB(double WB, double AH);
/* SV [m3/kg'], AH [kg/kg'] -> DB [degC]. */
VAPCORE_C_API double VAPCORE_CALL V_SVAH2DB(double SV, double AH);
/* EN [kcal/kg'], AH [kg/kg'] -> DB [degC]. */
VAPCORE_C_API double VAPCORE_CALL V_ENAH2DB(double EN, double AH);
/* RH [%], AH [kg/kg'] -> DB [degC]; with RH 100 the dew point. */
VAPCORE_C_API double VAPCORE_CALL V_RHAH2DB(double RH, double AH);
/* RH [%], EN [kcal/kg'] -> DB [degC]. */
VAPCORE_C_API double VAPCORE_CALL V_RHEN2DB(double RH, double EN);
/* RH [%], WB [degC] -> DB [degC]. */
VAPCORE_C_API double VAPCORE_CALL V_RHWB2DB(double RH, double WB);
/* RH [%], SV [m3/kg'] -> DB [degC]. */
VAPCORE_C_API double VAPCORE_CALL V_RHSV2DB(double RH, double SV);
/* SV [m3/kg'], EN [kcal/kg'] -> DB [degC]. */
VAPCORE_C_API double VAPCORE_CALL V_SVEN2DB(double SV, double EN);
/* DB [degC], AH [kg/kg'] -> RH [%]; above 100 for supersaturated air. */
VAPCORE_C_API double VAPCORE_CALL V_DBAH2RH(double DB, double AH);
/* DB [degC], AH [kg/kg'] -> RV [%]. */
VAPCORE_C_API double VAPCORE_CALL V_DBAH2RV(double DB, double AH);
/* AH [kg/kg'] -> DP [degC]; 99.99999 and -273.149993896484375 as above;
 * fails for AH from 1.4015716 (saturated at 90 degC) to 10000. */
VAPCORE_C_API double VAPCORE_CALL V_AH2DP(double AH);

/* The library's file version ("1.5.0.19") as a counted string, or null when
 * the library's file or its version resource cannot be read. */
VAPCORE_C_API BSTR VAPCORE_CALL V_Ver(void);

/* On Windows the string is the system's BSTR (oleaut32: SysFreeString,
 * SysStringByteLen) holding the version's single-byte characters. */
#if !defined(_WIN32)
/* Releases a string returned by V_Ver; null is accepted. */
VAPCORE_C_API void SysFreeString(BSTR text);
/* The byte count of a counted string; 0 for null. */
VAPCORE_C_API unsigned int SysStringByteLen(BSTR text);
#endif

/* ------------------------------------------------------------------------
 * The relations described and evaluated with their result code.
 *
 * Each V_ function above has an ordinal (V_DB2PWS 1 ... V_AH2DP 21, the
 * order above). These two calls let a caller list the relations, learn the
 * meaning and unit of their inputs and result and where they fail, and
 * evaluate one while telling a failure from a true result of 0.0.
 * ---------------------------------------------------------------------- */

/* A quantity: its abbreviation ("DB"), meaning ("dry-bulb temperature")
 * and unit at the flat interface ("degC"). Static text of the library. */
typedef struct VapcoreQuantity {
    const char* symbol;
    const char* meaning;
    const char* unit;
} VapcoreQuantity;

/* One relation: its V_ function's name ("V_AH2DP"), how many inputs it takes
 * (1 or 2; inputs[1] is all null for one), the inputs in argument order, the
 * result, and in words where it fails and which of its results are limits
 * rather than solutions ("" when there is nothing to say). */
typedef struct VapcoreRelationInfo {
    const char* name;
    int inputCount;
    VapcoreQuantity inputs[2];
    VapcoreQuantity result;
    const char* limits;
} VapcoreRelationInfo;

/* Describes the relation of the V_ function with that ordinal (1 to 21):
 * VAPCORE_OK and *info filled; VAPCORE_BAD_PAIR, writing nothing, for an
 * ordinal that names no relation; VAPCORE_BAD_VALUE for a null info. */
VAPCORE_C_API int vapcore_relation_info(int ordinal, VapcoreRelationInfo* info);

/* Evaluates the relation of the V_ function with that ordinal on input1
 * (and input2; ignored by a relation of one input), each in the unit its
 * description gives, exactly as the V_ function does: *result receives the
 * same value. Returns the engine's result code: 1 on success, -1 when the
 * relation fails (*result then 0.0); VAPCORE_BAD_PAIR for an ordinal that
 * names no relation and VAPCORE_BAD_VALUE for a null result, writing
 * nothing. */
VAPCORE_C_API int vapcore_relation(int ordinal, double input1, double input2, double* result);

/* ------------------------------------------------------------------------
 * Complete states from two given properties.
 *
 * Each call builds an engine object of its own, so these functions may be
 * called from any number of threads at once.
 *
 * Properties, in the order of the state vector, and their units:
 *   VAPCORE_DB  dry-bulb temperature         degC
 *   VAPCORE_RH  relative humidity            %
 *   VAPCORE_AH  absolute humidity            kg water vapour per kg dry air
 *   VAPCORE_EN  specific enthalpy            kJ/kg (VAPCORE_SI) or kcal/kg
 *                                            (VAPCORE_MKS), per kg dry air
 *   VAPCORE_SV  specific volume              m3 per kg dry air
 *   VAPCORE_WB  wet-bulb temperature         degC
 *   VAPCORE_DP  dew-point temperature        degC
 * A dew point given stands in for the absolute humidity of air saturated at
 * that temperature; the state then holds the dew point the engine derives
 * from that humidity. In SI units a given enthalpy is taken to kcal/kg by
 * the factor 1/4.1868 and every enthalpy in the state is the engine's
 * kcal/kg figure times 4.1868 (that factor held in single precision), the
 * same figures the calculator window works with.
 * ---------------------------------------------------------------------- */
enum { VAPCORE_DB = 0, VAPCORE_RH = 1, VAPCORE_AH = 2, VAPCORE_EN = 3, VAPCORE_SV = 4, VAPCORE_WB = 5,
       VAPCORE_DP = 6 };                 /* state-vector order; DP as a given stands in for AH */
enum { VAPCORE_MKS = 0, VAPCORE_SI = 1 }; /* enthalpy in kcal/kg or kJ/kg; any value but
                                            VAPCORE_SI means kcal/kg, as for the engine */

/* 760 mmHg = 101.325 kPa, the standard atmosphere; total pressures from
 * 300 to 1100 mmHg (both included) are accepted. */
#define VAPCORE_STANDARD_PRESSURE_MMHG 760.0
#define VAPCORE_LOWEST_PRESSURE_MMHG 300.0
#define VAPCORE_HIGHEST_PRESSURE_MMHG 1100.0

/* A complete state; units as listed above. */
typedef struct VapcoreState {
    double DB, RH, AH, EN, SV, WB, DP;
} VapcoreState;

/* Result codes. */
#define VAPCORE_OK 1              /* state computed */
#define VAPCORE_NO_STATE (-1)     /* the engine found no state for the pair */
#define VAPCORE_BAD_PAIR (-2)     /* unknown property, the same twice, or EN with WB */
#define VAPCORE_BAD_VALUE (-3)    /* a given value is NaN or infinite, or no place for the state */
#define VAPCORE_BAD_PRESSURE (-4) /* pressure outside 300 to 1100 mmHg, or not finite */
#define VAPCORE_OUT_OF_RANGE (-5) /* a given value outside its property's range: RH below 0 or above 100 */

/* Whether `value`, in the unit of `property` (VAPCORE_DB ... VAPCORE_DP), may
 * be given: VAPCORE_OK; VAPCORE_BAD_VALUE when it is NaN or infinite;
 * VAPCORE_OUT_OF_RANGE for a relative humidity below 0 or above 100 %;
 * VAPCORE_BAD_PAIR for an unknown property. Every front end asks here, so
 * the window, the tool and Python refuse the same values. */
VAPCORE_C_API int vapcore_check_value(int property, double value);

/* Whether a total pressure [mmHg] is accepted: VAPCORE_OK from 300 to
 * 1100 mmHg (both included), else VAPCORE_BAD_PRESSURE (NaN included). */
VAPCORE_C_API int vapcore_check_pressure(double pressureMmHg);

/* The values vapcore_check_value accepts for `property`, in its unit:
 * finite values from *lowest to *highest, both included (-infinity and
 * +infinity where any finite value is accepted). Returns VAPCORE_OK, or
 * VAPCORE_BAD_PAIR, writing nothing, for an unknown property; a null
 * pointer is not written. */
VAPCORE_C_API int vapcore_value_range(int property, double* lowest, double* highest);

/* The total pressures vapcore_check_pressure accepts, in mmHg: from
 * *lowestMmHg to *highestMmHg, both included. A null pointer is not
 * written. */
VAPCORE_C_API void vapcore_pressure_range(double* lowestMmHg, double* highestMmHg);

/* The complete state of moist air from two given properties.
 *   given1, given2  property codes (VAPCORE_DB ... VAPCORE_DP), in either
 *                   order; AH and DP both give the humidity, so they do not
 *                   go together
 *   value1, value2  the given values, each in the unit of its property
 *   units           VAPCORE_SI (enthalpy in kJ/kg) or VAPCORE_MKS (kcal/kg)
 *   pressureMmHg    total pressure of the air, mmHg, 300 to 1100
 *                   (VAPCORE_STANDARD_PRESSURE_MMHG for standard air)
 *   state           receives the state on success, and all seven members
 *                   NaN on any failure
 * Returns VAPCORE_OK or one of the failure codes above; the pair is checked
 * first, then the pressure, then the values (as vapcore_check_value does). A null state gives
 * VAPCORE_BAD_VALUE.
 * Limits a successful state may hold: DP 99.99999 and WB exactly 100 for AH
 * above 10000; DP -273.149993896484375 for AH at or below the saturation
 * humidity at -200 degC (every AH <= 0). AH derived from a given WB or SV
 * (pairs DB-WB, DB-SV, EN-SV, WB-SV) lies on the grid -0.0000025 + k * 0.00001,
 * so those states reproduce AH only to about 0.00001 kg/kg'. */
VAPCORE_C_API int vapcore_state(int given1, double value1, int given2, double value2, int units,
                                double pressureMmHg, VapcoreState* state);

/* Many states of one kind of pair: state i from values1[i] and values2[i],
 * exactly as vapcore_state would give it. count is the length of the four
 * arrays; results[i] receives the code of state i, and states[i] holds the
 * state on success and is all NaN otherwise (never a half-filled state);
 * a bad pair or pressure gives every state its code. Large counts are shared between the processor's cores. Returns how many
 * states succeeded; 0, writing nothing, when count is not positive or an
 * array is null. */
VAPCORE_C_API long vapcore_states(int given1, const double* values1, int given2, const double* values2,
                                  long count, int units, double pressureMmHg, VapcoreState* states,
                                  int* results);

/* A pressure in kPa as mmHg; 101.325 kPa gives exactly 760 mmHg. */
VAPCORE_C_API double vapcore_mmhg_from_kpa(double kPa);

/* ------------------------------------------------------------------------
 * Many states, each at its own total pressure, and only the members asked.
 * ---------------------------------------------------------------------- */

/* A set of state members for vapcore_states_at: the bit 1 << VAPCORE_DB of
 * the dry bulb ... 1 << VAPCORE_DP of the dew point, or all seven. */
#define VAPCORE_PROPERTY_BIT(property) (1 << (property))
#define VAPCORE_ALL_PROPERTIES 0x7F

/* Many states of one kind of pair, state i from values1[i] and values2[i]
 * at its own total pressure pressuresMmHg[i] [mmHg]; the values in the
 * units of their properties, enthalpy as `units` says. count is the length
 * of the five arrays. results[i] receives the code of state i and states[i]
 * the state, all NaN on failure, exactly as vapcore_state gives it at that
 * pressure: a pressure outside 300 to 1100 mmHg refuses its own state only
 * (VAPCORE_BAD_PRESSURE); a bad pair, or a `properties` set that is empty or
 * has a bit beyond the seven (VAPCORE_BAD_VALUE), gives every state its code.
 * Large counts are shared between the processor's cores.
 *   properties  the members asked for (VAPCORE_ALL_PROPERTIES, or bits
 *               VAPCORE_PROPERTY_BIT(VAPCORE_WB) | ...); a member not asked
 *               for is NaN in a successful state. For a dry bulb given with
 *               a relative humidity, an absolute humidity or a dew point,
 *               the wet-bulb and dew-point searches not asked for are not
 *               made (the other members are closed forms and always
 *               computed): such a state then also succeeds where the
 *               complete state fails in a skipped search alone (a dew point
 *               of AH 1.4015716 to 10000). Every member it gives has the
 *               bits of the complete state wherever that succeeds.
 * Returns how many states succeeded; 0, writing nothing, when count is not
 * positive or an array is null. */
VAPCORE_C_API long vapcore_states_at(int given1, const double* values1, int given2, const double* values2,
                                     const double* pressuresMmHg, long count, int units, int properties,
                                     VapcoreState* states, int* results);

/* count pressures kPa[i] [kPa] as mmHg[i] [mmHg], each as
 * vapcore_mmhg_from_kpa gives it; mmHg may be kPa itself. Nothing is
 * written when count is not positive or an array is null. */
VAPCORE_C_API void vapcore_mmhg_from_kpa_array(const double* kPa, long count, double* mmHg);

/* An enthalpy given in kJ/kg as the engine's kcal/kg (times 1/4.1868 in
 * extended precision, then held as a double), and one in kcal/kg as shown
 * in kJ/kg (times 4.1868 held in single precision): the two conversions
 * vapcore_state makes in SI units, for callers that show or read figures
 * the same way. */
VAPCORE_C_API double vapcore_kcal_from_kj(double kJ);
VAPCORE_C_API double vapcore_kj_from_kcal(double kcal);

#ifdef __cplusplus
}
#endif

#endif /* VAPCORE_H */
