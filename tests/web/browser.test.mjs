// The game in the browser, served by our ranking service and driven in headless
// Chromium: it starts, plays, keeps its saves across a reload, submits to the
// service, looks like the desktop, and survives a lost connection.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, launchBrowser, openPage, waitForConsole, desktopScreenshot, desktopMissing } from "./harness.mjs";

const RESULT = /^result: mode=(\d+) score=(\d+) best=(\d+) new_record=([01]) saved=([01])$/;
let service;
let browser;

before(async () => {
  service = await startService();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
});

test("the page loads and draws the first screen", async () => {
  const p = await openPage(browser, service.url + "/");
  await p.page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  await p.page.waitForTimeout(500);
  // A drawn screen has many colours; an empty canvas has one.
  const colours = await p.page.evaluate(() => {
    const c = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = c.width;
    copy.height = c.height;
    const ctx = copy.getContext("2d");
    ctx.drawImage(c, 0, 0);
    const data = ctx.getImageData(0, 0, copy.width, copy.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return { size: [c.width, c.height], count: seen.size };
  });
  assert.deepEqual(colours.size, [640, 1136]);
  assert.ok(colours.count > 50, `only ${colours.count} colours drawn`);
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test("the autoplay player plays a whole game and prints the result line", async () => {
  const p = await openPage(browser, service.url + "/?autoplay=1&mode=0&offline=1");
  const line = await waitForConsole(p, RESULT, 120000);
  const [, mode, score, best, record] = line.match(RESULT);
  assert.deepEqual([mode, score, best, record], ["0", "50", "50", "1"]);
  await p.page.close();
});

test("every mode of the desktop plays in the browser", async () => {
  const cases = [
    ["mode=1&miss-at=3", /^result: mode=1 score=3 best=3 new_record=1 saved=1$/],
    ["mode=2&miss-at=4", /^result: mode=2 score=4 best=4 new_record=1 saved=1$/],
    ["mode=3&miss-at=12", /^result: mode=3 score=11 best=11 new_record=1 saved=1$/],
    ["mode=13&seed=3", /^result: mode=13 score=\d+ best=\d+ new_record=0 opponent=\d+ outcome=(win|loss|draw) points=\d+ saved=1$/],
  ];
  for (const [query, expected] of cases) {
    const p = await openPage(browser, service.url + `/?autoplay=1&offline=1&${query}`);
    assert.match(await waitForConsole(p, /^result: /, 120000), expected, query);
    assert.deepEqual(p.errors, [], query);
    await p.page.close();
  }
});

test("on a fresh install the autoplay player reaches the game through the menus", async () => {
  const p = await openPage(browser, service.url + "/?autoplay=1&offline=1&miss-at=6");
  assert.match(await waitForConsole(p, RESULT, 120000), /^result: mode=0 score=6 best=6 new_record=1 saved=1$/);
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test("a Japanese name typed into the page's text field is registered and found in the ranking", async () => {
  const name = "テスト太郎";
  const p = await openPage(browser, service.url + "/?autoplay=1&miss-at=9&browse-ranking=1&name=" + encodeURIComponent(name));
  assert.match(await waitForConsole(p, RESULT, 120000), /^result: mode=0 score=9 best=9 new_record=1 saved=1$/);
  // Nine beats every other normal game this service has seen in these tests.
  const top = await waitForConsole(p, /^ranking: kind=0 list=top /, 60000);
  assert.match(top, new RegExp(`first=1:${name}:9$`));
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test("the best survives a reload", async () => {
  const context = await browser.newContext();
  const first = await openPage(context, service.url + "/?autoplay=1&mode=1&offline=1&data-dir=/data/&miss-at=7");
  assert.match(await waitForConsole(first, RESULT, 120000), /score=7 best=7 new_record=1/);
  // The save is written back to the browser's database asynchronously: wait for it.
  await first.page.waitForFunction(() => Module.treelineFiles && !Module.treelineFiles.busy &&
                                          Module.treelineFiles.flushed > 0, null, { timeout: 10000 });
  await first.page.close();
  const second = await openPage(context, service.url + "/?autoplay=1&mode=1&offline=1&data-dir=/data/&miss-at=2");
  assert.match(await waitForConsole(second, RESULT, 120000), /score=2 best=7 new_record=0/);
  await context.close();
});

test("a submission reaches our service", async () => {
  const p = await openPage(browser, service.url + "/?autoplay=1&mode=2&miss-at=4&name=web");
  assert.match(await waitForConsole(p, RESULT, 120000), /score=4 best=4 new_record=1/);
  const deadline = Date.now() + 20000;
  while (!/kvs_score_2_2\.php\S*\s.*\b200\b/.test(service.stderr()) && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 200));
  }
  assert.match(service.stderr(), /kvs_score_2_2\.php\S*\s.*\b200\b/);
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test("the play screen looks like the desktop's", async (t) => {
  // Under CI a missing desktop game is a failure of the run, not a reason to skip.
  const missing = desktopMissing();
  if (missing && !process.env.CI) return t.skip(missing);
  assert.equal(missing, null);
  const frames = 40;
  const desktop = desktopScreenshot(["--mode", "0", "--frames", String(frames), "--no-ads", "--seed", "5489"]).toString("base64");
  const p = await openPage(browser, service.url + `/?mode=0&frames=${frames}&ads=0&seed=5489`);
  await p.page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  await p.page.waitForTimeout(1500);
  const diff = await p.page.evaluate(async (png) => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const c = document.getElementById("canvas");
    const read = (source) => {
      const k = document.createElement("canvas");
      k.width = 640;
      k.height = 1136;
      const ctx = k.getContext("2d");
      ctx.drawImage(source, 0, 0, 640, 1136);
      return ctx.getImageData(0, 0, 640, 1136).data;
    };
    const a = read(img), b = read(c);
    let far = 0, sum = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      sum += d;
      if (d > 48) far++;
    }
    return { mean: sum / (a.length / 4), farShare: far / (a.length / 4) };
  }, desktop);
  // Tolerance: the two renderers filter and blend scaled pictures a little differently
  // (mean channel difference under 2 of 255), and anti-aliased edges may differ more,
  // on at most 1 % of the pixels.
  assert.ok(diff.mean < 2.0, `mean difference ${diff.mean.toFixed(2)}`);
  assert.ok(diff.farShare < 0.01, `${(diff.farShare * 100).toFixed(2)} % of the pixels differ by more than 48`);
  await p.page.close();
});

test("a lost connection leaves the game playable", async () => {
  const p = await openPage(browser, service.url + "/?autoplay=1&mode=0&miss-at=5&ranking-url=http://127.0.0.1:9");
  assert.match(await waitForConsole(p, RESULT, 120000), /score=5 best=5 new_record=1/);
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

// Beyond the design area the play screen's scenery reaches the canvas's edges, in a
// landscape phone and again after it turns to portrait and back (the canvas follows
// the viewport, and the scenery is laid out again for the first frame at the new size).
test("the canvas fills the viewport and the scenery reaches its edges as the phone turns", async () => {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(service.url + "/?mode=0&max-pixel-ratio=3");
  await page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  await page.waitForTimeout(1500);
  const edges = () => page.evaluate(() => new Promise((resolve) => {
    // Two animation frames: the resize is seen, then the frame drawn at the new size.
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const c = document.getElementById("canvas");
      const copy = document.createElement("canvas");
      copy.width = c.width;
      copy.height = c.height;
      const ctx = copy.getContext("2d");
      ctx.drawImage(c, 0, 0);
      const column = (x) => {
        const data = ctx.getImageData(x, 0, 1, copy.height).data;
        const seen = new Set();
        for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return seen.size;
      };
      resolve({ size: [c.width, c.height], left: column(0), right: column(copy.width - 1) });
    }));
  }));
  const cases = [
    ["landscape", null, [2532, 1170]],
    ["turned to portrait", { width: 390, height: 844 }, [1170, 2532]],
    ["turned back", { width: 844, height: 390 }, [2532, 1170]],
  ];
  for (const [name, viewport, size] of cases) {
    if (viewport) await page.setViewportSize(viewport);
    const e = await edges();
    assert.deepEqual(e.size, size, name);
    assert.ok(e.left > 3 && e.right > 3, `${name}: the edge columns show ${e.left} and ${e.right} colours`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});
