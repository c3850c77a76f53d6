// The JavaScript module of the WebAssembly build, as a page or a node program
// loads it: every function of the C header is there, a relation gives its
// value, and the array call (computed on the calling thread here) gives each
// state exactly as the single call does.
//
//   node vapcore_module_test.mjs <vapcore.mjs> <vapcore.h>
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [modulePath, headerPath] = process.argv.slice(2);
// A page needs nothing more than createVapcore(): there the loader fetches
// vapcore.wasm beside the module. Under node, this emscripten's loader uses
// the CommonJS names __dirname and require, which an ES6 module lacks, and
// cannot read the .wasm file by its URL; a node program gives the two names
// as globals and hands over the .wasm file's bytes itself.
globalThis.__dirname = dirname(resolve(modulePath));
globalThis.require = createRequire(import.meta.url);
const { default: createVapcore } = await import(pathToFileURL(modulePath).href);
const vapcore = await createVapcore({ wasmBinary: readFileSync(modulePath.replace(/\.mjs$/, ".wasm")) });

let failures = 0;
function check(condition, what) {
  if (!condition) {
    console.log(`FAILED: ${what}`);
    failures += 1;
  }
}

// Every function the header declares is exported.
const declared = [...readFileSync(headerPath, "utf8").matchAll(/^VAPCORE_C_API .*?([A-Za-z_]\w*)\(/gm)].map((m) => m[1]);
check(declared.length >= 30, `the header declares ${declared.length} functions`);
for (const name of declared)
  check(typeof vapcore[`_${name}`] === "function", `${name} is exported`);

// Saturation pressure over water at 20 degC, about 17.55 mmHg; a relation that
// fails gives exactly 0.
const pws = vapcore.ccall("V_DB2PWS", "number", ["number"], [20]);
check(Math.abs(pws - 17.55) < 0.02, `V_DB2PWS(20) = ${pws}`);
check(vapcore.ccall("V_PW2AH", "number", ["number"], [800]) === 0, "V_PW2AH(800) fails with 0");

// States from DB and RH: one array call against single calls, bit for bit.
const DB = 0, RH = 1, MKS = 0, OK = 1, stateBytes = 7 * 8;
const values1 = [-10, 0, 20, 25.5, 35, 60, 20];
const values2 = [50, 100, 50, 12.25, 90, 5, 150];  // the last is out of range
const count = values1.length;
const in1 = vapcore._malloc(count * 8), in2 = vapcore._malloc(count * 8);
const states = vapcore._malloc(count * stateBytes), results = vapcore._malloc(count * 4);
const single = vapcore._malloc(stateBytes);
values1.forEach((v, i) => vapcore.setValue(in1 + 8 * i, v, "double"));
values2.forEach((v, i) => vapcore.setValue(in2 + 8 * i, v, "double"));
const succeeded = vapcore._vapcore_states(DB, in1, RH, in2, count, MKS, 760, states, results);
check(succeeded === count - 1, `${succeeded} of ${count} states succeeded`);
const bits = (address) => new BigUint64Array(new Float64Array([vapcore.getValue(address, "double")]).buffer)[0];
for (let i = 0; i < count; i++) {
  const code = vapcore._vapcore_state(DB, values1[i], RH, values2[i], MKS, 760, single);
  check(vapcore.getValue(results + 4 * i, "i32") === code, `state ${i}: the same code ${code}`);
  if (code !== OK) continue;
  for (let k = 0; k < 7; k++)
    check(bits(states + i * stateBytes + 8 * k) === bits(single + 8 * k), `state ${i}, value ${k}: the same bits`);
}
check(vapcore.getValue(results + 4 * (count - 1), "i32") !== OK, "RH 150 % is refused");
for (const p of [in1, in2, states, results, single]) vapcore._free(p);

console.log(failures === 0 ? `vapcore.mjs: ${declared.length} functions, all checks passed` : `${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
