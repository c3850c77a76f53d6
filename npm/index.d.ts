// Vapcore for JavaScript: the moist-air engine compiled to WebAssembly.

/** The given properties of a state: exactly two of the seven, and the total pressure. */
export interface Given {
  /** dry-bulb temperature, °C */
  db?: number;
  /** relative humidity, %, 0 to 100 */
  rh?: number;
  /** absolute humidity, kg water vapour per kg dry air */
  ah?: number;
  /** dew-point temperature, °C (stands in for the humidity of air saturated at it) */
  dp?: number;
  /** specific enthalpy, kJ per kg dry air */
  en?: number;
  /** wet-bulb temperature, °C */
  wb?: number;
  /** specific volume, m³ per kg dry air */
  sv?: number;
  /** total pressure, kPa (default 101.325; 300 to 1100 mmHg accepted) */
  pressureKPa?: number;
}

/** A complete state of moist air, units as in Given. */
export interface State {
  db: number;
  rh: number;
  ah: number;
  en: number;
  sv: number;
  wb: number;
  dp: number;
}

/** A value or pair the engine refuses. */
export class VapcoreError extends Error {
  /** The C interface's result code: -1 no state, -2 bad pair, -3 bad value, -4 bad pressure, -5 out of range. */
  readonly code: number;
  /** The property or argument at fault, where there is one. */
  readonly property: string | undefined;
  /** The value at fault, where there is one. */
  readonly value: unknown;
}

/**
 * The complete state of moist air from exactly two given properties at the
 * total pressure pressureKPa. Throws a VapcoreError naming the value and the
 * reason where the engine refuses the pair, a value or the pressure, or finds
 * no state.
 */
export function state(given: Given): State;

/** The names of the engine class's relations (F_...) and complete states (C_...). */
export const classMethods: readonly string[];

/**
 * A method of the engine class as a C++ program calls it, on a new engine at
 * 760 mmHg in unit mode `mode` (0: mmHg and kcal/kg; 1: hPa and kJ/kg): the
 * class's result code (1, or -1 where it fails) and its outputs as the method
 * leaves them ([result] for a relation, [DB, RH, AH, EN, SV, WB, DP] for a
 * complete state).
 */
export function classMethod(name: string, mode: number, a: number, b?: number): { code: number; values: number[] };

// The relations of the C interface, in its units: temperatures in °C, RH and
// RV in %, AH in kg/kg', EN in kcal/kg', SV in m³/kg', pressures in mmHg, at
// the standard total pressure of 760 mmHg.
// @RELATIONS@
