// Vapcore for JavaScript: the moist-air engine compiled to WebAssembly.
// Every figure comes from the engine; this file only moves numbers in and
// out of the module and turns its result codes into errors.
//
//   import { state, V_DBRH2AH } from "vapcore";
//   state({ db: 25, rh: 50 })   // { db: 25, rh: 50, ah: 0.00988..., en: 50.3..., ... }
import createVapcore from "./vapcore.mjs";

// The result codes and property codes of the C interface (vapcore.h).
// @CODES@

async function loadEngine() {
  if (typeof process === "object" && typeof process.versions?.node === "string") {
    // Node reads the .wasm beside this file; its fetch would not.
    const { readFile } = await import("node:fs/promises");
    return createVapcore({ wasmBinary: await readFile(new URL("./vapcore.wasm", import.meta.url)) });
  }
  return createVapcore();
}

const engine = await loadEngine();
// One scratch block for every call's outputs: a state (seven doubles) or a
// relation's description (48 bytes on wasm32). Calls run one at a time.
const scratch = engine._malloc(64);

/** A value or pair the engine refuses; `code` is the C interface's result code. */
export class VapcoreError extends Error {
  constructor(message, code, property, value) {
    super(message);
    this.name = "VapcoreError";
    this.code = code;
    this.property = property;
    this.value = value;
  }
}

// ---- Complete states ---------------------------------------------------------

// The state's properties in the order of the C state vector, with the unit
// each has in a state (enthalpy in kJ/kg).
const PROPERTIES = ["db", "rh", "ah", "en", "sv", "wb", "dp"];
const UNITS = { db: "°C", rh: "%", ah: "kg/kg", en: "kJ/kg", sv: "m³/kg", wb: "°C", dp: "°C" };
const CODE_OF = { db: CODES.DB, rh: CODES.RH, ah: CODES.AH, en: CODES.EN, sv: CODES.SV, wb: CODES.WB, dp: CODES.DP };
const STANDARD_PRESSURE_KPA = 101.325;

const shown = (value) => (typeof value === "string" ? JSON.stringify(value) : String(value));
const stated = (property, value) => `${property} = ${shown(value)} ${UNITS[property] ?? ""}`.trimEnd();

function refuse(message, code, property, value) {
  throw new VapcoreError(`vapcore: ${message}`, code, property, value);
}

function requireNumber(property, value, code = CODES.BAD_VALUE) {
  if (typeof value !== "number")
    refuse(`${property} = ${shown(value)} is not a number`, code, property, value);
}

// The two given properties of `given`, in state-vector order.
function givenPair(given) {
  if (given === null || typeof given !== "object")
    refuse("state() takes an object such as { db: 25, rh: 50 }", CODES.BAD_PAIR, undefined, given);
  for (const key of Object.keys(given)) {
    if (!(key in CODE_OF) && key !== "pressureKPa")
      refuse(`${key} is no property; give two of ${PROPERTIES.join(", ")}`, CODES.BAD_PAIR, key, given[key]);
  }
  const pair = PROPERTIES.filter((p) => given[p] !== undefined);
  if (pair.length !== 2) {
    const which = pair.length === 0 ? "none" : pair.join(", ");
    refuse(`give exactly two of ${PROPERTIES.join(", ")}, not ${pair.length} (${which})`, CODES.BAD_PAIR);
  }
  for (const p of pair) requireNumber(p, given[p]);
  return pair;
}

function valueRange(property) {
  engine._vapcore_value_range(CODE_OF[property], scratch, scratch + 8);
  return [engine.getValue(scratch, "double"), engine.getValue(scratch + 8, "double")];
}

function pressureRange() {
  engine._vapcore_pressure_range(scratch, scratch + 8);
  return [engine.getValue(scratch, "double"), engine.getValue(scratch + 8, "double")];
}

// Why vapcore_state gave `code`, as an error naming the value at fault.
function stateRefusal(code, pair, given, pressureKPa, pressureMmHg) {
  const [first, second] = pair;
  if (code === CODES.BAD_PAIR) {
    const reason = pair.includes("ah") && pair.includes("dp") ? "both give the humidity; give one of them with another property"
      : "together fix no state; give another pair";
    refuse(`${first} and ${second} ${reason}`, code, first, given[first]);
  }
  if (code === CODES.BAD_PRESSURE) {
    const [lowest, highest] = pressureRange();
    refuse(`pressureKPa = ${shown(pressureKPa)} (${pressureMmHg} mmHg) is outside the accepted ${lowest} to ${highest} mmHg`,
      code, "pressureKPa", pressureKPa);
  }
  for (const p of pair) {
    const check = engine._vapcore_check_value(CODE_OF[p], given[p]);
    if (check === CODES.BAD_VALUE) refuse(`${stated(p, given[p])} is not a finite number`, check, p, given[p]);
    if (check === CODES.OUT_OF_RANGE) {
      const [lowest, highest] = valueRange(p);
      refuse(`${stated(p, given[p])} is outside its range, ${lowest} to ${highest} ${UNITS[p]}`, check, p, given[p]);
    }
  }
  refuse(`no state of moist air has ${stated(first, given[first])} and ${stated(second, given[second])} ` +
    `at ${pressureKPa} kPa`, code, first, given[first]);
}

