// What leaves the page for the user: the focus history's export as a download, the full privacy
// policy as a page of the site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { siteAndBrowser, scriptOutcome } from './harness.mjs';

const shared = siteAndBrowser();

test('the focus history export is downloaded as a CSV file', async () => {
  const context = await shared.browser.newContext({ acceptDownloads: true, viewport: { width: 540, height: 960 } });
  try {
    const page = await context.newPage();
    const download = page.waitForEvent('download', { timeout: 120_000 });
    await page.goto(`${shared.site.url}?script=web_export.script`);
    const file = await download;
    assert.match(file.suggestedFilename(), /^grove-focus-history-\d{4}-\d{2}-\d{2}\.csv$/);
    const text = await readFile(await file.path(), 'utf8');
    assert.ok(text.startsWith('\uFEFF'), 'UTF-8 with a byte order mark');
    assert.equal(await scriptOutcome(page, 60_000), 'grove: passed');
  } finally {
    await context.close();
  }
});

test('the privacy policy opens as a page of the site', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  try {
    const page = await context.newPage();
    const opened = context.waitForEvent('page', { timeout: 120_000 });
    await page.goto(`${shared.site.url}?script=web_policy.script`);
    const policy = await opened;
    await policy.waitForLoadState();
    assert.equal(policy.url(), `${shared.site.url}Pages/privacy.html`);
    assert.match(await policy.content(), /隐私/);
  } finally {
    await context.close();
  }
});
