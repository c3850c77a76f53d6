// The web page (dist/web, scripts/build-web.sh) in Debian's chromium, headless,
// driven through playwright-core as a person uses it: the window's table of
// typing cases key by key, a click and a tap on the chart, the units and the
// language and what the page remembers of them, a refused pair, a reload
// without the network, and a 390 px phone screen.
//
//   node --test tests/web/page.test.mjs
// Environment: VAPCORE_WEB_DIR (default dist/web), VAPCORE_PLAYWRIGHT_CORE (the
// playwright-core folder, default build-webtest/node_modules/playwright-core),
// VAPCORE_CHROMIUM (default /usr/bin/chromium), VAPCORE_WEB_SCREENSHOTS=1 to
// write docs/web-wide.png and docs/web-phone.png.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import { serveFolder } from "./server.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const webDir = resolve(process.env.VAPCORE_WEB_DIR ?? join(root, "dist/web"));
const playwrightDir = resolve(process.env.VAPCORE_PLAYWRIGHT_CORE ??
  join(root, "build-webtest/node_modules/playwright-core"));
const chromiumPath = process.env.VAPCORE_CHROMIUM ?? "/usr/bin/chromium";
const screenshots = process.env.VAPCORE_WEB_SCREENSHOTS === "1";

const missing = !existsSync(join(webDir, "index.html")) ? `${webDir}/index.html is not there (scripts/build-web.sh makes it)`
  : !existsSync(join(playwrightDir, "package.json")) ? `playwright-core is not in ${playwrightDir}`
  : !existsSync(chromiumPath) ? `no chromium at ${chromiumPath}` : false;

const FIELDS = ["DB", "RH", "X", "DP", "H", "WB", "V"];
const typingTable = JSON.parse(readFileSync(join(root, "tests/cases/typing-cases.json"), "utf8"));

// The window's keys as the browser names them.
const KEYS = {
  Enter: "Enter", Tab: "Tab", BackTab: "Shift+Tab", Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft",
  Right: "ArrowRight", Escape: "Escape", Backspace: "Backspace", Delete: "Delete", Home: "Home", End: "End",
  CtrlC: "Control+c",
};
// The window's unit menu items as the page's choice of units.
const MENU_UNITS = { T_SI: "si", T_MKS: "mks" };

// The window's labels of the seven fields, as accessible names (the
// browser drops the leading blank of the English ones).
const LABELS = {
  en: [" Dry Bulb Temperature[°C]:", " Relative Humidity[%]:", " Absolute Humidity[kg/kg']:",
    " (Dew Point Temperature[°C]:", " Specific Enthalpy[kJ/kg]:", " Wet Bulb Temperature[°C]:", " Specific Volume[m³/kg]:"],
  ja: ["・乾球温度 DB[℃]：", "・相対湿度 RH[%]：", "・絶対湿度 X[kg/kg']：", "( 露点温度 DP[℃]：",
    "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]：", "・湿球温度 WB[℃]：", "・比容積 V[m3/kg]："],
};

