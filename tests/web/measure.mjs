// Figures of the browser build, run by hand (not a test): frame times over 10 s of
// play at the display's pace, the time from navigation to the first drawn frame,
// and the page's download size, plain and with the distribution folder's gzip
// and Brotli copies. With --phone: the frame rate of a 390 x 844 phone at a device
// pixel ratio of 3 under each pixel-ratio cap (the page's max-pixel-ratio; the
// default cap is the page's own).
//
//   node tests/web/measure.mjs [--phone]

import { readdirSync, statSync } from "node:fs";
import path from "node:path";
import { startService, launchBrowser, openPage, webDir } from "./harness.mjs";

const service = await startService();
const browser = await launchBrowser();
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const q = (f) => s[Math.min(s.length - 1, Math.floor(f * s.length))];
  return { n: s.length, median: q(0.5).toFixed(2), p99: q(0.99).toFixed(2), max: s[s.length - 1].toFixed(2) };
};
if (process.argv.includes("--phone")) {
  try {
    for (const cap of ["", "1", "1.5", "2", "2.5", "3"]) {
      const page = await browser.newPage({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
      await page.goto(service.url + "/?autoplay=1&paced=1&mode=0&offline=1" + (cap ? "&max-pixel-ratio=" + cap : ""));
      await page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
      await page.evaluate(() => {
        window.treelineFrameGaps = [];
        let last = performance.now();
        const tick = (t) => { window.treelineFrameGaps.push(t - last); last = t; requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
      await page.waitForTimeout(8000);
      const gaps = await page.evaluate(() => window.treelineFrameGaps);
      const width = await page.evaluate(() => document.getElementById("canvas").width);
      console.log(`cap ${cap || "default"}: buffer ${width} px wide, fps ${(1000 / stats(gaps).median).toFixed(1)}`, stats(gaps));
      await page.close();
    }
  } finally {
    await browser.close();
    await service.stop();
  }
  process.exit(0);
}
try {
  const p = await openPage(browser, service.url + "/?autoplay=1&paced=1&mode=0&offline=1");
  await p.page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 30000 });
  const first = await p.page.evaluate(() => window.treelineFirstFrame);
  await p.page.evaluate(() => {
    window.treelineFrameLog = [];
    window.treelineFrameGaps = [];
    let last = performance.now();
    const tick = (t) => { window.treelineFrameGaps.push(t - last); last = t; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await p.page.waitForTimeout(10000);
  const { work, gaps } = await p.page.evaluate(() => ({ work: window.treelineFrameLog, gaps: window.treelineFrameGaps }));
  console.log("first drawn frame (ms since navigation):", first.toFixed(0));
  console.log("frame work, ms (steps + draw list + WebGL calls):", stats(work));
  console.log("frame interval, ms (requestAnimationFrame):", stats(gaps), "fps", (1000 / stats(gaps).median).toFixed(1));
  let plain = 0, gzip = 0, brotli = 0;
  const size = (f) => { try { return statSync(path.join(webDir, f)).size; } catch { return 0; } };
  for (const f of readdirSync(webDir).filter((f) => /^treeline\.(html|([0-9a-f]{16}\.)?(js|wasm|data))$/.test(f))) {
    const bytes = size(f), z = size(f + ".gz") || bytes, br = size(f + ".br") || bytes;
    plain += bytes;
    gzip += z;
    brotli += br;
    console.log(`${f}: ${bytes} bytes, ${z} gzip, ${br} Brotli`);
  }
  console.log(`page: ${plain} bytes, ${gzip} gzip, ${brotli} Brotli`);
} finally {
  await browser.close();
  await service.stop();
}
