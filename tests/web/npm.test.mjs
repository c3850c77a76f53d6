// The JavaScript package (dist/npm, scripts/build-npm.sh) under node: the
// same bits as the native engine on the differential case set, states in SI
// units that agree with the relations, and every refusal as an error that
// names the value and the reason.
//
//   node --test tests/web/npm.test.mjs
// Environment: VAPCORE_NPM_DIR (default dist/npm), VAPCORE_CASE_RUNNER (the
// native case_runner, default build-compare/bin/case_runner).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import { digestOf, hexText } from "./results.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const packageDir = resolve(process.env.VAPCORE_NPM_DIR ?? join(root, "dist/npm"));
const caseRunner = resolve(process.env.VAPCORE_CASE_RUNNER ?? join(root, "build-compare/bin/case_runner"));
const vapcore = await import(pathToFileURL(join(packageDir, "index.mjs")).href);

const scratch = mkdtempSync(join(tmpdir(), "vapcore-npm-"));
after(() => rmSync(scratch, { recursive: true, force: true }));

const bits = (x) => new BigUint64Array(new Float64Array([x]).buffer)[0];

describe("the differential case set", () => {
  test("the package gives the native engine's bits on every case, and its digest", (t) => {
    const cases = join(scratch, "cases.txt");
    const nativeResults = join(scratch, "native.txt");
    execFileSync("python3", [join(root, "tests/windows/compare/make_cases.py"), cases, "50000"]);
    const nativeReport = execFileSync(caseRunner, [cases, nativeResults], { encoding: "utf8" });
    const nativeDigest = /digest ([0-9a-f]{16})/.exec(nativeReport)[1];
    const native = readFileSync(nativeResults, "utf8").split("\n");

    const results = [];
    const lines = readFileSync(cases, "utf8").split("\n").filter((l) => l && !l.startsWith("#"));
    lines.forEach((line, i) => {
      const [method, mode, a, b] = line.split(" ");
      const { code, values } = vapcore.classMethod(method, Number(mode), Number(a), b === undefined ? 0 : Number(b));
      results.push({ code, values });
      const text = [code, ...values.map(hexText)].join(" ");
      if (text !== native[i]) assert.fail(`case ${i + 1} "${line}": the package gives ${text}, native ${native[i]}`);
    });
    assert.equal(results.length, 50050);
    const digest = digestOf(results);
    t.diagnostic(`${results.length} cases, digest ${digest} (native ${nativeDigest})`);
    assert.equal(digest, nativeDigest);
  });
});

describe("states in SI units", () => {
  test("25 degC and 50 % give the window's figures, each member from its relation", () => {
    const s = vapcore.state({ db: 25, rh: 50, pressureKPa: 101.325 });
    assert.deepEqual(Object.keys(s), ["db", "rh", "ah", "en", "sv", "wb", "dp"]);
    assert.equal(s.db, 25);
    assert.equal(s.rh, 50);
    assert.equal(s.ah.toFixed(5), "0.00988");
    assert.equal(s.en.toFixed(2), "50.30"); // kJ/kg, not kcal/kg
    assert.equal(s.sv.toFixed(4), "0.8580");
    assert.equal(s.wb.toFixed(2), "17.89");
    assert.equal(s.dp.toFixed(2), "13.87");
    assert.equal(bits(s.ah), bits(vapcore.V_DBRH2AH(25, 50)));
    assert.equal(bits(s.sv), bits(vapcore.V_DBAH2SV(25, s.ah)));
    assert.equal(bits(s.wb), bits(vapcore.V_DBAH2WB(25, s.ah)));
    assert.equal(bits(s.dp), bits(vapcore.V_AH2DP(s.ah)));
    const kcal = vapcore.V_DBAH2EN(25, s.ah);
    assert.ok(Math.abs(s.en / kcal - 4.1868) < 1e-6, `en ${s.en} kJ/kg against ${kcal} kcal/kg`);
  });

  test("every pair gives the state its properties came from", () => {
    const reference = vapcore.state({ db: 25, rh: 50 });
    const pairs = [["db", "ah"], ["db", "en"], ["db", "dp"], ["rh", "ah"], ["rh", "en"], ["ah", "en"],
      ["ah", "sv"], ["db", "wb"], ["rh", "wb"], ["wb", "sv"]];
    for (const [p, q] of pairs) {
      const s = vapcore.state({ [p]: reference[p], [q]: reference[q] });
      assert.ok(Math.abs(s.db - 25) < 0.01 && Math.abs(s.rh - 50) < 0.1, `${p}+${q}: db ${s.db}, rh ${s.rh}`);
    }
  });

  test("the pressure is given in kPa: 101.325 kPa is the standard, a lower one holds more water", () => {
    assert.deepEqual(vapcore.state({ db: 25, rh: 50 }), vapcore.state({ db: 25, rh: 50, pressureKPa: 101.325 }));
    const high = vapcore.state({ db: 25, rh: 50, pressureKPa: 80 });
    assert.ok(high.ah > 0.0125 && high.ah < 0.0126, `ah at 80 kPa: ${high.ah}`);
  });
});

