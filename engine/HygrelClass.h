// HygrelClass: the psychrometric engine of Vapcore.
//
// One object holds the unit mode and the physical constants of moist air at
// one total pressure (760 mmHg unless the constructor is given another). Every method computes one property
// from one or two others (F_ methods) or the complete state from two given
// properties (C_ methods), takes every number as a reference to a double and
// returns 1 on success or -1 on failure. No method throws.
//
// Names carry the data flow: the abbreviations before the 2 are the inputs in
// argument order, the one after it the output (F_DBRH2AH takes DB and RH and
// writes AH); a C_ method names its two given properties. The abbreviations
// and their units (kg' is a kg of dry air):
//   DB   dry-bulb temperature                 degC
//   WB   wet-bulb temperature                 degC; the thermodynamic wet bulb
//        (adiabatic saturation), water on the bulb from 0 degC, ice below
//   DP   dew-point temperature                degC; the frost point below 0 degC
//   RH   relative humidity                    %, not limited to 0..100
//   RV   degree of saturation                 %, AH as a share of the
//                                             saturation humidity at DB
//   AH   absolute humidity                    kg water vapour per kg'
//   EN   specific enthalpy                    kcal/kg' (Mode 1: kJ/kg'); dry air
//                                             and liquid water at 0 degC are 0
//   SV   specific volume                      m3/kg'
//   PWS  saturation vapour pressure           mmHg (Mode 1: hPa)
//   PW   partial pressure of water vapour     mmHg (Mode 1: hPa)
//   PA   total pressure                       mmHg (Mode 1: hPa)
//
// Mode changes nothing but the pressure and enthalpy units at the interface:
// PWS, PW and PA, and EN wherever it is an input or output (F_ENDB2AH,
// F_DBAH2EN, F_ENAH2DB, F_RHEN2DB, F_SVEN2DB and every C_ method). Temperatures,
// humidities, volumes and percentages are the same in both modes, and so is
// the total pressure PTotal, always in mmHg. The relations without PA work at
// PTotal.
//
// Outputs on failure: an F_ method sets its output to 0 before anything else
// (F_PAAH2PW and F_DBWB2RH leave it untouched) and leaves 0 on failure; after
// a floating-point fault the humidity searches F_DBWB2AH, F_DBSV2AH and
// F_SVWB2AH leave the trial value they had reached. A C_ method writes no
// output at entry; on failure the outputs of its completed steps keep their
// new values and the later ones keep the caller's. Use no output after -1.
//
// Results that are limits rather than solutions:
//   F_AH2DP    99.99999 for AH above 10000; -T0 (-273.149993896484375) for
//              AH at or below the saturation humidity at -200 degC, which
//              includes every AH <= 0
//   F_DBAH2WB  exactly 100 for AH above 10000; -270 when every trial
//              overshoots
//   F_DBWB2AH, F_DBSV2AH, F_SVWB2AH  -TolCoarse (-0.0000025) when even dry
//              air overshoots; otherwise a point of the grid
//              -0.0000025 + k * 0.00001, truncated, not rounded
//   the dry-bulb solvers  -270 when every trial overshoots; otherwise within
//              1e-8 K below the crossing
#pragma once

#include <cstdint>

// On Windows, Vapcore.def (written from the library's method table) lists
// what Vapcore.dll exports (the class after the flat functions), and callers
// reach the methods through the import library's entry points. The class
// has no exported data, so it is not marked dllimport: that would give a
// method two addresses in a caller (the entry point and the imported
// pointer), and pointers to the same method would compare unequal.
#if defined(_WIN32)
#define VAPCORE_API
#elif defined(VAPCORE_BUILDING_LIBRARY) || defined(VAPCORE_STATIC)
#define VAPCORE_API __attribute__((visibility("default")))
#else
#define VAPCORE_API
#endif

// The methods are declared here written out, with their units; the
// library's build checks each against its method table.
class VAPCORE_API HygrelClass {
public:
    // Data members, in this order; the constructor sets them and nothing
    // changes them afterwards except Mode for the length of one call.
    std::int32_t Mode;      // 1: hPa and kJ/kg at the interface; else mmHg and kcal/kg
    double MmHgPerAt;       // mmHg per technical atmosphere
    double T0;              // 0 degC in kelvin (single-precision value)
    double MolarMassAir;    // g/mol
    double MolarMassWater;  // g/mol
    double GasConstAir;     // kgf m/(kg K)
    double GasConstVapour;  // kgf m/(kg K)
    double CpAir;           // kcal/(kg K)
    double CpVapour;        // kcal/(kg K)
    double CWater;          // kcal/(kg K)
    double CIce;            // kcal/(kg K)
    double LatentVap0;      // kcal/kg
    double LatentFusion;    // kcal/kg
    double PStandard;       // mmHg
    double PTotal;          // mmHg, total pressure of every relation
    double KJPerKcal;       // kJ per kcal
    double MmHgPerHPa;      // mmHg per hPa
    double TolFine;         // end threshold of the temperature searches
    double TolCoarse;       // end threshold of the humidity searches

    // Standard pressure: PTotal is 760 mmHg.
    HygrelClass();
    // Air at another total pressure, in mmHg; every other member as above.
    explicit HygrelClass(double totalPressureMmHg);

