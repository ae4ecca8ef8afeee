// The page as an installed web app, through a relay that counts every byte and
// can lose the connection: the first visit comes compressed and is kept by the
// service worker, a second visit takes almost nothing from the network, a visit
// without a connection starts and plays, the best reached offline is submitted
// once the connection is back, a new build replaces the kept one whole, and the
// package's sounds (stored as FLAC under the game's .wav names) play the game's samples.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startService, launchBrowser, openPage, waitForConsole, startRelay, makeDist, webDir } from "./harness.mjs";

const soundDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../assets/Sound");
const RESULT = /^result: mode=(\d+) score=(\d+) best=(\d+) new_record=([01]) saved=([01])$/;
let service;
let relay;
let browser;

before(async () => {
  service = await startService();
  relay = await startRelay(service.url);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await relay?.stop();
  await service?.stop();
});

// Resolves once the page's own build is kept whole: its worker active, and the
// one cache left the one of its build (a worker deletes the caches of other
// builds only once its own is complete).
async function keptWhole(page) {
  const deadline = Date.now() + 120000;
  for (;;) {
    const state = await page.evaluate(async () => {
      const build = document.querySelector('meta[name="treeline-build"]')?.content;
      const registration = await navigator.serviceWorker.getRegistration();
      const keys = await caches.keys();
      const settled = registration && registration.active && registration.active.state === "activated" &&
                      !registration.installing && !registration.waiting;
      return { done: !!(build && settled && keys.length === 1 && keys[0] === "treeline-" + build), build, keys };
    });
    if (state.done) return;
    if (Date.now() > deadline) throw new Error("the build is not kept whole: " + JSON.stringify(state));
    await new Promise((r) => setTimeout(r, 250));
  }
}

