/* Vapcore air processes: what happens to moist air between two states, with
 * its heats and water, computed on the exact engine at any total pressure.
 *
 *   vapcore_process   the figures of a process from an inlet to an outlet
 *   vapcore_mix       two streams mixed
 *   vapcore_heat      sensible heating or cooling at constant humidity
 *   vapcore_coil      a coil of apparatus dew point and bypass factor
 *   vapcore_coil_adp  the apparatus dew point and bypass factor of a coil
 *   vapcore_humidify  an adiabatic (spray) or steam humidifier
 *
 * Units, the same in every call (SI): temperatures degC, absolute humidity X
 * in kg water per kg dry air (kg/kg'), enthalpy h in kJ/kg', specific volume
 * in m3/kg', volume flows in m3/h at the state they are given with, dry-air
 * mass flows in kg/h, heats in kW, water in kg/h.
 *
 * A state given to a call is fixed by its dry bulb DB and absolute humidity
 * AH; its other members are not read. Every state a call writes is complete
 * and in SI units, exactly as vapcore_state(VAPCORE_DB, DB, VAPCORE_AH, AH,
 * VAPCORE_SI, pressure) or (VAPCORE_AH, VAPCORE_EN) gives it; its enthalpy
 * is the figure every sum here uses.
 *
 * Each call returns VAPCORE_OK or a result code of vapcore.h
 * (VAPCORE_BAD_VALUE: a value that cannot be used, such as a flow that is
 * not above 0; VAPCORE_NO_STATE: the engine has no state for a value;
 * VAPCORE_BAD_PRESSURE) or VAPCORE_REFUSED, where the process itself cannot
 * happen (cooling below the dew point, beyond saturation, no apparatus dew
 * point). With every code but VAPCORE_OK, *reason (when reason is not null)
 * names the value and the reason, as a VAPCORE_REASON_ code whose words
 * vapcore_process_reason gives, and the results are all NaN: never a
 * half-written answer.
 *
 * Each call builds its own engine objects, so any number of threads may
 * call at once.
 */
#ifndef VAPCORE_PROCESSES_H
#define VAPCORE_PROCESSES_H

#include "vapcore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The process itself cannot happen; *reason says why. */
#define VAPCORE_REFUSED (-10)

/* The enthalpy of the steam a steam humidifier adds: saturated steam at
 * 100 degC, 2676 kJ/kg (from liquid water at 0 degC, the engine's zero). */
#define VAPCORE_STEAM_ENTHALPY_KJ_PER_KG 2676.0

/* How a flow is given: as a volume at its state or as a dry-air mass. */
enum { VAPCORE_FLOW_M3H = 0, VAPCORE_FLOW_KGH = 1 };

/* Humidifiers. */
enum { VAPCORE_ADIABATIC = 0, VAPCORE_STEAM = 1 };

/* Reasons, each naming the value it is about. */
enum {
    VAPCORE_REASON_NONE = 0,
    VAPCORE_REASON_NULL_POINTER,          /* state or result: a null pointer */
    VAPCORE_REASON_PRESSURE,              /* total pressure outside 300 to 1100 mmHg */
    VAPCORE_REASON_INLET,                 /* inlet: no such state */
    VAPCORE_REASON_OUTLET,                /* outlet: no such state */
    VAPCORE_REASON_SECOND_STREAM,         /* second stream: no such state */
    VAPCORE_REASON_INLET_FOG,             /* inlet: beyond saturation */
    VAPCORE_REASON_OUTLET_FOG,            /* outlet: beyond saturation */
    VAPCORE_REASON_SECOND_STREAM_FOG,     /* second stream: beyond saturation */
    VAPCORE_REASON_FLOW,                  /* flow: not a number above 0 */
    VAPCORE_REASON_SECOND_FLOW,           /* second flow: not a number above 0 */
    VAPCORE_REASON_FLOW_UNIT,             /* flow unit: neither m3/h nor kg/h */
    VAPCORE_REASON_NO_TOTAL_HEAT,         /* sensible heat ratio: none, total heat 0 */
    VAPCORE_REASON_DRY_BULB,              /* dry bulb: not a number, or no state */
    VAPCORE_REASON_BELOW_DEW_POINT,       /* dry bulb: below the inlet's dew point */
    VAPCORE_REASON_MIXED_FOG,             /* mixed air: beyond saturation */
    VAPCORE_REASON_ADP,                   /* ADP: no saturated state at that dry bulb */
    VAPCORE_REASON_BYPASS_FACTOR,         /* bypass factor: outside 0 to 1 */
    VAPCORE_REASON_COIL_OUTLET_FOG,       /* coil outlet: beyond saturation */
    VAPCORE_REASON_SAME_STATES,           /* outlet: the same as the inlet, no line */
    VAPCORE_REASON_INLET_SATURATED,       /* inlet: saturated, no coil line */
    VAPCORE_REASON_NO_ADP,                /* coil line: never meets saturation */
    VAPCORE_REASON_HUMIDIFIER,            /* humidifier: neither adiabatic nor steam */
    VAPCORE_REASON_TARGET_KIND,           /* target: neither RH nor AH */
    VAPCORE_REASON_TARGET,                /* target: not a number, or no state */
    VAPCORE_REASON_TARGET_BELOW_INLET,    /* target: below the inlet's humidity */
    VAPCORE_REASON_TARGET_BEYOND_SATURATION, /* target: beyond saturation */
    VAPCORE_REASON_COUNT
};

