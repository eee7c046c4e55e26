// The browser build's figures, measured on the built site in headless Chromium (SwiftShader):
//   time from navigation to the first frame, what the first visit downloads (and gzipped), the
//   program's memory, frames a second in the world, and the CPU of a real focus minute (all of
//   Chromium's processes, read from /proc) beside that of an idle page.
// Usage: node tests/web/figures.mjs   (after tools/web.sh; takes about three minutes)
import { gzipSync } from 'node:zlib';
import { readFileSync, readdirSync } from 'node:fs';
import { serveSite, launchBrowser, waitForFrames } from './harness.mjs';

const site = await serveSite();
const browser = await launchBrowser();
const viewport = { width: 540, height: 960 };

// CPU seconds of every process below this one (Chromium's, which playwright started), from /proc;
// /proc counts in clock ticks of 1/100 s.
function childrenCpu() {
  const ticks = 100;
  const children = new Map();
  const cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const fields = readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1].split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
      cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticks);
    } catch {}
  }
  let total = 0;
  const walk = (pid) => {
    for (const child of children.get(pid) ?? []) {
      total += cpu.get(child) ?? 0;
      walk(child);
    }
  };
  walk(process.pid);
  return total;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Time to the first frame and the download, each visit in a fresh profile (nothing cached).
const firstFrames = [];
let download = null;
for (let visit = 0; visit < 3; ++visit) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const bodies = [];
  page.on('response', (response) => bodies.push(response.body().then((b) => b, () => Buffer.alloc(0))));
  await page.goto(site.url);
  await waitForFrames(page, 1);
  firstFrames.push(await page.evaluate(() => Module.groveFirstFrameAt));
  if (!download) {
    await page.waitForLoadState('networkidle');
    const all = await Promise.all(bodies);
    download = {
      files: all.length,
      raw: all.reduce((n, b) => n + b.length, 0),
      gzipped: all.reduce((n, b) => n + gzipSync(b, { level: 9 }).length, 0),
    };
  }
  await context.close();
}
console.log(`first frame after navigation: ${median(firstFrames).toFixed(0)} ms (median of ${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`first visit downloads ${download.files} files: ${(download.raw / 1048576).toFixed(2)} MiB, ${(download.gzipped / 1048576).toFixed(2)} MiB gzipped`);

// The world after a tap, on the real clock: frames a second over ten seconds, and the memory.
{
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(site.url);
  await waitForFrames(page, 3);
  await page.mouse.click(270, 700);
  await page.waitForTimeout(5000);
  const a = await page.evaluate(() => [Module.groveFrames, performance.now()]);
  await page.waitForTimeout(10_000);
  const b = await page.evaluate(() => [Module.groveFrames, performance.now()]);
  const memory = await page.evaluate(() => wasmMemory.buffer.byteLength);
  console.log(`world: ${(((b[0] - a[0]) * 1000) / (b[1] - a[1])).toFixed(1)} frames a second; wasm memory ${(memory / 1048576).toFixed(0)} MiB`);
  await context.close();
}

// A focus session on the real clock: CPU of all of Chromium over 60 s, from 15 s into the session.
{
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(`${site.url}?script=web_focus_minute.script&clock=real`);
  await waitForFrames(page, 3);
  await page.waitForTimeout(22_000);
  const before = childrenCpu();
  const f0 = await page.evaluate(() => Module.groveFrames);
  await page.waitForTimeout(60_000);
  const after = childrenCpu();
  const f1 = await page.evaluate(() => Module.groveFrames);
  console.log(`focus minute in the browser: ${(after - before).toFixed(2)} s CPU (all of Chromium), ${f1 - f0} frames`);
  await context.close();
}

// The floor: Chromium showing a page with an empty WebGL 2 canvas and nothing running, over 60 s.
{
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.setContent('<canvas width="540" height="960"></canvas><script>document.querySelector("canvas").getContext("webgl2")</script>');
  await page.waitForTimeout(5000);
  const before = childrenCpu();
  await page.waitForTimeout(60_000);
  console.log(`floor, an idle page with a WebGL 2 canvas: ${(childrenCpu() - before).toFixed(2)} s CPU a minute`);
  await context.close();
}

await browser.close();
await site.close();
