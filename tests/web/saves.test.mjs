// Saves kept by the browser: a second visit finds the first one's progress, and a second tab open on
// the same saves says so and writes nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteAndBrowser, scriptOutcome, keptSaves, waitForFrames } from './harness.mjs';

const shared = siteAndBrowser();

const viewport = { width: 540, height: 960 };
const focusOf = (money) => JSON.parse(money).focus;
// The kept files but the first tab's own log, which it may add to meanwhile.
const saveFiles = (kept) => Object.fromEntries(Object.entries(kept).filter(([path]) => !path.endsWith('.log')));

test('a second visit finds the first visit\'s progress', async () => {
  const context = await shared.browser.newContext({ viewport });
  try {
    const first = await context.newPage();
    // A session paused and reset on the virtual clock: the desktop run of it ends on 10038 focus.
    await first.goto(`${shared.site.url}?script=focus_pause_reset.script`);
    assert.equal(await scriptOutcome(first, 150_000), 'grove: passed');
    await first.close();

    const second = await context.newPage();
    await second.goto(shared.site.url);
    await waitForFrames(second, 3);
    const money = await second.evaluate(() => new TextDecoder().decode(FS.readFile('/saves/MoneyData.json')));
    assert.equal(focusOf(money), 10038);
    assert.equal(focusOf((await keptSaves(second))['/saves/MoneyData.json']), 10038);
  } finally {
    await context.close();
  }
});

test('a second tab on the same saves shows a notice and does not write', async () => {
  const context = await shared.browser.newContext({ viewport });
  try {
    const first = await context.newPage();
    await first.goto(shared.site.url);
    await waitForFrames(first, 3);
    assert.equal(await first.isVisible('#second-tab'), false);
    const keptBefore = saveFiles(await keptSaves(first));
    assert.ok(Object.keys(keptBefore).length > 0, 'the first tab keeps its saves');

    const second = await context.newPage();
    // The second tab earns focus on its own; none of it may reach the kept saves.
    await second.goto(`${shared.site.url}?script=focus_pause_reset.script`);
    assert.equal(await scriptOutcome(second, 150_000), 'grove: passed');
    assert.equal(await second.isVisible('#second-tab'), true);
    assert.match(await second.textContent('#second-tab'), /另一个标签页/);
    const local = await second.evaluate(() => new TextDecoder().decode(FS.readFile('/saves/MoneyData.json')));
    assert.equal(focusOf(local), 10038);
    assert.deepEqual(saveFiles(await keptSaves(second)), keptBefore);
  } finally {
    await context.close();
  }
});