describe("refusals", () => {
  // given, the C interface's code, the property named, what the message says
  const refused = [
    [{ db: 25, rh: 150 }, -5, "rh", /rh = 150 % is outside its range, 0 to 100 %/],
    [{ db: 25, rh: -0.5 }, -5, "rh", /rh = -0\.5 %/],
    [{ db: Number.NaN, rh: 50 }, -3, "db", /db = NaN °C is not a finite number/],
    [{ db: 25, en: Infinity }, -3, "en", /en = Infinity kJ\/kg is not a finite number/],
    [{ db: "25", rh: 50 }, -3, "db", /db = "25" is not a number/],
    [{ db: 25, rh: 50, pressureKPa: 20 }, -4, "pressureKPa", /pressureKPa = 20 .* outside the accepted 300 to 1100 mmHg/],
    [{ db: 25, rh: 50, pressureKPa: Number.NaN }, -4, "pressureKPa", /pressureKPa = NaN/],
    [{ db: 25, rh: 50, pressureKPa: "101.325" }, -4, "pressureKPa", /pressureKPa = "101.325" is not a number/],
    [{ en: 50, wb: 20 }, -2, "en", /en and wb together fix no state/],
    [{ ah: 0.01, dp: 10 }, -2, "ah", /ah and dp both give the humidity/],
    [{ db: 25 }, -2, undefined, /give exactly two of .*, not 1 \(db\)/],
    [{ db: 25, rh: 50, en: 50 }, -2, undefined, /not 3 \(db, rh, en\)/],
    [{ db: 25, humidity: 50 }, -2, "humidity", /humidity is no property/],
    [{ db: 25, ah: 5 }, -1, "db", /no state of moist air has db = 25 °C and ah = 5 kg\/kg at 101.325 kPa/],
  ];
  for (const [given, code, property, message] of refused) {
    test(`${JSON.stringify(given, (k, v) => (typeof v === "number" && !Number.isFinite(v) ? String(v) : v))}`, () => {
      assert.throws(() => vapcore.state(given), (e) => {
        assert.ok(e instanceof vapcore.VapcoreError, `${e}`);
        assert.equal(e.code, code, e.message);
        assert.equal(e.property, property, e.message);
        assert.match(e.message, message);
        return true;
      });
    });
  }

  test("a relation that fails throws with its inputs and where it fails; 0 stays a true result", () => {
    assert.throws(() => vapcore.V_PW2AH(800), /V_PW2AH has no result for PW = 800 mmHg \(.*fails for PW >= 760 mmHg\)/);
    assert.throws(() => vapcore.V_DBRH2AH(25), /takes 2 argument/);
    assert.throws(() => vapcore.V_DB2PWS("20"), /DB = "20" is not a number/);
    assert.equal(vapcore.V_DBRH2AH(25, 0), 0);
    assert.equal(vapcore.V_AH2DP(20000), 99.99999);
  });

  test("one function per relation of the C header, and every method of the class", () => {
    const header = readFileSync(join(root, "engine/vapcore.h"), "utf8");
    const declared = [...header.matchAll(/^VAPCORE_C_API double VAPCORE_CALL (V_\w+)\(([^)]*)\)/gm)];
    assert.equal(declared.length, 21);
    for (const [, name, parameters] of declared) {
      assert.equal(typeof vapcore[name], "function", name);
      assert.equal(vapcore[name].name, name);
    }
    const classHeader = readFileSync(join(root, "engine/HygrelClass.h"), "utf8");
    const methods = [...classHeader.matchAll(/^\s*int ([FC]_\w+)\(double&/gm)].map((m) => m[1]);
    assert.deepEqual([...vapcore.classMethods], methods);
    const types = readFileSync(join(packageDir, "index.d.ts"), "utf8");
    for (const [, name] of declared) assert.match(types, new RegExp(`export function ${name}\\(`));
  });
});
