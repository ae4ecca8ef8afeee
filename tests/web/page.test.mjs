// The page around the game, in headless Chromium: its checked query, its loader,
// its fullscreen button, its end screen after the quit question, play by keys and
// by a game controller, the drawing buffer's pixel ratio and a quiet console.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, launchBrowser, openPage, waitForConsole } from "./harness.mjs";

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

const WAITING = /^play: score (\d+), waiting for the stick; ([\d.]+) to ([\d.]+) long lands$/;
const GROWTH = 140; // design units a second

// The canvas pixel at a point in CSS pixels, as [r, g, b].
async function pixelAt(page, x, y) {
  return page.evaluate(([cx, cy]) => {
    const c = document.getElementById("canvas");
    const scale = c.width / c.getBoundingClientRect().width;
    const k = document.createElement("canvas");
    k.width = 1;
    k.height = 1;
    const ctx = k.getContext("2d");
    ctx.drawImage(c, Math.floor(cx * scale), Math.floor(cy * scale), 1, 1, 0, 0, 1, 1);
    return Array.from(ctx.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, [x, y]);
}

// Until the canvas shows a colour near rgb at (x, y).
async function waitForColour(page, x, y, rgb, ms = 20000) {
  const start = Date.now();
  for (;;) {
    const got = await pixelAt(page, x, y);
    if (got.every((v, i) => Math.abs(v - rgb[i]) <= 12)) return got;
    if (Date.now() - start > ms) throw new Error(`no colour ${rgb} at ${x},${y}; last ${got}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The quit question's yes button: a 260 x 150 panel in the window's centre, yes 60 units
// left and 35 below its centre; the window is 320 x 568 CSS pixels, one per design unit.
const YES = [100, 284 + 35];
const BUTTON_GREEN = [108, 179, 63];  // the panels' leaf-green buttons

// The next waiting line after `after` lines of the console.
async function nextWaiting(p, after, ms = 60000) {
  const start = Date.now();
  for (;;) {
    const line = p.console.slice(after).find((l) => WAITING.test(l));
    if (line) return { line, index: p.console.indexOf(line, after) };
    if (p.errors.length) throw new Error("page error: " + p.errors.join("; "));
    if (Date.now() - start > ms) throw new Error("no waiting line; last: " + p.console.slice(-3).join(" | "));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Hold a key (or a button) as long as a stick needs to reach the middle of the next tree.
function holdSeconds(line) {
  const [, , shortest, longest] = line.match(WAITING);
  return (Number(shortest) + Number(longest)) / 2 / GROWTH;
}

test("a bad query value is shown on the page in Japanese and English, and nothing starts", async () => {
  const cases = [
    ["mode=99", /0（ノーマル）.*13（チャレンジ）/, /0 \(normal\).*13 \(challenge\)/],
    ["mode=abc", /0（ノーマル）/, /0 \(normal\)/],
    ["mode=-1", /0（ノーマル）/, /0 \(normal\)/],
    ["seed=abc", /1 から 4294967295/, /1 to 4294967295/],
    ["seed=99999999999999999999", /1 から 4294967295/, /1 to 4294967295/],
    ["start-level=10", /mode=3/, /start-level goes with mode 3/],
    ["mode=3&start-level=30", /（0）/, /allowed: 0/],
    ["log-level=loud", /error、warning、info、debug/, /error, warning, info, debug/],
    ["ads=maybe", /0（広告なし）か 1/, /0 \(no ads\) or 1/],
    ["bogus=1", /というオプションはありません.*mode, start-level/, /not an option of the page/],
  ];
  for (const [query, japanese, english] of cases) {
    const p = await openPage(browser, service.url + "/?" + query);
    await p.page.waitForSelector("#problem:not([hidden])", { timeout: 30000 });
    const text = await p.page.evaluate(() => ({
      ja: document.getElementById("problem-ja").textContent,
      en: document.getElementById("problem-en").textContent,
    }));
    assert.match(text.ja, japanese, query);
    assert.match(text.en, english, query);
    // main returned before the game was made: no frame is ever drawn.
    assert.equal(await p.page.evaluate(() => window.treelineFirstFrame), undefined, query);
    assert.deepEqual(p.errors, [], query);
    await p.page.close();
  }
});

test("?start-level=N starts the Lv99 mode at a checkpoint these saves reached", async () => {
  const context = await browser.newContext();
  const first = await openPage(context, service.url + "/?autoplay=1&mode=3&offline=1&data-dir=/data/&miss-at=12");
  await waitForConsole(first, /^result: mode=3 score=11 /, 120000);
  await first.page.waitForFunction(() => Module.treelineFiles && !Module.treelineFiles.busy &&
                                          Module.treelineFiles.flushed > 0, null, { timeout: 10000 });
  await first.page.close();
  const second = await openPage(context, service.url + "/?mode=3&start-level=10&ads=0&log-level=debug");
  assert.match((await nextWaiting(second, 0)).line, /^play: score 10,/);
  assert.deepEqual(second.errors, []);
  await context.close();
});

test("the loader is Japanese with a progress bar of the download", async () => {
  const p = await openPage(browser, "about:blank");
  await p.page.addInitScript(() => {
    window.treelineLoader = { texts: [], widths: [] };
    new MutationObserver(() => {
      const t = document.getElementById("status-text");
      const b = document.getElementById("progress-bar");
      if (t) window.treelineLoader.texts.push(t.textContent);
      if (b && b.style.width) window.treelineLoader.widths.push(parseFloat(b.style.width));
    }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  });
  await p.page.goto(service.url + "/?mode=0&ads=0");
  await p.page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  const seen = await p.page.evaluate(() => window.treelineLoader);
  assert.ok(seen.texts.length > 0 && seen.texts.every((t) => t === "読み込み中…"), JSON.stringify(seen.texts));
  assert.ok(seen.widths.some((w) => w > 0), "the bar moved: " + JSON.stringify(seen.widths));
  assert.ok(!(await p.page.content()).includes("Downloading"), "no English loader text");
  await p.page.close();
});

test("the quit question's yes leads to our end screen, whose button starts again from the logo", async () => {
  const context = await browser.newContext({ viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 });
  const p = await openPage(context, service.url + "/?log-level=debug&ads=0&name=owari");
  await waitForConsole(p, /^constructor LoginWebAPI$/, 30000);
  await p.page.keyboard.press("Escape");
  await waitForColour(p.page, YES[0], YES[1], BUTTON_GREEN);
  await p.page.mouse.click(YES[0], YES[1]);
  await p.page.waitForSelector("#end:not([hidden])", { timeout: 10000 });
  assert.match(await p.page.textContent("#end"), /ゲームを終了しました/);
  // The game has stopped: no frame runs while the end screen is up.
  await p.page.evaluate(() => { window.treelineFrameLog = []; });
  await p.page.evaluate(() => new Promise((r) => { let n = 0; const f = () => (++n < 30 ? requestAnimationFrame(f) : r()); requestAnimationFrame(f); }));
  assert.equal(await p.page.evaluate(() => window.treelineFrameLog.length), 0);

  const logins = p.console.filter((l) => l === "constructor LoginWebAPI").length;
  await p.page.click("#again");
  await p.page.waitForSelector("#end", { state: "hidden" });
  // The logo again: a new sign-in, frames running, and the saves as they were.
  const start = Date.now();
  while (p.console.filter((l) => l === "constructor LoginWebAPI").length === logins) {
    assert.ok(Date.now() - start < 30000, "the logo signs in again");
    await new Promise((r) => setTimeout(r, 50));
  }
  await p.page.waitForFunction(() => window.treelineFrameLog.length > 10, null, { timeout: 10000 });
  assert.deepEqual(p.errors, []);
  await context.close();
});

test("Space alone crosses a tree, and so does a game controller's A; B asks whether to quit", async () => {
  // Keyboard.
  let p = await openPage(browser, service.url + "/?mode=0&seed=5489&ads=0&log-level=debug");
  let w = await nextWaiting(p, 0);
  assert.match(w.line, /^play: score 0,/);
  await p.page.keyboard.down(" ");
  await p.page.waitForTimeout(holdSeconds(w.line) * 1000);
  await p.page.keyboard.up(" ");
  w = await nextWaiting(p, w.index + 1);
  assert.match(w.line, /^play: score 1,/, "the stick laid by Space reached the tree");
  assert.deepEqual(p.errors, []);
  await p.page.close();

  // A controller, plugged in after the page started (the Gamepad API, standard layout).
  const page = await browser.newPage({ viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 });
  await page.addInitScript(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.fakePad = { connected: false, buttons };
    window.setPadButton = (i, down) => { buttons[i].pressed = down; buttons[i].value = down ? 1 : 0; };
    navigator.getGamepads = () => [window.fakePad.connected ? window.fakePad : null];
  });
  p = { page, console: [], errors: [] };
  page.on("console", (m) => p.console.push(m.text()));
  page.on("pageerror", (e) => p.errors.push(e.message));
  await page.goto(service.url + "/?mode=0&seed=5489&ads=0&log-level=debug");
  w = await nextWaiting(p, 0);
  await page.evaluate(() => { window.fakePad.connected = true; });
  await page.evaluate(() => window.setPadButton(0, true));
  await page.waitForTimeout(holdSeconds(w.line) * 1000);
  await page.evaluate(() => window.setPadButton(0, false));
  w = await nextWaiting(p, w.index + 1);
  assert.match(w.line, /^play: score 1,/, "the stick laid by A reached the tree");
  // Unplugged while A is held: the button counts as released, the short stick is laid and
  // falls, and the game ends with the one crossed tree in the best list.
  await page.evaluate(() => window.setPadButton(0, true));
  await page.waitForTimeout(150);
  await page.evaluate(() => { window.fakePad.connected = false; window.setPadButton(0, false); });
  await waitForConsole(p, /^id:0 \[1\]$/, 30000);
  // B is the back key: the quit question comes up.
  await page.evaluate(() => { window.fakePad.connected = true; window.setPadButton(1, true); });
  await waitForColour(page, YES[0], YES[1], BUTTON_GREEN);
  await page.evaluate(() => window.setPadButton(1, false));
  assert.deepEqual(p.errors, []);
  await page.close();
});

test("the back key closes the house ad, and the quit question hides the icon strip while it is up", async () => {
  const p = await openPage(browser, service.url + "/?name=frames&ads=0");
  const shown = () => p.page.evaluate(() =>
    [...document.querySelectorAll("iframe")].filter((f) => f.style.display === "block").map((f) => f.id));
  const until = async (pred, what) => {
    const start = Date.now();
    while (!(await pred())) {
      assert.ok(Date.now() - start < 60000, what);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  await until(async () => (await shown()).length === 1, "the house ad shows on the title");
  const ad = (await shown())[0];
  // The house ad's close bar answers once it has slid in (a press before that is the ad's
  // and does nothing): Escape, a frame's time apart, until it has gone.
  await until(async () => {
    await p.page.keyboard.press("Escape");
    await p.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    return !(await shown()).includes(ad);
  }, "Escape closes the house ad");
  await until(async () => (await shown()).length === 1, "the icon strip follows");
  await p.page.keyboard.press("Escape");
  await waitForColour(p.page, YES[0], YES[1], BUTTON_GREEN);
  assert.deepEqual(await shown(), [], "no page frame over the question");
  await p.page.keyboard.press("Escape");
  await until(async () => (await shown()).length === 1, "the strip is back once the question is gone");
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test("the fullscreen button and F11 use the Fullscreen API, and the game follows the window's size", async () => {
  const p = await openPage(browser, service.url + "/?mode=0&ads=0");
  await p.page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  await p.page.click("#fullscreen");
  await p.page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  await p.page.keyboard.press("F11");
  await p.page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
  await p.page.keyboard.press("F11");
  await p.page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  await p.page.keyboard.press("F11");
  await p.page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
  // A new window size: the drawing buffer follows it on the next frames, and frames go on.
  await p.page.setViewportSize({ width: 400, height: 600 });
  await p.page.waitForFunction(() => {
    const c = document.getElementById("canvas");
    return c.width === 800 && c.height === 1200;
  }, null, { timeout: 10000 });
  await p.page.evaluate(() => { window.treelineFrameLog = []; });
  await p.page.waitForFunction(() => window.treelineFrameLog.length > 10, null, { timeout: 10000 });
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test("a phone's drawing buffer stops at the pixel-ratio cap unless the page asks for another", async () => {
  for (const [query, width] of [["", 780], ["&max-pixel-ratio=3", 1170], ["&max-pixel-ratio=1", 390]]) {
    const page = await browser.newPage({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    await page.goto(service.url + "/?mode=0&ads=0" + query);
    await page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => document.getElementById("canvas").width), width, query || "default");
    await page.close();
  }
});

test("the console is quiet by default and never tells the challenge opponent's score early", async () => {
  const p = await openPage(browser, service.url + "/?name=quiet");
  await p.page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  await p.page.evaluate(() => { window.treelineFrameLog = []; });
  // Through the logo's sign-in and rank refresh (about two seconds of frames).
  await p.page.waitForFunction(() => window.treelineFrameLog.length > 180, null, { timeout: 30000 });
  const ours = p.console.filter((l) => /frameSize|designResolution|Request URL|uuid|^id:|constructor|WEB API|<\?xml/.test(l));
  assert.deepEqual(ours, [], "no debug lines by default");
  assert.deepEqual(p.errors, []);
  await p.page.close();

  // Even at the debug level the drawn final score stays untold until the result.
  const c = await openPage(browser, service.url + "/?mode=13&seed=3&ads=0&log-level=debug");
  // The announcement's start button (design (160, 68) from the bottom) draws the opponent.
  const start = Date.now();
  while (!c.console.some((l) => /^challenge match: /.test(l))) {
    assert.ok(Date.now() - start < 30000, "the match starts");
    await c.page.mouse.click(160, 568 - 68);
    await new Promise((r) => setTimeout(r, 300));
  }
  const line = c.console.find((l) => /^challenge match: /.test(l));
  assert.match(line, /^challenge match: opponent type \d+$/);
  assert.ok(!c.console.some((l) => /opponent.*score|score.*opponent/i.test(l)), c.console.join(" | "));
  await c.page.close();
});
