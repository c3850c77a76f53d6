// The JavaScript package (dist/npm) in a browser: loaded by chromium from a
// static server, as a page imports it, it gives the native engine's digest
// on the differential case set and the same state as under node.
//
//   node --test tests/web/npm-browser.test.mjs
// Environment: as npm.test.mjs and page.test.mjs.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import { digestOf } from "./results.mjs";
import { serveFolder } from "./server.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const packageDir = resolve(process.env.VAPCORE_NPM_DIR ?? join(root, "dist/npm"));
const caseRunner = resolve(process.env.VAPCORE_CASE_RUNNER ?? join(root, "build-compare/bin/case_runner"));
const playwrightDir = resolve(process.env.VAPCORE_PLAYWRIGHT_CORE ??
  join(root, "build-webtest/node_modules/playwright-core"));
const chromiumPath = process.env.VAPCORE_CHROMIUM ?? "/usr/bin/chromium";

const missing = !existsSync(join(playwrightDir, "package.json")) ? `playwright-core is not in ${playwrightDir}`
  : !existsSync(chromiumPath) ? `no chromium at ${chromiumPath}` : false;

describe("the npm package in chromium", { skip: missing }, () => {
  let browser;
  let server;
  let page;
  const scratch = mkdtempSync(join(tmpdir(), "vapcore-npm-browser-"));

  before(async () => {
    const { chromium } = await import(pathToFileURL(join(playwrightDir, "index.mjs")).href);
    const args = process.getuid?.() === 0 ? ["--no-sandbox"] : [];
    browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
    server = await serveFolder(packageDir);
    page = await browser.newPage();
    await page.goto(`${server.url}package.json`);
    await page.evaluate(async (url) => { globalThis.vapcore = await import(url); }, `${server.url}index.mjs`);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  test("the differential case set gives the native engine's digest", async (t) => {
    const cases = join(scratch, "cases.txt");
    execFileSync("python3", [join(root, "tests/windows/compare/make_cases.py"), cases, "50000"]);
    const nativeReport = execFileSync(caseRunner, [cases, join(scratch, "native.txt")], { encoding: "utf8" });
    const nativeDigest = /digest ([0-9a-f]{16})/.exec(nativeReport)[1];
    const lines = readFileSync(cases, "utf8").split("\n").filter((l) => l && !l.startsWith("#"));
    const results = await page.evaluate((caseLines) => caseLines.map((line) => {
      const [method, mode, a, b] = line.split(" ");
      return globalThis.vapcore.classMethod(method, Number(mode), Number(a), b === undefined ? 0 : Number(b));
    }), lines);
    const digest = digestOf(results);
    t.diagnostic(`${results.length} cases in chromium, digest ${digest} (native ${nativeDigest})`);
    assert.equal(digest, nativeDigest);
  });

  test("a state and a refusal are the same as under node", async () => {
    const node = await import(pathToFileURL(join(packageDir, "index.mjs")).href);
    const inBrowser = await page.evaluate(() => globalThis.vapcore.state({ db: 25, rh: 50, pressureKPa: 90 }));
    assert.deepEqual(inBrowser, node.state({ db: 25, rh: 50, pressureKPa: 90 }));
    const refusal = await page.evaluate(() => {
      try {
        globalThis.vapcore.state({ db: 25, rh: 150 });
        return null;
      } catch (e) {
        return { name: e.name, code: e.code, message: e.message };
      }
    });
    assert.deepEqual(refusal, { name: "VapcoreError", code: -5, message: "vapcore: rh = 150 % is outside its range, 0 to 100 %" });
  });
});