// The bytes of the answers' bodies in the service's request lines, by the file's type.
function bytesByType(log) {
  const sums = {};
  for (const m of log.matchAll(/ method=GET path=(\S+) status=\d+ bytes=(\d+)/g)) {
    const type = m[1].replace(/[?#].*$/, "").match(/\.([a-z0-9]+)$/)?.[1] || "page";
    sums[type] = (sums[type] || 0) + Number(m[2]);
  }
  return sums;
}

async function firstFrame(p) {
  await p.page.waitForFunction(() => window.treelineFirstFrame !== undefined, null, { timeout: 60000 });
  return p.page.evaluate(() => window.treelineFirstFrame);
}

async function savesWritten(p) {
  await p.page.waitForFunction(() => Module.treelineFiles && !Module.treelineFiles.busy &&
                                     Module.treelineFiles.flushed > 0, null, { timeout: 20000 });
}

async function waitFor(condition, ms, what) {
  const deadline = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error("not within " + ms + " ms: " + what);
    await new Promise((r) => setTimeout(r, 200));
  }
}

const acceptedSubmissions = () => (service.stderr().match(/path=\/kestrin\/kvs_score_2_2\.php status=200/g) || []).length;

test("the first visit arrives compressed and is kept; a second visit takes almost nothing from the network", async () => {
  const context = await browser.newContext();
  relay.reset();
  let logAt = service.stderr().length;
  const first = await openPage(context, relay.url + "/");
  const firstMs = await firstFrame(first);
  await keptWhole(first.page);
  const firstBytes = relay.bytes();
  const firstByType = bytesByType(service.stderr().slice(logAt));
  await first.page.close();

  relay.reset();
  logAt = service.stderr().length;
  const second = await openPage(context, relay.url + "/");
  const secondMs = await firstFrame(second);
  await second.page.waitForFunction(() => window.treelineOfflineCopy !== undefined, null, { timeout: 30000 });
  await keptWhole(second.page);
  const secondBytes = relay.bytes();
  console.log(`figures: first visit ${firstBytes} bytes, first frame at ${firstMs.toFixed(0)} ms; ` +
              `second visit ${secondBytes} bytes, first frame at ${secondMs.toFixed(0)} ms`);
  console.log(`figures: bodies sent on the first visit ${JSON.stringify(firstByType)}, ` +
              `on the second ${JSON.stringify(bytesByType(service.stderr().slice(logAt)))}`);
  // Every file of the folder once, each as its gzip copy where it has one (what Chromium
  // asks for over plain HTTP), and a little for the headers: nothing came uncompressed,
  // nothing twice; and all of it within 4.4 MB.
  let once = 64 * 1024;
  for (const name of readdirSync(webDir)) {
    if (name.endsWith(".br") || name.endsWith(".gz")) continue;
    const gz = path.join(webDir, name + ".gz");
    let size;
    try { size = statSync(gz).size; } catch { size = statSync(path.join(webDir, name)).size; }
    once += size;
  }
  console.log(`figures: the distribution folder compressed, each file once: ${once} bytes`);
  assert.ok(firstBytes <= once, `the first visit took ${firstBytes} bytes, more than each file once compressed (${once})`);
  assert.ok(firstBytes <= 4.4e6, `the first visit took ${firstBytes} bytes`);
  assert.ok(secondBytes <= 30 * 1024, `the second visit took ${secondBytes} bytes`);
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});

test("without a connection the kept page starts, plays through the menus, and the best is submitted once back online", async () => {
  const context = await browser.newContext();
  try {
    // A fresh install: registration, how-to, a first normal game.
    const online = await openPage(context, relay.url + "/?autoplay=1&miss-at=3&data-dir=/data/&name=offline");
    assert.match(await waitForConsole(online, RESULT, 120000), /^result: mode=0 score=3 best=3 new_record=1 saved=1$/);
    await keptWhole(online.page);
    await waitFor(() => acceptedSubmissions() > 0, 30000, "the first best submitted");
    await savesWritten(online);
    await online.page.close();

    await relay.down();
    await context.setOffline(true);
    const offline = await openPage(context, relay.url + "/?autoplay=1&play-mode=1&miss-at=7&data-dir=/data/&log-level=debug");
    assert.match(await waitForConsole(offline, RESULT, 120000), /^result: mode=1 score=7 best=7 new_record=1 saved=1$/);
    // The result screen's submission cannot reach the service: the best stays pending.
    await waitForConsole(offline, /WEB API : SUBMIT SCORE\(1\) : FAIL/, 60000);
    await savesWritten(offline);
    assert.deepEqual(offline.errors, []);
    await offline.page.close();
    const submittedBefore = acceptedSubmissions();

    await context.setOffline(false);
    await relay.up();
    const back = await openPage(context, relay.url + "/");
    await firstFrame(back);
    await waitFor(() => acceptedSubmissions() > submittedBefore, 60000, "the pending best submitted");
    const answer = await fetch(service.url + "/kestrin/kvs_top100_2_2.php", {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: "kvs=YsjgtyuT&mode=1&reverse=1",
    });
    assert.match(await answer.text(), /<name>offline<\/name><score>7<\/score>/);
    assert.deepEqual(back.errors, []);
  } finally {
    await context.close();
    await relay.up().catch(() => {});
  }
});

test("a new build is taken at the next visit, whole, and kept instead of the old one", async () => {
  const next = makeDist((script) => script + "\nwindow.treelineBuildMark = \"next\";\n");
  const nextService = await startService(next.dir);
  const nextFiles = new Set(readdirSync(next.dir));
  const nextBuild = readFileSync(path.join(next.dir, "treeline.html"), "utf8").match(/treeline-build" content="(\w+)"/)[1];
  const context = await browser.newContext();
  try {
    relay.retarget(service.url);
    const old = await openPage(context, relay.url + "/?autoplay=1&mode=0&miss-at=2&offline=1");
    assert.match(await waitForConsole(old, RESULT, 120000), /score=2 best=2/);
    await keptWhole(old.page);
    const oldBuild = await old.page.evaluate(() => document.querySelector('meta[name="treeline-build"]').content);
    assert.notEqual(oldBuild, nextBuild);
    await old.page.close();

    // What a page runs: its build, its mark, and only hashed files of its build.
    const ran = (p) => p.page.evaluate(() => ({
      build: document.querySelector('meta[name="treeline-build"]').content,
      mark: window.treelineBuildMark,
      files: performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1))
        .filter((n) => /^treeline\.[0-9a-f]{16}\./.test(n)),
    }));
    const checkNext = (seen, when) => {
      assert.equal(seen.build, nextBuild, when);
      assert.equal(seen.mark, "next", when);
      assert.equal(seen.files.length, 3, when + ": " + seen.files.join(" "));
      for (const f of seen.files) assert.ok(nextFiles.has(f), `${when}: ${f} is not of the new build`);
    };

    relay.retarget(nextService.url);
    const fresh = await openPage(context, relay.url + "/?autoplay=1&mode=0&miss-at=2&offline=1");
    assert.match(await waitForConsole(fresh, RESULT, 120000), /score=2/);
    checkNext(await ran(fresh), "the next visit");
    await keptWhole(fresh.page);
    const kept = await fresh.page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
    });
    for (const f of kept) assert.ok(f === "" || nextFiles.has(f), `${f} kept is not of the new build (${kept.join(" ")}; ${[...nextFiles].join(" ")})`);
    await fresh.page.close();

    await relay.down();
    await context.setOffline(true);
    const offline = await openPage(context, relay.url + "/?autoplay=1&mode=0&miss-at=2&offline=1");
    assert.match(await waitForConsole(offline, RESULT, 120000), /score=2/);
    checkNext(await ran(offline), "offline after the new build");
    assert.deepEqual([...old.errors, ...fresh.errors, ...offline.errors], []);
  } finally {
    await context.close();
    await relay.up().catch(() => {});
    relay.retarget(service.url);
    await nextService.stop();
    next.remove();
  }
});

test("every sound of the package decodes in the page, under the game's name, to the samples of the game's file", async () => {
  const p = await openPage(browser, service.url + "/");
  try {
    await firstFrame(p);
    for (const name of readdirSync(soundDir).sort()) {
      // The package's file and the game's own, each decoded by the page's browser.
      const got = await p.page.evaluate(async ([file, original]) => {
        const context = new OfflineAudioContext(1, 1, 44100);
        const decode = async (bytes) => (await context.decodeAudioData(bytes.slice().buffer)).getChannelData(0);
        const packaged = await decode(Module.FS.readFile(file));
        const own = await decode(Uint8Array.from(atob(original), (c) => c.charCodeAt(0)));
        let differing = 0;
        for (let i = 0; i < Math.min(packaged.length, own.length); i++) differing += packaged[i] !== own[i];
        return { packaged: packaged.length, own: own.length, differing };
      }, ["/assets/Sound/" + name, readFileSync(path.join(soundDir, name)).toString("base64")]);
      assert.ok(got.own > 0, name);
      assert.deepEqual(got, { packaged: got.own, own: got.own, differing: 0 }, name);
    }
    assert.deepEqual(p.errors, []);
    assert.deepEqual(p.console.filter((l) => /^sound:/.test(l)), []);
  } finally {
    await p.page.close();
  }
});
