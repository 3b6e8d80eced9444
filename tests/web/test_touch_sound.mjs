// Sound on a touch screen: a finger's touchstart is no gesture to a browser,
// so the page's sound must start from the tap's touchend (headless Chromium).
//   node --test tests/web/test_touch_sound.mjs   (MARUTAWARI_WEB_DIR: the site, default build/web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { GamePage, launch_chromium, serve } from './harness.mjs';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.env.MARUTAWARI_WEB_DIR || path.join(source, 'build/web'));

let chromium, server;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run scripts/build-web`);
  server = await serve(site);
  chromium = await launch_chromium();
});
after(async () => {
  if (chromium) await chromium.close();
  if (server) server.close();
});

test('a tap that starts a round starts the sound, and the first stroke is heard', async () => {
  const game = await GamePage.open(chromium.browser, server.url,
                                   { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await game.until('the title screen', 'window.presents.length > 0 && !document.getElementById("window").hidden');
  const start = await game.surface_point(180, 150);
  await game.tab.touchscreen.tap(start.x, start.y);
  assert.notEqual(await game.awaited('window.sound_started(1)'), -1, 'the first stroke within five seconds');
  const [first] = await game.read('window.heard');
  assert.equal(first.context, 'running', 'the sound plays, not into a suspended context');
  assert.deepEqual(game.errors, []);
  await game.close();
});
