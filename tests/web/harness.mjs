// What the browser tests share: our ranking service serving the built page on a
// free loopback port (one of TREELINE_PORT_RANGE=LOW-HIGH when that is set), and
// Debian's Chromium driven headless with software WebGL.
//
//   startService(dir, {db})   { url, stderr(), stop() }: treeline-ranking --web-root dir (default the page folder),
//                             on a SQLite file of its own, or on the PostgreSQL database of the URL db
//   launchBrowser()           a Chromium browser (close it when done)
//   openPage(browser, url)    { page, console: [], errors: [] } in a 320 x 568 window at 2x
//   waitForConsole(p, re, ms) the first console line matching re (rejects after ms)
//   desktopScreenshot(args)   a PNG (Buffer) of the desktop game drawn offscreen
//   startRelay(url)           a byte-counting loopback relay to url that can go down and up again
//   makeDist(change)          a distribution folder of another build: the linker's script changed by
//                             change(text), made by the build's own step (remove it when done)
//   desktopMissing()          null when the desktop game is built, else one line saying what to build
//
// Where things are: TREELINE_WEB_DIR (default build/web/dist, the distribution folder), TREELINE_RANKING_BINARY
// and TREELINE_BINARY (default build/default/...), CHROMIUM (default /usr/bin/chromium), and
// TREELINE_WEB_BUILD_DIR (default build/web/app: what the linker wrote).

import { spawn, execFileSync } from "node:child_process";
import net, { createServer } from "node:net";
import { accessSync, constants, copyFileSync, mkdtempSync, rmSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const webDir = process.env.TREELINE_WEB_DIR || path.join(root, "build/web/dist");
const linkedDir = process.env.TREELINE_WEB_BUILD_DIR || path.join(root, "build/web/app");
const rankingBinary = process.env.TREELINE_RANKING_BINARY || path.join(root, "build/default/server/treeline-ranking");
const gameBinary = process.env.TREELINE_BINARY || path.join(root, "build/default/app/treeline");

// A port for the service: 0 (the service picks a free one), or with TREELINE_PORT_RANGE=LOW-HIGH
// one of that range that is free now.
async function choosePort() {
  const spec = process.env.TREELINE_PORT_RANGE;
  if (!spec) return 0;
  const m = spec.match(/^(\d+)-(\d+)$/);
  const low = m ? Number(m[1]) : 0, high = m ? Number(m[2]) : 0;
  if (!m || low < 1 || high > 65535 || low > high) throw new Error(`TREELINE_PORT_RANGE=${spec} is not LOW-HIGH`);
  const span = high - low + 1, start = process.pid % span;
  for (let k = 0; k < span; k++) {
    const port = low + ((start + k) % span);
    const free = await new Promise((resolve) => {
      const probe = createServer();
      probe.once("error", () => resolve(false));
      probe.listen(port, "127.0.0.1", () => probe.close(() => resolve(true)));
    });
    if (free) return port;
  }
  throw new Error(`no free port in TREELINE_PORT_RANGE=${spec}`);
}

function startServiceOn(port, dir, root, db) {
  // The store: a SQLite file of this service's own folder, or the database of a URL
  // (PostgreSQL), whose secret file is then kept in the same folder.
  const store = db ? ["--db", db, "--secret-file", path.join(dir, "ranking.secret")]
                   : ["--db", path.join(dir, "ranking.db")];
  const child = spawn(rankingBinary, ["--port", String(port), ...store, "--web-root", root,
                                      "--threads", "2"], { stdio: ["ignore", "pipe", "pipe"] });
  let err = "";
  child.stderr.on("data", (d) => { err += d; });
  const url = new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("the ranking service did not start: " + err)), 15000);
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/listening on ([\d.]+):(\d+)/);
      if (m) { clearTimeout(timer); resolve(`http://${m[1]}:${m[2]}`); }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error("the ranking service exited " + code + ": " + err)); });
  });
  return { child, url, stderr: () => err };
}

