// Verified scores from the browser: autoplay games in the page take their seed from
// our ranking service, submit their best and send its play record, and the service's
// replay (the desktop build's own game code) reaches the same score, so each result is
// listed with the verified mark. And the seeded game decides the same on the desktop
// and in the page: the same seed prints the same result line in both.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startService, launchBrowser, openPage, waitForConsole, desktopMissing } from "./harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const gameBinary = process.env.TREELINE_BINARY || path.join(root, "build/default/app/treeline");
const RESULT = /^result: mode=(\d+) /;
const PROOF = /^play proof(?: refused)?: /;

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

// The rows of a list of ours (with each result's verified mark), as name -> { score, verified }.
async function verifiedList(mode, on = service) {
  const answer = await fetch(on.url + "/treeline/kvs_top100_verified.php", {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: `kvs=YsjgtyuT&mode=${mode}&reverse=1`,
  });
  assert.equal(answer.status, 200, "the service answers its verified list");
  const rows = new Map();
  for (const item of (await answer.text()).matchAll(/<item>(.*?)<\/item>/gs)) {
    const field = (name) => (item[1].match(new RegExp(`<${name}>(.*?)</${name}>`, "s")) || [])[1];
    rows.set(field("name"), { score: Number(field("score")), verified: field("verified") });
  }
  return rows;
}

// One autoplay game of the page in a context of its own (a fresh install: its own
// account and saves), registered under name; the result line and the proof's line.
// The game goes at the display's pace (paced=1), so its frame times are a real
// display's and their sum no longer than the time since its seed was issued; with a
// mode and a service the autoplay registers the account and takes its seed ticket
// before the game starts.
// Also the seeds the service issued to the page and the records its proofs carried.
async function playInPage(mode, missAt, name, on = service) {
  const context = await browser.newContext();
  const seeds = [];
  const records = [];
  context.on("response", async (r) => {
    if (!r.url().endsWith("/treeline/play_seed.php") || r.status() !== 200) return;
    const value = (await r.text()).match(/<value>(\d+)<\/value>/);
    if (value) seeds.push(Number(value[1]));
  });
  context.on("request", (r) => {
    if (!r.url().endsWith("/treeline/play_proof.php")) return;
    const record = new URLSearchParams(r.postData() || "").get("record");
    if (record) records.push(Buffer.from(record, "base64url"));
  });
  try {
    const p = await openPage(context, on.url +
      `/?autoplay=1&paced=1&mode=${mode}&miss-at=${missAt}&name=${encodeURIComponent(name)}`);
    const result = await waitForConsole(p, RESULT, 180000);
    const proof = await waitForConsole(p, PROOF, 120000);
    assert.deepEqual(p.errors, [], name);
    return { result, proof, seeds, records };
  } finally {
    await context.close();
  }
}

test("twenty autoplay games in the page over the four ranked modes verify on the service", async () => {
  // Five games a mode, each missing at another tree (Lv99: level), two pages at a time.
  const games = [];
  for (let mode = 0; mode < 4; mode++) {
    for (let k = 0; k < 5; k++) games.push({ mode, missAt: 2 + k + (mode === 3 ? 1 : 0), name: `w${mode}g${k}` });
  }
  const played = new Map();
  for (let i = 0; i < games.length; i += 2) {
    const batch = games.slice(i, i + 2);
    const outcomes = await Promise.all(batch.map((g) => playInPage(g.mode, g.missAt, g.name)));
    batch.forEach((g, j) => played.set(g.name, { ...g, ...outcomes[j] }));
  }
  for (const [name, g] of played) {
    const score = Number(g.result.match(/ score=(\d+) /)[1]);
    assert.match(g.result, new RegExp(`^result: mode=${g.mode} score=\\d+ best=${score} new_record=1 `), name);
    assert.equal(g.proof, "play proof: verified", `${name}: ${g.result}`);
    // The record the page sent: "TLPR", version 1, the mode, and a seed the service issued to it.
    assert.equal(g.records.length, 1, name);
    const record = g.records[0];
    assert.equal(record.subarray(0, 4).toString("latin1"), "TLPR", name);
    assert.equal(record[4], 1, name);
    assert.equal(record[5], g.mode, name);
    assert.ok(g.seeds.includes(record.readUInt32LE(6)), `${name}: seed ${record.readUInt32LE(6)} of ${g.seeds}`);
    g.score = score;
  }
  for (let mode = 0; mode < 4; mode++) {
    const rows = await verifiedList(mode);
    for (const g of [...played.values()].filter((x) => x.mode === mode)) {
      assert.deepEqual(rows.get(g.name), { score: g.score, verified: "1" }, `${g.name} in the list of mode ${mode}`);
    }
  }
  // Every proof's outcome is in the service's log, and none was refused.
  assert.doesNotMatch(service.stderr(), /path=\/treeline\/play_proof\.php status=422/);
});