describe("the page in chromium", { skip: missing }, () => {
  let browser;
  let server;

  before(async () => {
    const { chromium } = await import(pathToFileURL(join(playwrightDir, "index.mjs")).href);
    // Chromium's sandbox does not start for root.
    const args = process.getuid?.() === 0 ? ["--no-sandbox"] : [];
    browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
    server = await serveFolder(webDir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // A new visitor's page (nothing remembered), ready for keys; the page may
  // use the clipboard, as the window does for Ctrl+C.
  async function open(options = {}, url = server.url) {
    const context = await browser.newContext({
      locale: "en-US", viewport: { width: 1280, height: 800 }, permissions: ["clipboard-read", "clipboard-write"],
      ...options,
    });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(url);
    await ready(page);
    return { context, page, errors };
  }

  const ready = (page) => page.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
  const shown = (page) => page.evaluate((ids) => ids.map((f) => document.getElementById(`field-${f}`).value), FIELDS);
  const focused = (page) => page.evaluate(() => document.activeElement?.id?.replace(/^field-/, "") ?? "");

  // The fields' texts once they equal `expected`, or as they stand after a
  // while: the page may answer a key a moment later than the key returns.
  async function settledTexts(page, expected) {
    let texts = await shown(page);
    for (let waited = 0; waited < 2000 && JSON.stringify(texts) !== JSON.stringify(expected); waited += 50) {
      await page.waitForTimeout(50);
      texts = await shown(page);
    }
    return texts;
  }

  // One field's text once it equals `expected`, or as it stands after a while.
  async function settledField(page, field, expected) {
    const index = FIELDS.indexOf(field);
    return (await settledTexts(page, (await shown(page)).map((t, i) => (i === index ? expected : t))))[index];
  }

  async function typeInto(page, field, text) {
    await page.locator(`#field-${field}`).click();
    await page.keyboard.type(text);
  }

  async function calculate(page, db, rh) {
    await typeInto(page, "DB", db);
    await typeInto(page, "RH", rh);
    await page.keyboard.press("Enter");
  }

  // Chromium's own accessible names of the seven fields.
  async function accessibleNames(page) {
    const cdp = await page.context().newCDPSession(page);
    const { root: document } = await cdp.send("DOM.getDocument", { depth: 0 });
    const names = [];
    for (const field of FIELDS) {
      const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: document.nodeId, selector: `#field-${field}` });
      const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
      names.push(nodes[0]?.name?.value ?? "");
    }
    await cdp.detach();
    return names;
  }

  describe("the window's typing cases, key by key", () => {
    for (const c of typingTable.cases) {
      test(c.name, async () => {
        const { context, page, errors } = await open();
        try {
          for (const step of c.steps) {
            if ("into" in step) await typeInto(page, step.into, step.text);
            else if ("here" in step) await page.keyboard.type(step.here);
            else if ("key" in step) await page.keyboard.press(KEYS[step.key]);
            else await page.selectOption("#units", MENU_UNITS[step.menu]);
          }
          assert.deepEqual(await settledTexts(page, c.shown), c.shown);
          assert.equal(await focused(page), c.focused);
          assert.deepEqual(errors, []);
        } finally {
          await context.close();
        }
      });
    }
  });

  test("ready with the focus in DB, the English labels and no message", async () => {
    const { context, page } = await open();
    assert.equal(await focused(page), "DB");
    assert.deepEqual(await accessibleNames(page), LABELS.en);
    for (const field of FIELDS)
      assert.equal(await page.getAttribute(`#field-${field}`, "inputmode"), "decimal");
    assert.equal(await page.textContent("#message"), "");
    assert.equal(await page.getAttribute("#message", "role"), "status");
    await context.close();
  });

  test("a pair that fixes no state clears the fields and the message says why", async () => {
    const { context, page } = await open();
    await typeInto(page, "H", "50");
    await typeInto(page, "WB", "18");
    await page.keyboard.press("Enter");
    assert.deepEqual(await settledTexts(page, Array(7).fill("")), Array(7).fill(""));
    assert.notEqual((await page.textContent("#message")).trim(), "");
    await context.close();
  });

  test("the units convert the enthalpy shown, as the window's menu does, and are remembered", async () => {
    const { context, page } = await open();
    await calculate(page, "25", "50");
    assert.equal(await settledField(page, "H", "50.30"), "50.30");
    await page.selectOption("#units", "mks");
    assert.equal(await page.inputValue("#field-H"), "12.01");
    assert.equal((await accessibleNames(page))[4], " Specific Enthalpy[kcal/kg]:");
    assert.equal(await page.evaluate(() => localStorage.getItem("hygrel.units")), "mks");
    await page.reload();
    await ready(page);
    assert.equal(await page.inputValue("#units"), "mks");
    assert.equal((await accessibleNames(page))[4], " Specific Enthalpy[kcal/kg]:");
    await context.close();
  });

  test("Japanese: a Japanese browser gets the window's Japanese labels; the choice of language is remembered", async () => {
    const { context, page } = await open({ locale: "ja-JP" });
    assert.equal(await page.inputValue("#language"), "ja");
    assert.deepEqual(await accessibleNames(page), LABELS.ja);
    await page.selectOption("#language", "en");
    assert.deepEqual(await accessibleNames(page), LABELS.en);
    assert.equal(await page.evaluate(() => localStorage.getItem("hygrel.language")), "en");
    await page.reload();
    await ready(page);
    assert.deepEqual(await accessibleNames(page), LABELS.en);
    await page.selectOption("#language", "ja");
    await calculate(page, "25", "50");
    assert.equal(await settledField(page, "X", "0.00988"), "0.00988");
    await context.close();
  });

  test("the pressure and process buttons open their dialogs; the standard pressure is shown", async () => {
    const { context, page } = await open();
    assert.match(await page.textContent("#pressure-shown"), /101\.325/);
    // As in the window, the process dialog opens on a state: its inlet.
    await page.click("#process-button");
    assert.equal(await page.$eval("#process-dialog", (d) => d.open), false);
    assert.notEqual((await page.textContent("#message")).trim(), "");
    await calculate(page, "25", "50");
    await settledField(page, "X", "0.00988");
    for (const [button, dialog] of [["#pressure-button", "#pressure-dialog"], ["#process-button", "#process-dialog"]]) {
      assert.equal(await page.$eval(dialog, (d) => d.open), false, `${dialog} before`);
      await page.click(button);
      assert.equal(await page.$eval(dialog, (d) => d.open), true, `${dialog} after ${button}`);
      await page.$eval(dialog, (d) => d.close());
    }
    await context.close();
  });

  // Points of the chart box as shares of its width and height, from its
  // top left; the middle of the lower half lies in the plot area of any
  // chart of dry bulb across and humidity up.
  async function chartPoint(page, across, up) {
    const box = await page.locator("#chart").boundingBox();
    return { x: box.x + across * box.width, y: box.y + (1 - up) * box.height };
  }

  // The seven fields as numbers, once they have changed from `before`.
  async function numbersShown(page, before = []) {
    let texts = await shown(page);
    for (let waited = 0; waited < 2000 && JSON.stringify(texts) === JSON.stringify(before); waited += 50) {
      await page.waitForTimeout(50);
      texts = await shown(page);
    }
    assert.ok(texts.every((t) => t.trim() !== "" && Number.isFinite(Number(t))), `fields ${JSON.stringify(texts)}`);
    return texts.map(Number);
  }

  test("a click in the chart fills the seven fields with the state at that point", async () => {
    const { context, page, errors } = await open();
    assert.equal(await page.locator("#chart-state").count(), 0);
    const at = async (across, up) => {
      const { x, y } = await chartPoint(page, across, up);
      const before = await shown(page);
      await page.mouse.click(x, y);
      return numbersShown(page, before);
    };
    const [db1, , x1] = await at(0.5, 0.3);
    assert.equal(await page.locator("#chart-state").count(), 1);
    const [db2, , x2] = await at(0.7, 0.3);
    const [db3, , x3] = await at(0.7, 0.45);
    assert.ok(db2 > db1, `further right is warmer: ${db1} then ${db2}`);
    assert.ok(Math.abs(x2 - x1) < 0.0005, `the same height is the same humidity: ${x1} and ${x2}`);
    assert.ok(x3 > x2 && Math.abs(db3 - db2) < 0.5, `higher is more humid: ${x2} then ${x3} at ${db2}, ${db3}`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the chart downloads as SVG and as PNG", async () => {
    const { context, page } = await open();
    await calculate(page, "25", "50");
    for (const [button, signature] of [["#save-svg", /<svg/], ["#save-png", /^\x89PNG/]]) {
      const [download] = await Promise.all([page.waitForEvent("download"), page.click(button)]);
      const file = await download.path();
      assert.match(readFileSync(file, "latin1").slice(0, 400), signature, button);
    }
    await context.close();
  });

  test("after the first visit the page reloads and calculates without the network", async () => {
    // A server of its own, closed before the reload: nothing can come from it.
    const own = await serveFolder(webDir);
    const { context, page } = await open({}, own.url);
    try {
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await own.close();
      await context.setOffline(true);
      await page.reload();
      await ready(page);
      await calculate(page, "25", "50");
      assert.equal(await settledField(page, "X", "0.00988"), "0.00988");
    } finally {
      await context.close();
      await own.close().catch(() => {});
    }
  });

  test("a 390 px phone: no scrolling across, fields of at least 44 px, the chart below them and tapped", async () => {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const { context, page } = await open(phone);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390), "scrolls across");
    for (const field of FIELDS) {
      const box = await page.locator(`#field-${field}`).boundingBox();
      assert.ok(box.height >= 44, `${field} is ${box.height} px high`);
    }
    const lastField = await page.locator("#field-V").boundingBox();
    const chart = await page.locator("#chart-box").boundingBox();
    assert.ok(chart.y >= lastField.y + lastField.height, "the chart lies below the fields");
    await page.locator("#chart").scrollIntoViewIfNeeded();
    const { x, y } = await chartPoint(page, 0.6, 0.3);
    await page.touchscreen.tap(x, y);
    await numbersShown(page, Array(7).fill(""));
    await context.close();
  });

  test("screenshots for the documentation", { skip: !screenshots && "VAPCORE_WEB_SCREENSHOTS is not 1" }, async () => {
    const shots = [
      ["web-wide.png", { viewport: { width: 1280, height: 800 } }],
      ["web-phone.png", { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ];
    for (const [name, options] of shots) {
      const { context, page } = await open(options);
      await calculate(page, "25", "50");
      await settledField(page, "X", "0.00988");
      await page.screenshot({ path: join(root, "docs", name), fullPage: name === "web-phone.png" });
      await context.close();
    }
  });
});
