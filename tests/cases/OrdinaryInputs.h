// Ordinary inputs of every relation of the engine, what each relation leaves
// in its output when it fails, and an ordinary state: the partners of the
// hostile values, the calls a test expects to succeed, and the fuzz seeds.
// Plain data, no engine: the differential harness reads it too.
#pragma once

#include <string_view>

namespace ordinary {

// What a failing relation leaves in its output.
enum class OnFailure {
    Zero,      // set to 0 at entry, before any check
    Untouched, // written only on success
    Guarded,   // untouched on a zero divisor, 0 after a fault
    Trial,     // 0, or the trial humidity a fault interrupted
};

// One relation at ordinary inputs, which it answers with 1. The two inputs
// differ, so that swapped arguments show. `keepsCallersFlags` is false for
// the one relation without a fault guard, which may raise flags of its own.
struct Relation {
    std::string_view name;
    int inputs;
    double a; // temperatures in degC, humidities in kg/kg', pressures in mmHg,
    double b; // enthalpies in kcal/kg, volumes in m3/kg, RH in %
    OnFailure onFailure;
    bool keepsCallersFlags = true;
};

// The 24 relations in export order.
inline constexpr Relation kRelations[] = {
    {"F_DB2PWS", 1, 20.0, 0.0, OnFailure::Zero},
    {"F_PAPW2AH", 2, 760.0, 10.0, OnFailure::Zero},
    {"F_PW2AH", 1, 10.0, 0.0, OnFailure::Zero},
    {"F_PAAH2PW", 2, 760.0, 0.01, OnFailure::Guarded},
    {"F_ENDB2AH", 2, 10.0, 20.0, OnFailure::Zero},
    {"F_DBWB2AH", 2, 20.0, 15.0, OnFailure::Trial},
    {"F_DBSV2AH", 2, 20.0, 0.85, OnFailure::Trial},
    {"F_SVWB2AH", 2, 0.85, 15.0, OnFailure::Trial},
    {"F_DBRH2AH", 2, 20.0, 50.0, OnFailure::Zero},
    {"F_DBAH2EN", 2, 20.0, 0.0073, OnFailure::Zero},
    {"F_DBAH2WB", 2, 20.0, 0.0073, OnFailure::Zero},
    {"F_DBAH2SV", 2, 20.0, 0.0073, OnFailure::Zero},
    {"F_WBAH2DB", 2, 15.0, 0.008, OnFailure::Zero},
    {"F_SVAH2DB", 2, 0.85, 0.0073, OnFailure::Zero},
    {"F_ENAH2DB", 2, 10.0, 0.0073, OnFailure::Zero},
    {"F_RHAH2DB", 2, 50.0, 0.0073, OnFailure::Zero},
    {"F_RHEN2DB", 2, 50.0, 10.0, OnFailure::Zero},
    {"F_RHWB2DB", 2, 50.0, 15.0, OnFailure::Zero},
    {"F_RHSV2DB", 2, 50.0, 0.85, OnFailure::Zero},
    {"F_SVEN2DB", 2, 0.85, 10.0, OnFailure::Zero},
    {"F_DBAH2RH", 2, 20.0, 0.0073, OnFailure::Zero},
    {"F_DBWB2RH", 2, 20.0, 15.0, OnFailure::Untouched, false},
    {"F_DBAH2RV", 2, 20.0, 0.0073, OnFailure::Zero},
    {"F_AH2DP", 1, 0.0073, 0.0, OnFailure::Zero},
};

// The relation of that name; a flat function's name (V_...) gives the
// relation it stands for. Null for any other name.
constexpr const Relation* find(std::string_view name)
{
    if (name.size() < 2 || (name[0] != 'F' && name[0] != 'V') || name[1] != '_')
        return nullptr;
    name.remove_prefix(2);
    for (const Relation& r : kRelations) {
        if (r.name.substr(2) == name)
            return &r;
    }
    return nullptr;
}

// A state near 20 degC and 50 % in the state vector's order DB [degC],
// RH [%], AH [kg/kg'], EN [kcal/kg], SV [m3/kg], WB [degC], DP [degC]: the
// given values of a complete-state method, which it answers with 1 (all but
// the pair EN and WB, which has no method of its own).
inline constexpr double kState[7] = {20.0, 50.0, 0.0073, 9.2, 0.84, 13.8, 9.3};

} // namespace ordinary
