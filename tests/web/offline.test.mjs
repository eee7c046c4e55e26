// The page is installable (a manifest with the generated icons) and runs offline after the first
// visit: its service worker keeps every file it needs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launchBrowser, waitForFrames } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

test('the manifest names the game and its icons', async () => {
  const site = await serveSite();
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(site.url);
    const href = await page.getAttribute('link[rel=manifest]', 'href');
    const manifest = await (await page.request.get(new URL(href, site.url).href)).json();
    assert.equal(manifest.name, '专注时光');
    assert.equal(manifest.display, 'standalone');
    // Browsers offer installing only with both of these sizes.
    for (const size of ['192x192', '512x512']) {
      assert.ok(manifest.icons.some((icon) => icon.sizes === size), `no ${size} icon`);
    }
    for (const icon of manifest.icons) {
      const response = await page.request.get(new URL(icon.src, site.url).href);
      assert.equal(response.headers()['content-type'], 'image/png', icon.src);
      const size = (await response.body()).readUInt32BE(16);
      assert.equal(`${size}x${size}`, icon.sizes, icon.src);
    }
  } finally {
    await context.close();
    await site.close();
  }
});

test('after the first visit the page runs with the site gone', async () => {
  const site = await serveSite();
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(site.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitForFrames(page, 3);
    await site.close();

    await page.reload();
    await waitForFrames(page, 3);
    assert.equal(await page.title(), '专注时光');
  } finally {
    await context.close();
    await site.close().catch(() => {});
  }
});
