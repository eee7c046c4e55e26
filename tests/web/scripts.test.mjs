// The game's own automation scripts, run in the page on the virtual clock: the title tells the end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteAndBrowser, scriptOutcome } from './harness.mjs';

const shared = siteAndBrowser();

async function runScript(name, viewport = { width: 540, height: 960 }) {
  const context = await shared.browser.newContext({ viewport });
  const page = await context.newPage();
  try {
    await page.goto(`${shared.site.url}?script=${encodeURIComponent(name)}`);
    return await scriptOutcome(page, 150_000);
  } finally {
    await context.close();
  }
}

// The login, the cultivation scene's panels and money, the layout at the phone's size and a focus
// session paused and reset: the same scripts the desktop runs.
for (const name of ['login_start.script', 'cashier_login.script', 'layout.script', 'focus_pause_reset.script']) {
  test(`${name} passes in the page`, async () => {
    assert.equal(await runScript(name), 'grove: passed');
  });
}

test('a failed expectation is the title, with the runner\'s message', async () => {
  const title = await runScript('web_expect_fails.script');
  assert.match(title, /^grove: failed: .*NoSuchPanelAnywhere/);
});

// The name is a key into scripts/: a path or an address is refused before anything is fetched.
for (const name of ['../index.html', '/etc/passwd', 'http://127.0.0.2/x.script', 'sub/x.script', '..script', 'a..b.script']) {
  test(`the script name ${JSON.stringify(name)} is refused`, async () => {
    const before = shared.site.requests.length;
    const title = await runScript(name);
    assert.match(title, /^grove: failed: /);
    const fetched = shared.site.requests.slice(before).filter((p) => p.startsWith('/scripts/'));
    assert.deepEqual(fetched, []);
  });
}
