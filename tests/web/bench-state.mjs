// The node side of tests/web/bench-state.sh: the package's state() from a
// dry bulb and a relative humidity, over the same 1000 pairs as the native
// side; prints ns per call.
//
//   node bench-state.mjs <package folder> <rounds>
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [packageDir = "dist/npm", roundsText = "100"] = process.argv.slice(2);
const { state } = await import(pathToFileURL(join(resolve(packageDir), "index.mjs")).href);
const rounds = Number(roundsText);
const pairs = Array.from({ length: 1000 }, (_, i) => [-10 + (55 * i) / 1000, 10 + (85 * ((i * 7) % 1000)) / 1000]);

function run(count) {
  let sum = 0;
  for (let r = 0; r < count; ++r) for (const [db, rh] of pairs) sum += state({ db, rh }).wb;
  return sum;
}
run(Math.max(1, rounds / 10)); // warm up the compiled code
const start = process.hrtime.bigint();
const sum = run(rounds);
const elapsed = Number(process.hrtime.bigint() - start);
console.log(`node state({db, rh}): ${(elapsed / (rounds * pairs.length)).toFixed(0)} ns per call ` +
  `(${rounds * pairs.length} calls; checksum ${sum.toFixed(6)})`);
