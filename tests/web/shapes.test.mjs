// Every window shape in the browser: when the viewport changes (a phone turns, a
// window is resized) the game sees it in the very next animation frame, and that
// frame already shows the scenery laid out for the new canvas (no column or row
// beyond the design area is one flat colour) and the web views over the title (the
// house ad, the icon strip) at their new places inside the design area.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, launchBrowser } from "./harness.mjs";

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

// What the page shows in an animation frame: the canvas (its drawing buffer's size,
// the design area in it, the columns and rows beyond the area that are one colour from
// edge to edge: black, the clear colour, or another) and the web views shown (their rectangles in drawing-buffer pixels).
// Runs in the page; designHeight is the design area's height in units (568 unless the
// page started on a phone taller than 16:9).
function measure(designHeight) {
  const c = document.getElementById("canvas");
  const w = c.width, h = c.height;
  const box = c.getBoundingClientRect();
  const ratio = w / box.width;
  const scale = Math.min(w / 320, h / designHeight);
  const area = { x: (w - 320 * scale) / 2, y: (h - designHeight * scale) / 2, w: 320 * scale, h: designHeight * scale };
  const copy = document.createElement("canvas");
  copy.width = w;
  copy.height = h;
  const ctx = copy.getContext("2d");
  ctx.drawImage(c, 0, 0);
  const data = ctx.getImageData(0, 0, w, h).data;
  const px = (x, y) => { const i = 4 * (y * w + x); return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2]; };
  const flat = [], black = [];
  for (let x = 0; x < w; x++) {
    if (x >= Math.ceil(area.x) && x < Math.floor(area.x + area.w)) continue;
    let same = true;
    for (let y = 1; y < h && same; y++) same = px(x, y) === px(x, 0);
    if (same) (px(x, 0) === 0 ? black : flat).push(`column ${x}`);
  }
  for (let y = 0; y < h; y++) {
    if (y >= Math.ceil(area.y) && y < Math.floor(area.y + area.h)) continue;
    let same = true;
    for (let x = 1; x < w && same; x++) same = px(x, y) === px(0, y);
    if (same) (px(0, y) === 0 ? black : flat).push(`row ${y}`);
  }
  const views = [...document.querySelectorAll("iframe[id^=treeline-web-view-]")]
    .filter((f) => f.style.display === "block")
    .map((f) => {
      const r = f.getBoundingClientRect();
      return { id: f.id, x: (r.left - box.left) * ratio, y: (r.top - box.top) * ratio, w: r.width * ratio,
               h: r.height * ratio };
    });
  return { size: [w, h], area, flat, black, views };
}

// Turns the viewport and measures the first animation frame after the page heard of it:
// the game's own frame of that animation frame has run before this callback.
async function turn(page, viewport, designHeight) {
  await page.evaluate(() => {
    window.treelineTurned = new Promise((resolve) => {
      window.addEventListener("resize", () => requestAnimationFrame(() => resolve()), { once: true });
    });
  });
  await page.setViewportSize(viewport);
  return page.evaluate(async ([fn, height]) => {
    await window.treelineTurned;
    return new Function(`return (${fn})(${height});`)();
  }, [measure.toString(), designHeight]);
}

async function open(viewport, query) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3 });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("dialog", (d) => d.dismiss());
  await page.goto(service.url + "/?max-pixel-ratio=3&" + query);
  await page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  return { context, page, errors };
}

test("a turn of the phone lays the play screen's scenery out for the first frame at the new size", async () => {
  const { context, page, errors } = await open({ width: 844, height: 390 }, "mode=0");
  await page.waitForTimeout(1500);
  // Turned upright the page keeps the design area it started with (568 units high): above
  // and below it the play screen shows the canopy's and the soil's colours, so there only
  // the clear colour counts as not laid out.
  const cases = [
    ["turned to portrait: rows above and below the design area", { width: 390, height: 844 }, [1170, 2532], false],
    ["turned back", { width: 844, height: 390 }, [2532, 1170], true],
    ["a wider window", { width: 1280, height: 390 }, [3840, 1170], true],
  ];
  for (const [name, viewport, size, sides] of cases) {
    const m = await turn(page, viewport, 568);
    assert.deepEqual(m.size, size, name);
    assert.deepEqual(m.black.slice(0, 3), [], `${name}: ${m.black.length} black lines beyond the design area`);
    if (sides) assert.deepEqual(m.flat.slice(0, 3), [], `${name}: ${m.flat.length} flat lines beyond the design area`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("a turn moves the house ad and the icon strip with the design area in the first frame", async () => {
  const { context, page, errors } = await open({ width: 844, height: 390 }, "name=" + encodeURIComponent("かたち"));
  // The title's first arrival lays the house ad over it once its page has loaded.
  await page.waitForFunction(() => [...document.querySelectorAll("iframe[id^=treeline-web-view-]")]
    .some((f) => f.style.display === "block" && f.contentDocument && f.contentDocument.readyState === "complete"),
  null, { timeout: 60000 });
  await page.waitForTimeout(300);
  const inside = (name, m) => {
    assert.equal(m.views.length, 1, `${name}: one web view shown`);
    const v = m.views[0], a = m.area;
    const near = (p, q) => Math.abs(p - q) <= 3;  // pixels: a margin is rounded to whole pixels
    assert.ok(v.x >= a.x - 3 && v.x + v.w <= a.x + a.w + 3 && v.y >= a.y - 3 && v.y + v.h <= a.y + a.h + 3,
              `${name}: the view ${JSON.stringify(v)} lies inside the design area ${JSON.stringify(a)}`);
    assert.ok(near(v.x, a.x) && near(v.x + v.w, a.x + a.w), `${name}: the view spans the design area's width`);
    assert.ok(v.h > 0 && v.w > 0, `${name}: the view has a size`);
  };
  const cases = [
    ["wider", { width: 1280, height: 390 }],
    ["turned to portrait", { width: 390, height: 844 }],
    ["turned back", { width: 844, height: 390 }],
  ];
  for (const [name, viewport] of cases) inside(`house ad, ${name}`, await turn(page, viewport, 568));

  // Closed (its button stands 22.5 units above the design area's bottom), the house ad
  // gives way to the icon strip.
  const shown = await page.evaluate(() => [...document.querySelectorAll("iframe[id^=treeline-web-view-]")]
    .filter((f) => f.style.display === "block").map((f) => f.id));
  const at = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const box = c.getBoundingClientRect();
    const scale = Math.min(c.width / 320, c.height / 568), ratio = c.width / box.width;
    return { x: box.left + c.width / 2 / ratio, y: box.top + ((c.height + 568 * scale) / 2 - 22.5 * scale) / ratio };
  });
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction((before) => [...document.querySelectorAll("iframe[id^=treeline-web-view-]")]
    .some((f) => f.style.display === "block" && !before.includes(f.id) && f.contentDocument &&
                 f.contentDocument.readyState === "complete"), shown, { timeout: 60000 });
  await page.waitForTimeout(300);
  for (const [name, viewport] of cases) inside(`icon strip, ${name}`, await turn(page, viewport, 568));
  assert.deepEqual(errors, []);
  await context.close();
});
