// What every browser test shares: the built site served on the loopback address, and Debian's
// Chromium, headless, drawing WebGL 2 on SwiftShader (no GPU here).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

const root = resolve(fileURLToPath(import.meta.url), '../../..');
export const siteDir = resolve(process.env.GROVE_WEB_SITE ?? join(root, 'build-web/site'));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.script': 'text/plain; charset=utf-8',
};

// Scripts of the tests' own, served beside the site's (they are not part of it).
const testScripts = join(dirname(fileURLToPath(import.meta.url)), 'scripts');

/** Serves the site on 127.0.0.1 at a free port; resolves to { url, close, requests }. */
export async function serveSite(dir = siteDir) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(dir, path.endsWith('/') ? path + 'index.html' : path));
    requests.push(path);
    if (file !== dir && !file.startsWith(dir + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const own = path.startsWith('/scripts/') ? join(testScripts, path.slice('/scripts/'.length)) : null;
      const body = await readFile(own && existsSync(own) ? own : file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const close = () => {
    const closed = new Promise((ok) => server.close(ok));
    server.closeAllConnections();
    return closed;
  };
  return { url, requests, close };
}

function chromiumPath() {
  if (process.env.GROVE_CHROMIUM) return process.env.GROVE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  throw new Error('no Chromium found: install Debian\'s chromium (tools/web.sh does) or set GROVE_CHROMIUM');
}

/** Debian's Chromium, headless, on SwiftShader, reaching nothing but the test's own server. */
export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--use-gl=angle',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
      '--disable-renderer-backgrounding',
      '--disable-background-timer-throttling',
    ],
  });
}

/** Serves the site and starts the browser before a file's tests, and ends both after them:
 *  resolves `{ site, browser }` on the object it returns. */
export function siteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

/** Waits until the page's title says how its script ended, and returns that title. */
export async function scriptOutcome(page, timeoutMs) {
  await page.waitForFunction(() => document.title.startsWith('grove: '), null, { timeout: timeoutMs, polling: 200 });
  return page.title();
}

/** Waits until the program has run `count` frames (more than it had when asked, with `after`). */
export async function waitForFrames(page, count, timeoutMs = 60_000) {
  await page.waitForFunction((n) => (window.Module?.groveFrames ?? 0) >= n, count, { timeout: timeoutMs, polling: 50 });
  return page.evaluate(() => window.Module.groveFrames);
}

/** What IndexedDB keeps of the saves folder: file path to text (folders left out). */
export function keptSaves(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/saves');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) return resolve({});
          const files = {};
          const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
          cursor.onerror = () => reject(cursor.error);
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) return resolve(files);
            if (c.value.contents) files[c.key] = new TextDecoder().decode(c.value.contents);
            c.continue();
          };
        };
      }),
  );
}

/** The colour [r, g, b] at device pixel (x, y) of a screenshot of `page`, decoded by the page itself. */
export async function pixelAt(page, x, y) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(
    async ({ png, x, y }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
    },
    { png, x, y },
  );
}

/** Makes the page look hidden (or shown again) to its code, as switching away from a tab does. */
export function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