/* The figures of a process. */
typedef struct VapcoreProcessFigures {
    double dryAirKgh;  /* dry-air mass flow m, kg/h */
    double totalKW;    /* Q = m (h2 - h1) / 3600 */
    double sensibleKW; /* Qs = m (h(DB2, X1) - h1) / 3600 */
    double latentKW;   /* Ql = Q - Qs */
    double shr;        /* Qs / Q; NaN where Q is 0 (shrReason says so) */
    double waterKgh;   /* m (X2 - X1); negative: water removed */
    int shrReason;     /* VAPCORE_REASON_NONE, or VAPCORE_REASON_NO_TOTAL_HEAT */
} VapcoreProcessFigures;

/* The words of a reason ("flow: not a number above 0"); "" for
 * VAPCORE_REASON_NONE and "unknown reason" for a code that names none.
 * Static text of the library. */
VAPCORE_C_API const char* vapcore_process_reason(int reason);

/* A heat in kW as kcal/h, the unit MKS figures show heats in:
 * kW x 3600 / 4.1868; and a heat in kcal/h as kW. */
VAPCORE_C_API double vapcore_kcalh_from_kw(double kW);
VAPCORE_C_API double vapcore_kw_from_kcalh(double kcalh);

/* The figures of the process from inlet to outlet.
 *   flow, flowUnit  the flow: a volume at the inlet [m3/h] with
 *                   VAPCORE_FLOW_M3H (m = flow / v1) or a dry-air mass
 *                   [kg/h] with VAPCORE_FLOW_KGH
 *   pressureMmHg    total pressure [mmHg], 300 to 1100
 *   figures         receives the figures */
VAPCORE_C_API int vapcore_process(const VapcoreState* inlet, const VapcoreState* outlet, double flow,
                                  int flowUnit, double pressureMmHg, VapcoreProcessFigures* figures,
                                  int* reason);

/* Many processes of one flow unit: process i from inlets[i] to outlets[i]
 * with flows[i], exactly as vapcore_process would give it. results[i]
 * receives its code, reasons[i] (when reasons is not null) its reason, and
 * figures[i] the figures or all NaN. Returns how many succeeded; 0, writing
 * nothing, when count is not positive or an array is null. */
VAPCORE_C_API long vapcore_processes(const VapcoreState* inlets, const VapcoreState* outlets, const double* flows,
                                     long count, int flowUnit, double pressureMmHg,
                                     VapcoreProcessFigures* figures, int* results, int* reasons);

/* Two streams mixed, each with its volume flow [m3/h] at its own state:
 * mi = flowi / vi, X = sum(mi Xi) / sum(mi), h = sum(mi hi) / sum(mi).
 * *mixed receives the mixed state, *dryAirKgh (when not null) the sum of the
 * dry-air flows [kg/h]. Refused when the mixed air is beyond saturation. */
VAPCORE_C_API int vapcore_mix(const VapcoreState* first, double firstFlowM3h, const VapcoreState* second,
                              double secondFlowM3h, double pressureMmHg, VapcoreState* mixed,
                              double* dryAirKgh, int* reason);

/* The inlet heated or cooled to dryBulb [degC] at its own humidity; refused
 * below the inlet's dew point (that is a coil). */
VAPCORE_C_API int vapcore_heat(const VapcoreState* inlet, double dryBulb, double pressureMmHg,
                               VapcoreState* outlet, int* reason);

/* The outlet of a coil of apparatus dew point adpDryBulb [degC] (the
 * saturated state at that dry bulb) and bypass factor [0 to 1]:
 * X = X_ADP + BF (X1 - X_ADP), h = h_ADP + BF (h1 - h_ADP). *adp (when not
 * null) receives the saturated state. */
VAPCORE_C_API int vapcore_coil(const VapcoreState* inlet, double adpDryBulb, double bypassFactor,
                               double pressureMmHg, VapcoreState* outlet, VapcoreState* adp, int* reason);

/* The coil of a process: the apparatus dew point where the straight line
 * from the inlet through the outlet (in X and h) meets saturation beyond the
 * outlet, and the bypass factor that puts the outlet on it. */
VAPCORE_C_API int vapcore_coil_adp(const VapcoreState* inlet, const VapcoreState* outlet, double pressureMmHg,
                                   VapcoreState* adp, double* bypassFactor, int* reason);

/* The inlet humidified to a relative humidity [%] (target VAPCORE_RH) or an
 * absolute humidity [kg/kg'] (VAPCORE_AH): VAPCORE_ADIABATIC along the
 * inlet's wet bulb, VAPCORE_STEAM with h2 = h1 + (X2 - X1) 2676 kJ/kg (the
 * dry bulb rises a little above the inlet's). Refused below the inlet's
 * humidity and beyond saturation. */
VAPCORE_C_API int vapcore_humidify(const VapcoreState* inlet, int humidifier, int target, double value,
                                   double pressureMmHg, VapcoreState* outlet, int* reason);

/* The comfort zone the chart shades: dry bulb 20 to 26 degC, relative
 * humidity 30 to 60 %. A null pointer is not written. */
VAPCORE_C_API void vapcore_comfort_zone(double* lowestDryBulb, double* highestDryBulb, double* lowestRH,
                                        double* highestRH);

/* Whether a state (its DB and RH) lies in the comfort zone, edges included:
 * 1 or 0 (0 for a null state or NaN). */
VAPCORE_C_API int vapcore_in_comfort_zone(const VapcoreState* state);

#ifdef __cplusplus
}
#endif

#endif /* VAPCORE_PROCESSES_H */