    // Saturation, humidity and dew point.
    // DB [degC] -> PWS [mmHg; Mode 1 hPa]: over ice below 0 degC, over water
    // up to the critical point. Fails for DB + 273.15 <= 0 and DB >= 373.946;
    // gives 0 (success) where the pressure underflows, below about -265 degC.
    int F_DB2PWS(double& DB, double& PWS);
    // PA, PW [mmHg; Mode 1 hPa] -> AH [kg/kg']. Fails unless PA > PW.
    int F_PAPW2AH(double& PA, double& PW, double& AH);
    // PW [mmHg; Mode 1 hPa] -> AH [kg/kg'] at PTotal. Fails for PW >= PTotal.
    int F_PW2AH(double& PW, double& AH);
    // PA [mmHg; Mode 1 hPa], AH [kg/kg'] -> PW [mmHg; Mode 1 hPa].
    int F_PAAH2PW(double& PA, double& AH, double& PW);
    // Enthalpy, volume and the humidity inversions.
    // EN [kcal/kg'; Mode 1 kJ/kg'], DB [degC] -> AH [kg/kg'].
    int F_ENDB2AH(double& EN, double& DB, double& AH);
    // DB, WB [degC] -> AH [kg/kg'] on the 0.00001 grid (see above).
    int F_DBWB2AH(double& DB, double& WB, double& AH);
    // DB [degC], SV [m3/kg'] -> AH [kg/kg'] on the 0.00001 grid.
    int F_DBSV2AH(double& DB, double& SV, double& AH);
    // SV [m3/kg'], WB [degC] -> AH [kg/kg'] on the 0.00001 grid.
    int F_SVWB2AH(double& SV, double& WB, double& AH);
    // DB [degC], RH [%] -> AH [kg/kg']. Fails where the vapour pressure
    // reaches PTotal (RH 100 above about 99.97 degC) or DB is out of range.
    int F_DBRH2AH(double& DB, double& RH, double& AH);
    // DB [degC], AH [kg/kg'] -> EN [kcal/kg'; Mode 1 kJ/kg'].
    int F_DBAH2EN(double& DB, double& AH, double& EN);
    // DB [degC], AH [kg/kg'] -> WB [degC], to 1e-8 K; 100 for AH > 10000.
    int F_DBAH2WB(double& DB, double& AH, double& WB);
    // DB [degC], AH [kg/kg'] -> SV [m3/kg'].
    int F_DBAH2SV(double& DB, double& AH, double& SV);
    // WB [degC], AH [kg/kg'] -> DB [degC]. Fails for WB >= 99.974 degC.
    int F_WBAH2DB(double& WB, double& AH, double& DB);
    // SV [m3/kg'], AH [kg/kg'] -> DB [degC].
    int F_SVAH2DB(double& SV, double& AH, double& DB);
    // EN [kcal/kg'; Mode 1 kJ/kg'], AH [kg/kg'] -> DB [degC].
    int F_ENAH2DB(double& EN, double& AH, double& DB);
    // Dry-bulb solvers: each gives DB [degC] to 1e-8 K.
    // RH [%], AH [kg/kg'] -> DB; with RH 100 this is the dew point.
    int F_RHAH2DB(double& RH, double& AH, double& DB);
    // RH [%], EN [kcal/kg'; Mode 1 kJ/kg'] -> DB.
    int F_RHEN2DB(double& RH, double& EN, double& DB);
    // RH [%], WB [degC] -> DB.
    int F_RHWB2DB(double& RH, double& WB, double& DB);
    // RH [%], SV [m3/kg'] -> DB.
    int F_RHSV2DB(double& RH, double& SV, double& DB);
    // SV [m3/kg'], EN [kcal/kg'; Mode 1 kJ/kg'] -> DB.
    int F_SVEN2DB(double& SV, double& EN, double& DB);
    // Relative humidity, degree of saturation, dew point.
    // DB [degC], AH [kg/kg'] -> RH [%]; above 100 for supersaturated air.
    int F_DBAH2RH(double& DB, double& AH, double& RH);
    // DB, WB [degC] -> RH [%] by the psychrometer formula at 1013.25 hPa, not
    // the thermodynamic wet bulb of the other methods; RH may fall below 0.
    int F_DBWB2RH(double& DB, double& WB, double& RH);
    // DB [degC], AH [kg/kg'] -> RV [%].
    int F_DBAH2RV(double& DB, double& AH, double& RV);
    // AH [kg/kg'] -> DP [degC], to 1e-8 K; 99.99999 and -T0 as above. Fails
    // for AH from the saturation humidity at 90 degC (1.4015716) to 10000.
    int F_AH2DP(double& AH, double& DP);

    // Complete state from two properties. The seven references are always
    // the state vector DB [degC], RH [%], AH [kg/kg'], EN [kcal/kg'; Mode 1
    // kJ/kg'], SV [m3/kg'], WB [degC], DP [degC] in this order (SV before WB).
    // The two named properties are read; the other five, DP always among
    // them, are written. C_ENWB always fails and writes nothing; C_DBEN
    // refuses, writing nothing, a pair whose AH would fall below -TolCoarse.
    // C_DBWB, C_DBSV, C_ENSV and C_WBSV carry AH on the 0.00001 grid.
    int C_DBRH(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_DBAH(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_DBEN(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_DBWB(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_DBSV(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_RHAH(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_RHEN(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_RHWB(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_RHSV(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_AHEN(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_AHWB(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_AHSV(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_ENWB(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_ENSV(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);
    int C_WBSV(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP);

    // The engine library's file version ("1.5.0.19"), or null when the
    // library's file or its version resource cannot be read.
    const char* Verinfo();
};
