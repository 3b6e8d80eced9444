// Plays a round of the browser build in a headed browser, so that what the
// page plays goes to a real sound device (the PulseAudio server named by
// PULSE_SERVER), and prints what the page did as JSON for tests/web/test_sound.py,
// which records that device:
//   node tests/web/sound_round.mjs SITE chromium|firefox round|first [LONG_HIT_WAV]
// round: the first stroke misses, then the crosshair is brought back onto
// the trunk after every throw until the tree falls. first: a click on the
// trunk starts the round, three strokes are played, and a right click ends it.
// Printed: `started`, the click's wall time, and `strokes`, for each sound the
// page started, its wall time (ms since the epoch), the wall time of the
// first frame presented after it (the stroke's frame) and its length in s.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { GamePage, record_what_happens, serve } from './harness.mjs';

const [site, kind, mode, long_hit] = process.argv.slice(2);
const IDEAL = [180, 155];

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marutawari-heard-'));
  const options = kind === 'firefox'
    ? { browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
        headless: false, args: ['--profile', profile] }
    : { executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: false,
        args: ['--no-first-run', '--disable-gpu', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
               ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])] };
  const browser = await puppeteer.launch(options);
  return { browser, close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

const read = (game, expression) => game.read(expression);

async function wait_until(game, what, expression, timeout_ms = 10000) {
  const until = Date.now() + timeout_ms;
  while (!(await read(game, expression))) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The page's audio contexts, kept for their latencies: what the browser's own
// output adds between a sound's start and the device.
function keep_contexts() {
  window.contexts = [];
  const Made = window.AudioContext;
  window.AudioContext = function (...args) {
    const context = new Made(...args);
    window.contexts.push(context);
    return context;
  };
  window.AudioContext.prototype = Made.prototype;
}

const started_count = 'window.heard.filter((h) => h.event === "start").length';

async function aim_at_ideal(game) {
  const target = await game.surface_point(...IDEAL);
  for (let tries = 0; tries < 5; ++tries) {
    const cross = await game.crosshair();
    if (!cross) return;
    const dx = Math.round(target.x - cross.x), dy = Math.round(target.y - cross.y);
    if (Math.abs(dx) < 1 && Math.abs(dy) < 1) return;
    await game.move_mouse_by(dx, dy);
  }
}

const served = await serve(path.resolve(site), new Set(),
                           { replaced: long_hit ? new Map([['tobaru-hit.wav', fs.readFileSync(long_hit)]]) : new Map() });
const browser = await launch();
let result;
try {
  const tab = await browser.browser.newPage();
  const game = new GamePage(tab);
  game.mouse_at = { x: 0, y: 0 };
  await tab.setViewport({ width: 800, height: 600 });
  tab.on('pageerror', (e) => game.errors.push(`page error: ${e.message}`));
  tab.on('console', (m) => {
    if (m.type() === 'error') game.errors.push(`console error: ${m.text()}`);
  });
  await tab.evaluateOnNewDocument(record_what_happens);
  await tab.evaluateOnNewDocument(keep_contexts);
  // Read through a DevTools session of its own, which is no gesture; Firefox
  // has none, and its evaluate is no click either.
  if (kind === 'firefox') game.read = (expression) => tab.evaluate(expression);
  else game.devtools = await tab.createCDPSession();
  await tab.goto(served.url, { waitUntil: 'load' });
  await wait_until(game, 'the title screen', 'window.presents.length > 0 && !document.getElementById("window").hidden');
  await wait_until(game, 'the sounds fetched', 'performance.getEntriesByType("resource").filter((r) => /tobaru/.test(r.name) && r.responseEnd > 0).length === 2');
  await new Promise((resolve) => setTimeout(resolve, 1000));  // the title is silent
  const started = Date.now();
  if (mode === 'first') {
    await game.click_surface(...IDEAL);
    await wait_until(game, 'three strokes', `${started_count} >= 3`, 15000);
    // The third sound plays out; a right click ends the game before a fourth.
    await new Promise((resolve) => setTimeout(resolve, 600));
    await game.click_surface(20, 20, 'right');
  } else {
    await game.click_surface(20, 20);  // off the trunk: the first stroke misses
    await wait_until(game, 'the first stroke', `${started_count} >= 1`, 5000);
    await aim_at_ideal(game);
    for (let count = 1; count < 13; ++count) {
      await wait_until(game, `stroke ${count + 1}`, `${started_count} >= ${count + 1}`, 5000);
      await aim_at_ideal(game);
    }
    await wait_until(game, 'the result screen', '!document.getElementById("crosshair") || document.getElementById("crosshair").hidden', 10000);
  }
  await new Promise((resolve) => setTimeout(resolve, 1500));  // the last sound plays out; then silence
  const origin = await read(game, 'performance.timeOrigin');
  const heard = await read(game, 'window.heard');
  const presents = await read(game, 'window.presents');
  const strokes = heard.filter((h) => h.event === 'start').map((h) => ({
    at: origin + h.at,
    frame: origin + (presents.find((p) => p >= h.at) ?? h.at),
    duration: h.duration,
    context: h.context,
  }));
  const latency = await read(game, '(() => { const c = window.contexts[0]; return c ? { base: c.baseLatency || 0, output: c.outputLatency || 0 } : null; })()');
  result = { started, strokes, latency, errors: game.errors };
} finally {
  await browser.close();
  served.close();
}
console.log(JSON.stringify(result));