// The service on loopback, serving root; with db (a PostgreSQL URL) on that database.
export async function startService(root = webDir, { db } = {}) {
  const dir = mkdtempSync(path.join(tmpdir(), "treeline-web-"));
  // A port of the range may be taken between the choice and the service's bind: then another.
  let started, url;
  for (let attempt = 0; ; attempt++) {
    const port = await choosePort();
    started = startServiceOn(port, dir, root, db);
    try {
      url = await started.url;
      break;
    } catch (e) {
      if (port === 0 || attempt >= 4) { rmSync(dir, { recursive: true, force: true }); throw e; }
    }
  }
  const child = started.child;
  return {
    url,
    stderr: started.stderr,
    stop: async () => {
      child.kill("SIGTERM");
      await new Promise((r) => (child.exitCode !== null ? r() : child.on("exit", r)));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
           "--autoplay-policy=no-user-gesture-required"],
  });
}

export async function openPage(browserOrContext, url) {
  const page = await browserOrContext.newPage({ viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 });
  const console = [];
  const errors = [];
  page.on("console", (m) => console.push(m.text()));
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("dialog", (d) => d.dismiss());
  await page.goto(url);
  return { page, console, errors };
}

export async function waitForConsole(p, re, ms) {
  const start = Date.now();
  for (;;) {
    const line = p.console.find((l) => re.test(l));
    if (line) return line;
    if (p.errors.length) throw new Error("page error: " + p.errors.join("; "));
    if (Date.now() - start > ms) throw new Error(`no console line like ${re} within ${ms} ms; last: ` +
                                                 p.console.slice(-5).join(" | "));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The browser build alone (scripts/web) has no desktop game to compare with.
export function desktopMissing() {
  try {
    accessSync(gameBinary, constants.X_OK);
    return null;
  } catch {
    return `no desktop game at ${path.relative(root, gameBinary)}: build it first ` +
      "(cmake --preset default && cmake --build --preset default --target treeline)";
  }
}

export function desktopScreenshot(args) {
  const dir = mkdtempSync(path.join(tmpdir(), "treeline-shot-"));
  try {
    const file = path.join(dir, "shot.png");
    execFileSync(gameBinary, ["--window", "640x1136", "--screenshot", file, "--data-dir", dir, ...args], {
      env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" },
      stdio: "ignore",
      timeout: 60000,
    });
    return readFileSync(file);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// A loopback relay in front of url that counts the bytes crossing it both ways,
// and can go down and come back on the same port (a lost and regained connection).
//
//   startRelay(url)   { url, bytes(), reset(), down(), up(), retarget(url), stop() }
export async function startRelay(target) {
  let { port: targetPort, hostname } = new URL(target);
  const sockets = new Set();
  let bytes = 0;
  const server = net.createServer((client) => {
    const upstream = net.connect(Number(targetPort), hostname);
    sockets.add(client);
    sockets.add(upstream);
    const count = (d) => { bytes += d.length; };
    client.on("data", count);
    upstream.on("data", count);
    client.pipe(upstream);
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); sockets.delete(client); sockets.delete(upstream); };
    client.on("error", end);
    upstream.on("error", end);
    client.on("close", end);
    upstream.on("close", end);
  });
  const listen = (port) => new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => { server.off("error", reject); resolve(server.address().port); });
  });
  const port = await listen(0);
  const close = () => new Promise((resolve) => {
    for (const s of sockets) s.destroy();
    sockets.clear();
    server.close(() => resolve());
  });
  return {
    url: `http://127.0.0.1:${port}`,
    bytes: () => bytes,
    reset: () => { bytes = 0; },
    // Later connections go to url; the open ones are closed (a server put in the old one's place).
    retarget: (url) => {
      ({ port: targetPort, hostname } = new URL(url));
      for (const s of sockets) s.destroy();
      sockets.clear();
    },
    down: close,
    up: () => listen(port),
    stop: close,
  };
}

export function makeDist(change) {
  const dir = mkdtempSync(path.join(tmpdir(), "treeline-build-"));
  const linked = path.join(dir, "linked");
  execFileSync("mkdir", [linked]);
  for (const f of ["treeline.html", "treeline.wasm", "treeline.data"]) copyFileSync(path.join(linkedDir, f), path.join(linked, f));
  writeFileSync(path.join(linked, "treeline.js"), change(readFileSync(path.join(linkedDir, "treeline.js"), "utf8")));
  const out = path.join(dir, "dist");
  execFileSync("python3", [path.join(root, "app/web/make_dist.py"), linked, path.join(root, "app/web/dist"),
                           path.join(root, "app/web/icons"), out], { stdio: "ignore" });
  return { dir: out, remove: () => rmSync(dir, { recursive: true, force: true }) };
}
