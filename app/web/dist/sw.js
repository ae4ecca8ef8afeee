// The page's offline copy. One cache per build, filled whole when this worker is
// installed (the first visit, or the first visit after a new build was put up):
// the page, its script, WebAssembly and data under their content-hashed names,
// and the manifest (the icons are kept by the browser when the page is installed). The build's id and file list are written in by
// the build step that makes the distribution folder.
//
// - The page: from the network when it answers (a new build is picked up at
//   once), else the cached page of this build.
// - Hashed names: from any cache (a name stands for one content), else the network.
// - Everything else (the ranking service, the house-ad pages, also when they are
//   opened as pages of their own): the network only.
//
// A page references the hashed script of its own build, which references the
// WebAssembly and data of its own build, so a page never runs files of two
// builds. A cache is only kept when every file arrived and each hashed file's
// content matches its name, and the page is the one of this build.
"use strict";

const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "treeline-" + BUILD;
const PAGE = "./";

function hashedName(name) {
  return /\.[0-9a-f]{16}\.[a-z]+$/.test(name);
}

async function sha256Prefix(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fillCache() {
  const cache = await caches.open(CACHE);
  for (const name of FILES) {
    // Hashed files may come from the browser's cache (they were just loaded by
    // the page); the others are checked with the service.
    const response = await fetch(name, { cache: hashedName(name) ? "default" : "no-cache" });
    if (!response.ok) throw new Error(name + ": " + response.status);
    const body = await response.clone().arrayBuffer();
    if (hashedName(name) && !name.includes("." + (await sha256Prefix(body)) + ".")) {
      throw new Error(name + ": its content does not match its name");
    }
    if (name === PAGE && !new TextDecoder().decode(body).includes('content="' + BUILD + '"')) {
      throw new Error("the page is not of build " + BUILD);
    }
    await cache.put(name, response);
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fillCache().then(() => self.skipWaiting(), async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("treeline-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function page(request) {
  try {
    const response = await fetch(request.url.split("?")[0].split("#")[0], { cache: "no-cache" });
    if (response.ok) return response;
    const kept = await caches.match(PAGE, { cacheName: CACHE });
    return kept || response;
  } catch (error) {
    const kept = await caches.match(PAGE, { cacheName: CACHE });
    if (kept) return kept;
    throw error;
  }
}

async function hashedFile(request, name) {
  const kept = await caches.match(name, { ignoreSearch: true, ignoreVary: true });
  if (kept) return kept;
  return fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length);
  if (name === "" || name === "treeline.html") {
    event.respondWith(page(request));
  } else if (hashedName(name)) {
    event.respondWith(hashedFile(request, name));
  } else if (FILES.includes(name)) {
    event.respondWith(caches.match(name, { cacheName: CACHE, ignoreSearch: true }).then((r) => r || fetch(request)));
  }
});