test("a seeded game ends the same on the desktop and in the page", async (t) => {
  // Under CI a missing desktop game is a failure of the run, not a reason to skip.
  const missing = desktopMissing();
  if (missing && !process.env.CI) return t.skip(missing);
  assert.equal(missing, null);
  // The challenge's match (its opponent, its outcome, its points) is drawn from the seed
  // as the courses are; the ranked modes' results come from the same courses (no miss
  // planned: the player crosses what the course lets it cross).
  const cases = [
    ["0", "7", null], ["1", "11", "6"], ["2", "3", "5"], ["3", "5", "14"], ["13", "3", null], ["13", "9", "4"],
  ];
  for (const [mode, seed, missAt] of cases) {
    const dir = mkdtempSync(path.join(tmpdir(), "treeline-seeded-"));
    let desktop;
    try {
      desktop = execFileSync(gameBinary, ["--headless", "--autoplay", "--offline", "--mode", mode, "--seed", seed,
                                          ...(missAt ? ["--miss-at", missAt] : []), "--data-dir", dir],
                             { encoding: "utf8", timeout: 120000 })
        .split("\n").find((l) => RESULT.test(l));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    const p = await openPage(browser, service.url +
      `/?autoplay=1&offline=1&mode=${mode}&seed=${seed}` + (missAt ? `&miss-at=${missAt}` : ""));
    const page = await waitForConsole(p, RESULT, 180000);
    assert.equal(page, desktop, `mode ${mode} seed ${seed}`);
    assert.deepEqual(p.errors, []);
    await p.page.close();
  }
});

test("games in the page verify on a service over PostgreSQL", async () => {
  // A throw-away cluster of this test's own; under root it runs as another user,
  // who must reach its folder inside ours.
  const folder = mkdtempSync(path.join(tmpdir(), "treeline-web-pg-"));
  chmodSync(folder, 0o711);
  const cluster = path.join(folder, "cluster");
  const script = path.join(root, "scripts/pg-cluster");
  let shared;
  try {
    const url = execFileSync(script, ["start", cluster], { encoding: "utf8", timeout: 120000 }).split("\n")[0];
    shared = await startService(undefined, { db: url });
    const games = [{ mode: 0, missAt: 4, name: "pg0" }, { mode: 3, missAt: 3, name: "pg3" }];
    const outcomes = await Promise.all(games.map((g) => playInPage(g.mode, g.missAt, g.name, shared)));
    for (const [i, g] of games.entries()) {
      const { result, proof } = outcomes[i];
      assert.equal(proof, "play proof: verified", `${g.name}: ${result}`);
      const score = Number(result.match(/ score=(\d+) /)[1]);
      assert.deepEqual((await verifiedList(g.mode, shared)).get(g.name), { score, verified: "1" }, g.name);
    }
  } finally {
    await shared?.stop();
    try {
      execFileSync(script, ["stop", cluster], { encoding: "utf8", timeout: 120000 });
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
});
