// The page as a phone shows it: 360x640 at 2x pixels with touch. The canvas fills the view at the
// device's pixels and follows a rotation; a tap starts the game; a hidden page gets no frames, so a
// focus countdown waits.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteAndBrowser, waitForFrames, pixelAt, setHidden } from './harness.mjs';

const shared = siteAndBrowser();

const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function canvasFit(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { pixels: [canvas.width, canvas.height], box: [box.x, box.y, box.width, box.height] };
  });
}

// Warm (the login title card) or blue (the sky over the world) at the top of the screen.
const warm = ([r, , b]) => r > b + 20;
const blue = ([r, , b]) => b > r + 20;

test('on a phone the canvas fits, follows a rotation, and a tap starts the game', async () => {
  const context = await shared.browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(shared.site.url);
    await waitForFrames(page, 3);
    assert.deepEqual(await canvasFit(page), { pixels: [720, 1280], box: [0, 0, 360, 640] });
    assert.ok(warm(await pixelAt(page, 360, 220)), 'the login card is shown');

    await page.touchscreen.tap(180, 460);
    const started = async () => blue(await pixelAt(page, 360, 220));
    for (let i = 0; i < 50 && !(await started()); ++i) await page.waitForTimeout(200);
    assert.ok(await started(), 'the world is shown after the tap');

    await page.setViewportSize({ width: 640, height: 360 });
    const frames = await page.evaluate(() => Module.groveFrames);
    await waitForFrames(page, frames + 3);
    await page.waitForFunction(() => document.getElementById('canvas').width === 1280, null, { timeout: 10_000 });
    assert.deepEqual(await canvasFit(page), { pixels: [1280, 720], box: [0, 0, 640, 360] });
  } finally {
    await context.close();
  }
});

test('a hidden page runs no frames until it shows again', async () => {
  const context = await shared.browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(shared.site.url);
    const shown = await waitForFrames(page, 5);
    await setHidden(page, true);
    const hiddenAt = await page.evaluate(() => Module.groveFrames);
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => Module.groveFrames), hiddenAt);
    assert.ok(hiddenAt >= shown);

    await setHidden(page, false);
    await waitForFrames(page, hiddenAt + 5, 10_000);
  } finally {
    await context.close();
  }
});

// A focus session on the real clock pays focus each second; hidden, it pays nothing and its
// countdown waits; shown again, it goes on.
test('a hidden page\'s focus session waits', async () => {
  const context = await shared.browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(`${shared.site.url}?script=web_focus_minute.script&clock=real`);
    const focus = () =>
      page.evaluate(() => {
        try {
          return JSON.parse(new TextDecoder().decode(FS.readFile('/saves/MoneyData.json'))).focus;
        } catch {
          return null;
        }
      });
    await page.waitForFunction(
      () => {
        try {
          return JSON.parse(new TextDecoder().decode(FS.readFile('/saves/MoneyData.json'))).focus >= 10002;
        } catch {
          return false;
        }
      },
      null,
      { timeout: 60_000, polling: 100 },
    );
    await setHidden(page, true);
    const hiddenAt = await focus();
    await page.waitForTimeout(4000);
    assert.ok((await focus()) <= hiddenAt + 1, 'at most the second under way is paid while hidden');
    await setHidden(page, false);
    const shownAt = await focus();
    await page.waitForTimeout(4000);
    assert.ok((await focus()) >= shownAt + 2, 'the session goes on once shown');
  } finally {
    await context.close();
  }
});