/**
 * The complete state of moist air from exactly two of db [°C], rh [%],
 * ah [kg/kg'], dp [°C], en [kJ/kg'], wb [°C], sv [m³/kg'] at pressureKPa
 * (default 101.325 kPa; 300 to 1100 mmHg accepted): an object with all
 * seven, enthalpy in kJ/kg'. Throws a VapcoreError naming the value and the
 * reason where the engine refuses the pair, a value or the pressure, or
 * finds no state.
 */
export function state(given) {
  const pair = givenPair(given);
  const pressureKPa = given.pressureKPa ?? STANDARD_PRESSURE_KPA;
  requireNumber("pressureKPa", pressureKPa, CODES.BAD_PRESSURE);
  const pressureMmHg = engine._vapcore_mmhg_from_kpa(pressureKPa);
  const [first, second] = pair;
  const code = engine._vapcore_state(CODE_OF[first], given[first], CODE_OF[second], given[second], CODES.SI,
    pressureMmHg, scratch);
  if (code !== CODES.OK) stateRefusal(code, pair, given, pressureKPa, pressureMmHg);
  const result = {};
  PROPERTIES.forEach((p, i) => { result[p] = engine.getValue(scratch + 8 * i, "double"); });
  return result;
}

// ---- Relations of the C interface --------------------------------------------

// A relation's description from vapcore_relation_info (the struct's layout
// on wasm32: pointers and ints of 4 bytes).
function relationInfo(ordinal) {
  if (engine._vapcore_relation_info(ordinal, scratch) !== CODES.OK) return null;
  const text = (offset) => engine.UTF8ToString(engine.getValue(scratch + offset, "i32"));
  const quantity = (offset) => ({ symbol: text(offset), unit: text(offset + 8) });
  const inputCount = engine.getValue(scratch + 4, "i32");
  return {
    name: text(0),
    inputs: [quantity(8), quantity(20)].slice(0, inputCount),
    result: quantity(32),
    limits: text(44),
  };
}

// The V_ function at that ordinal as a JavaScript function of its inputs in
// the flat interface's units (mmHg, kcal/kg; degC, %, kg/kg', m3/kg').
function relation(ordinal, name, inputCount) {
  const info = relationInfo(ordinal);
  if (info === null || info.name !== name || info.inputs.length !== inputCount)
    throw new Error(`vapcore: the engine module's relation ${ordinal} is not ${name}; the package is not of one build`);
  const call = (...inputs) => {
    if (inputs.length !== inputCount)
      refuse(`${name} takes ${inputCount} argument(s), not ${inputs.length}`, CODES.BAD_VALUE);
    info.inputs.forEach((q, i) => requireNumber(q.symbol, inputs[i]));
    const code = engine._vapcore_relation(ordinal, inputs[0], inputCount > 1 ? inputs[1] : 0, scratch);
    if (code !== CODES.OK) {
      const given = info.inputs.map((q, i) => `${q.symbol} = ${inputs[i]} ${q.unit}`).join(", ");
      refuse(`${name} has no result for ${given}${info.limits ? ` (${info.limits})` : ""}`, code,
        info.inputs[0].symbol, inputs[0]);
    }
    return engine.getValue(scratch, "double");
  };
  Object.defineProperty(call, "name", { value: name });
  return Object.freeze(call);
}

// @RELATIONS@

// ---- The engine class's own methods ------------------------------------------

const CLASS_METHODS = Array.from({ length: engine._vapcore_js_method_count() },
  (_, i) => engine.UTF8ToString(engine._vapcore_js_method_name(i)));
const CLASS_METHOD_INDEX = new Map(CLASS_METHODS.map((name, i) => [name, i]));

/** The names of the engine class's relations (F_...) and complete states (C_...). */
export const classMethods = Object.freeze(CLASS_METHODS);

/**
 * Calls a method of the engine class as a C++ program does: a relation F_..
 * with its one or two inputs, or a complete state C_.. with its two given
 * values in the order of its name, on a new engine at 760 mmHg in unit mode
 * `mode` (0: mmHg and kcal/kg; 1: hPa and kJ/kg). Gives the class's result
 * code (1, or -1 where it fails; nothing is thrown for it) and its outputs
 * as the method leaves them: [result] for a relation (0 where it fails), the
 * state vector [DB, RH, AH, EN, SV, WB, DP] for a complete state, which
 * starts as 0 but for the two given values.
 */
export function classMethod(name, mode, a, b = 0) {
  const index = CLASS_METHOD_INDEX.get(name);
  if (index === undefined) refuse(`${shown(name)} is no method of the engine class`, CODES.BAD_PAIR, "name", name);
  for (const [argument, value] of [["mode", mode], ["a", a], ["b", b]]) requireNumber(argument, value);
  const code = engine._vapcore_js_method(index, mode, a, b, scratch);
  const values = Array.from({ length: engine._vapcore_js_method_outputs(index) },
    (_, i) => engine.getValue(scratch + 8 * i, "double"));
  return { code, values };
}
