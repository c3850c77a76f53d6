/* Vapcore flat interface: the engine's relations on plain doubles, and the
 * complete state of moist air from any two properties.
 *
 * Every V_ function evaluates one relation on the library's shared engine
 * object in MKS units (pressures in mmHg, enthalpies in kcal/kg; degC, %,
 * kg/kg' and m3/kg elsewhere) and returns the result, or exactly 0.0 when
 * the relation fails. Usable from C, C++ and foreign-function interfaces.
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

VAPCORE_C_API double VAPCORE_CALL V_DB2PWS(double DB);
VAPCORE_C_API double VAPCORE_CALL V_PW2AH(double PW);
VAPCORE_C_API double VAPCORE_CALL V_ENDB2AH(double EN, double DB);
VAPCORE_C_API double VAPCORE_CALL V_DBWB2AH(double DB, double WB);
VAPCORE_C_API double VAPCORE_CALL V_DBSV2AH(double DB, double SV);
VAPCORE_C_API double VAPCORE_CALL V_SVWB2AH(double SV, double WB);
VAPCORE_C_API double VAPCORE_CALL V_DBRH2AH(double DB, double RH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2EN(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2WB(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2SV(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_WBAH2DB(double WB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_SVAH2DB(double SV, double AH);
VAPCORE_C_API double VAPCORE_CALL V_ENAH2DB(double EN, double AH);
VAPCORE_C_API double VAPCORE_CALL V_RHAH2DB(double RH, double AH);
VAPCORE_C_API double VAPCORE_CALL V_RHEN2DB(double RH, double EN);
VAPCORE_C_API double VAPCORE_CALL V_RHWB2DB(double RH, double WB);
VAPCORE_C_API double VAPCORE_CALL V_RHSV2DB(double RH, double SV);
VAPCORE_C_API double VAPCORE_CALL V_SVEN2DB(double SV, double EN);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2RH(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2RV(double DB, double AH);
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
 * first, then the pressure, then the values. A null state gives
 * VAPCORE_BAD_VALUE. */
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

#ifdef __cplusplus
}
#endif

#endif /* VAPCORE_H */
