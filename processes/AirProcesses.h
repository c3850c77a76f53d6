// The air processes inside the library: each a small function with its
// formula, on complete states of the exact engine at one total pressure.
// SI units throughout: degC, kg/kg', kJ/kg', m3/kg', kg/h, kW. The library's
// C functions (vapcore_processes.h) check their arguments' pointers and
// hand over to these.
#pragma once

#include "HygrelClass.h"
#include "vapcore_processes.h"

namespace vapcore::processes {

// VAPCORE_OK with VAPCORE_REASON_NONE, or a failure code and its reason.
struct Outcome {
    int code = VAPCORE_OK;
    int reason = VAPCORE_REASON_NONE;
    bool ok() const { return code == VAPCORE_OK; }
};

// The air of one total pressure [mmHg], already checked.
class Air {
public:
    explicit Air(double pressureMmHg) : pressureMmHg_(pressureMmHg), engine_(pressureMmHg) {}
    double pressureMmHg() const { return pressureMmHg_; }

    // The complete SI state of dry bulb [degC] and humidity [kg/kg'].
    int fromDryBulbHumidity(double db, double ah, VapcoreState& state) const;
    // The complete SI state of humidity [kg/kg'] and enthalpy [kJ/kg'].
    int fromHumidityEnthalpy(double ah, double en, VapcoreState& state) const;
    // The complete SI state of any pair of vapcore.h's properties.
    int fromPair(int given1, double value1, int given2, double value2, VapcoreState& state) const;
    // The relative humidity [%] of humidity [kg/kg'] and enthalpy [kJ/kg']
    // from the engine's relations alone, so that it is there beyond
    // saturation too, where the complete state is not.
    int relativeHumidity(double ah, double en, double& rh) const;
    // The dry bulb [degC] of humidity [kg/kg'] and enthalpy [kJ/kg'], the
    // same way.
    int dryBulb(double ah, double en, double& db) const;

private:
    double pressureMmHg_;
    mutable HygrelClass engine_;
};

// Whether a state holds more water than saturated air at its dry bulb
// (with a slack of 1e-9 of the relative humidity, for a state computed at
// saturation).
bool beyondSaturation(const VapcoreState& state);

// A given state (only its DB and AH are read) as a complete state; refused
// with `notAState` when it is no state, `fog` when beyond saturation.
Outcome completeState(const Air& air, const VapcoreState& given, int notAState, int fog, VapcoreState& state);

Outcome process(const Air& air, const VapcoreState& inlet, const VapcoreState& outlet, double flow, int flowUnit,
                VapcoreProcessFigures& figures);
Outcome mix(const Air& air, const VapcoreState& first, double firstFlowM3h, const VapcoreState& second,
            double secondFlowM3h, VapcoreState& mixed, double& dryAirKgh);
Outcome heat(const Air& air, const VapcoreState& inlet, double dryBulb, VapcoreState& outlet);
Outcome coil(const Air& air, const VapcoreState& inlet, double adpDryBulb, double bypassFactor,
             VapcoreState& outlet, VapcoreState& adp);
Outcome coilAdp(const Air& air, const VapcoreState& inlet, const VapcoreState& outlet, VapcoreState& adp,
                double& bypassFactor);
Outcome humidify(const Air& air, const VapcoreState& inlet, int humidifier, int target, double value,
                 VapcoreState& outlet);

} // namespace vapcore::processes
