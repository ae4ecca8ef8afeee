// What the browser tests share: our ranking service serving the built page on a
// free loopback port (one of TREELINE_PORT_RANGE=LOW-HIGH when that is set), and
// Debian's Chromium driven headless with software WebGL.
//
//   startService()            { url, stderr(), stop() }: treeline-ranking --web-root <page folder>
//   launchBrowser()           a Chromium browser (close it when done)
//   openPage(browser, url)    { page, console: [], errors: [] } in a 320 x 568 window at 2x
//   waitForConsole(p, re, ms) the first console line matching re (rejects after ms)
//   desktopScreenshot(args)   a PNG (Buffer) of the desktop game drawn offscreen
//
// Where things are: TREELINE_WEB_DIR (default build/web/app), TREELINE_RANKING_BINARY
// and TREELINE_BINARY (default build/default/...), CHROMIUM (default /usr/bin/chromium).

import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const webDir = process.env.TREELINE_WEB_DIR || path.join(root, "build/web/app");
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

function startServiceOn(port, dir) {
  const child = spawn(rankingBinary, ["--port", String(port), "--db", path.join(dir, "ranking.db"), "--web-root", webDir,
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

export async function startService() {
  const dir = mkdtempSync(path.join(tmpdir(), "treeline-web-"));
  // A port of the range may be taken between the choice and the service's bind: then another.
  let started, url;
  for (let attempt = 0; ; attempt++) {
    const port = await choosePort();
    started = startServiceOn(port, dir);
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
