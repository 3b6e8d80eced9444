// The browser build as a player meets it: the built site served on localhost,
// headless Chromium, or Firefox ESR for the tests marked for both, gestures
// made only with the mouse.
//   node --test tests/web/test_web.mjs   (MARUTAWARI_WEB_DIR: the site, default build/web;
//                                          MARUTAWARI_BROWSER=firefox: in Firefox)
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { GamePage, browser_name, download_size, launch_browser, read_ppm, serve } from './harness.mjs';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.env.MARUTAWARI_WEB_DIR || path.join(source, 'build/web'));
const golden = (name) => read_ppm(path.join(source, 'tests/golden', name));

// The stored round (tests/golden_test.cpp): where the cursor stands at each
// stroke; the last point holds for every later one. Misses at the 1st and 5th.
const golden_aims = [[10, 10], [180, 100], [198, 60], [170, 22], [300, 150], [180, 150]];
const golden_outcomes = ['miss', 'hit', 'hit', 'hit', 'miss', ...Array(12).fill('hit')];

// Firefox runs what an engine of its own may do differently: the pictures,
// the round, input in the waits, leaving the lock, touch and the offline
// copy. The rest needs Chromium's DevTools protocol, or tests the page alone.
const firefox = browser_name === 'firefox';
const both = test;
const chromium_only = firefox ? () => {} : test;
const chromium_describe = firefox ? () => {} : describe;

let chromium, server;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run scripts/build-web`);
  server = await serve(site);
  chromium = await launch_browser();
});
after(async () => {
  if (chromium) await chromium.close();
  if (server) server.close();
});

async function open_game(viewport) {
  const game = await GamePage.open(chromium.browser, server.url, viewport);
  await game.until('the title screen', 'window.presents.length > 0 && !document.getElementById("window").hidden');
  return game;
}

function wav_duration(name) {
  const bytes = fs.readFileSync(path.join(site, name));
  const rate = bytes.readUInt32LE(24), block = bytes.readUInt16LE(32);
  const data = bytes.indexOf('data', 12, 'latin1');
  return bytes.readUInt32LE(data + 4) / block / rate;
}

// Which of the two sounds a started source played, told by its length.
function sound_names(heard) {
  const hit = wav_duration('tobaru-hit.wav'), miss = wav_duration('tobaru-suka.wav');
  return heard.filter((h) => h.event === 'start').map((h) =>
    (Math.abs(h.duration - hit) < Math.abs(h.duration - miss) ? 'hit' : 'miss'));
}

// The share of the time between two task times the page's main thread was busy.
function busy_percent(before, after, digits) {
  if (!before || !after) return 'n/a (not measured in this browser)';
  return `${((100 * (after.busy - before.busy)) / (after.at - before.at)).toFixed(digits)} %`;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

// The surface pixel under a point of the viewport, as the page maps it: CSS
// pixels to the canvas's device pixels, then whole game pixels.
const in_hit_band = ([x, y]) => x >= 167 && x <= 198 && y >= 22 && y <= 194;

// Whether the strokes a player held still for came out as the thrown
// crosshair says: a hit only where it landed on the trunk.
function assert_held_strokes(outcomes, held, start) {
  assert.equal(outcomes[0], 'hit', 'the first stroke, on the trunk, hits');
  assert.notDeepEqual(held[0], start, 'the hit threw the crosshair');
  for (let i = 1; i < outcomes.length; ++i) {
    assert.equal(outcomes[i], in_hit_band(held[i - 1]) ? 'hit' : 'miss',
                 `stroke ${i + 1} with the crosshair held on (${held[i - 1]})`);
  }
}

function surface_pixel_at(c, point) {
  const device = (v, corner) => Math.floor((v - corner) * c.ratio + 1e-6);
  return [Math.floor(device(point.x, c.left) / c.device_scale) - 10,
          Math.floor(device(point.y, c.top) / c.device_scale) - 10];
}

// Moves the game's cursor onto surface pixel (x, y) by moving the mouse by
// the distance, as a player would, correcting by a CSS pixel where the
// browser's whole-pixel motion fell short. Returns where the crosshair is.
async function aim_at(game, x, y) {
  const c = await game.client();
  const target = await game.surface_point(x, y);
  let cross = await game.crosshair();
  await game.move_mouse_by(target.x - cross.x, target.y - cross.y);
  for (let tries = 0; tries < 4; ++tries) {
    cross = await game.crosshair();
    const [gx, gy] = surface_pixel_at(c, cross);
    if (gx === x && gy === y) break;
    await game.move_mouse_by(Math.sign(x - gx), Math.sign(y - gy));
  }
  assert.deepEqual(surface_pixel_at(c, cross), [x, y], `the crosshair on surface pixel (${x}, ${y})`);
  return cross;
}

// Plays a round that the caller has started with the cursor on aims[0]:
// after each stroke sounds, the crosshair is brought to the next aim (the last
// one holds; with no aims the mouse is held still). Stops after `strokes`
// strokes or when the round leaves play.
// Returns the crosshair's distance from the last aim after each stroke (a
// throw), in game pixels; with no aims, the surface pixel the crosshair
// stands on after each stroke.
async function play_strokes(game, aims, strokes = Infinity) {
  const c = await game.client();
  const throws = [];
  const held = [];
  let count = 0;
  while (count < strokes) {
    const sounded = await game.awaited(`window.sound_started(${count + 1})`);
    assert.notEqual(sounded, -1, `stroke ${count + 1} within five seconds`);
    if (sounded === count) break;  // the round left play
    assert.equal(sounded, count + 1, `stroke ${sounded} sounded before aim ${count + 1} was taken up`);
    count = sounded;
    const cross = await game.crosshair();
    if (cross === null) break;  // the felling stroke: the swing is over
    if (!aims) {
      held.push(surface_pixel_at(c, cross));
      continue;
    }
    const before = await game.surface_point(...aims[Math.min(count - 1, aims.length - 1)]);
    throws.push(Math.hypot(cross.x - before.x, cross.y - before.y) / c.scale);
    if (count < strokes) await aim_at(game, ...aims[Math.min(count, aims.length - 1)]);
  }
  return aims ? throws : held;
}

describe('title screen', () => {
  for (const [scale, viewport] of [[1, { width: 400, height: 300 }], [2, { width: 800, height: 600 }]]) {
    both(`equals the Linux title pixel for pixel at scale ${scale}`, async () => {
      const game = await open_game(viewport);
      assert.equal((await game.client()).scale, scale);
      const { picture, crisp } = await game.surface_picture();
      assert.equal(picture.differences(golden('title.ppm')), '');
      assert.ok(crisp, 'every game pixel is one square of one colour');
      // The window's face and sunken edge round the surface.
      const face = await game.read(`(() => {
        const canvas = document.getElementById('client');
        const c = canvas.getContext('2d');
        const at = (x, y) => Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3)).join(',');
        return [at(2, 2), at(8, 100), at(267, 100)];
      })()`);
      assert.deepEqual(face, ['192,192,192', '128,128,128', '255,255,255']);
      assert.equal(await game.read('document.title'), 'ころぽランド 『ざくろの丸太割』');
      assert.equal(await game.read('document.getElementById("caption").textContent.trim().replace("×", "")'),
                   'ころぽランド 『ざくろの丸太割』');
      if (scale === 2) {
        const before = await game.task_time();
        await new Promise((resolve) => setTimeout(resolve, 2000));
        const after = await game.task_time();
        console.log(`idle: the page's main thread busy ${busy_percent(before, after, 2)} on the title screen`);
      }
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }
});

describe('fractional display scales and zoom', () => {
  const ratios = [1.25, 1.5, 1.75, 2.5];
  const sizes = [{ width: 1366, height: 768 }, { width: 1200, height: 500 }];
  for (const ratio of ratios) {
    for (const size of sizes) {
      test(`at ${ratio} on ${size.width} x ${size.height} every game pixel is one solid square`, async () => {
        const game = await open_game({ ...size, deviceScaleFactor: ratio });
        const c = await game.client();
        assert.equal(c.ratio, ratio);
        assert.ok(Number.isInteger(c.device_scale) && c.device_scale >= 1);
        const { picture, crisp } = await game.surface_picture();
        assert.equal(picture.differences(golden('title.ppm')), '');
        assert.ok(crisp, `${c.device_scale} device pixels a side, on the device pixel grid`);
        assert.deepEqual(game.errors, []);
        await game.close();
      });
    }
  }

  // At ratio 2 these put the window's corner on half a CSS pixel.
  for (const size of [{ width: 700, height: 500 }, { width: 640, height: 480 }, { width: 701, height: 500 }]) {
    both(`at 2 on ${size.width} x ${size.height} every game pixel is one solid square, and a click counts where it is drawn`, async () => {
      const game = await open_game({ ...size, deviceScaleFactor: 2 });
      const { picture, crisp } = await game.surface_picture();
      assert.equal(picture.differences(golden('title.ppm')), '');
      assert.ok(crisp, 'on the device pixel grid');
      // The last row of the hit band, at the whole CSS pixel nearest its middle.
      await game.click_surface(180, 194);
      await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
      assert.equal(await game.awaited('window.sound_started(1)'), 1);
      assert.deepEqual(sound_names(await game.read('window.heard')), ['hit']);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  // The edges of the hit band, at a ratio where game pixels are 1.6 CSS pixels.
  chromium_only('strokes hit and miss at the trunk\'s very edges at 1.25', async () => {
    const game = await open_game({ width: 1200, height: 500, deviceScaleFactor: 1.25 });
    const aims = [[166, 100], [167, 22], [198, 194], [199, 100]];
    await game.click_surface(...aims[0]);
    await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
    await play_strokes(game, aims, aims.length);
    assert.deepEqual(sound_names(await game.read('window.heard')), ['miss', 'hit', 'hit', 'miss']);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  // Game pixels of 0.8 CSS pixels: some rows hold no whole CSS pixel, and a
  // mouse points between them.
  for (const [x, y, outcome] of [[180, 194, 'hit'], [180, 195, 'miss'], [198, 100, 'hit'], [199, 100, 'miss']]) {
    chromium_only(`a click at the middle of surface pixel (${x}, ${y}) at 1.25 on 390 x 844 is a ${outcome}`, async () => {
      const game = await open_game({ width: 390, height: 844, deviceScaleFactor: 1.25 });
      const c = await game.client();
      assert.equal(c.device_scale, 1);
      await game.click(c.left + (10 + x + 0.5) * c.scale, c.top + (10 + y + 0.5) * c.scale);
      await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
      assert.equal(await game.awaited('window.sound_started(1)'), 1);
      assert.deepEqual(sound_names(await game.read('window.heard')), [outcome]);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  chromium_only('a zoom lays the window out again in whole device pixels', async () => {
    const game = await open_game({ width: 1366, height: 768, deviceScaleFactor: 1 });
    // A browser zoom of 150 % is a device pixel ratio of 1.5 on a viewport of 2/3 the size.
    await game.tab.setViewport({ width: 911, height: 512, deviceScaleFactor: 1.5 });
    await game.until('the new layout', `(() => {
      const canvas = document.getElementById('client');
      return Math.abs(canvas.getBoundingClientRect().width * 1.5 / canvas.width - 3) < 0.01;
    })()`);
    const { picture, crisp } = await game.surface_picture();
    assert.equal(picture.differences(golden('title.ppm')), '');
    assert.ok(crisp);
    await game.close();
  });

  chromium_only('without page.css the window still works: a click starts a round and hits where it points', async () => {
    const bare = await serve(site, new Set(['page.css']));
    const game = await GamePage.open(chromium.browser, bare.url, { width: 800, height: 600, deviceScaleFactor: 1.5 });
    try {
      await game.until('the title screen', 'window.presents.length > 0 && !document.getElementById("window").hidden');
      await game.click_surface(180, 150);
      await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
      await play_strokes(game, [[180, 150]], 2);
      assert.deepEqual(sound_names(await game.read('window.heard')), ['hit', 'hit']);
    } finally {
      await game.close();
      bare.close();
    }
  });
});

describe('on a phone: touch only', () => {
  both('a tap starts a round, a drag moves the crosshair like a trackpad, and the throw holds', async () => {
    const game = await open_game({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const touch = game.tab.touchscreen;
    const start = await game.surface_point(180, 150);
    await touch.tap(start.x, start.y);
    await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
    assert.deepEqual(surface_pixel_at(await game.client(), await game.crosshair()), [180, 150]);
    // The first stroke hits where the tap was and throws the crosshair; the
    // finger stays off the screen, so the next stroke lands where it was thrown.
    const held = await play_strokes(game, null, 2);
    assert_held_strokes(sound_names(await game.read('window.heard')), held, [180, 150]);
    // A drag anywhere moves the crosshair by as much as the finger moved.
    const c = await game.client();
    const cross = await game.crosshair();
    const target = await game.surface_point(180, 150);
    // Centred on the screen: the throw goes any way, and a drag must stay on
    // the screen (Firefox refuses a touch off it).
    const by = { x: Math.round(target.x - cross.x), y: Math.round(target.y - cross.y) };
    const from = { x: Math.round(195 - by.x / 2), y: Math.round(422 - by.y / 2) };
    const to = { x: from.x + by.x, y: from.y + by.y };
    await touch.touchStart(from.x, from.y);
    await touch.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    await touch.touchMove(to.x, to.y);
    await touch.touchEnd();
    const moved = await game.crosshair();
    assert.ok(Math.abs(moved.x - cross.x - (to.x - from.x)) < 1 && Math.abs(moved.y - cross.y - (to.y - from.y)) < 1,
              `moved from ${JSON.stringify(cross)} to ${JSON.stringify(moved)}`);
    assert.deepEqual(surface_pixel_at(c, moved), [180, 150]);
    const heard = await game.read('window.heard.filter((h) => h.event === "start").length');
    assert.equal(await game.awaited(`window.sound_started(${heard + 1})`), heard + 1);
    assert.equal(sound_names(await game.read('window.heard')).at(-1), 'hit', 'the dragged crosshair hits');
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});

chromium_describe('a viewport smaller than the window', () => {
  // Where the window and the viewport stand, in CSS pixels of the viewport.
  const boxes = (game) => game.read(`(() => {
    const r = document.getElementById('window').getBoundingClientRect();
    const d = document.documentElement;
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: d.clientWidth, height: d.clientHeight };
  })()`);

  // Scrolls the page as the player would, by the wheel or by dragging a
  // finger up and left across the screen until it goes no further, and
  // returns where the window stands then.
  async function scroll_to_the_end(game, source) {
    let now = await boxes(game);
    if (source === 'mouse') {
      await game.devtools.send('Input.synthesizeScrollGesture', {
        x: Math.floor(now.width / 2), y: Math.floor(now.height / 2),
        xDistance: -1000, yDistance: -1000, gestureSourceType: 'mouse', speed: 2000,
      });
      return boxes(game);
    }
    const touch = game.tab.touchscreen;
    for (let drags = 0; drags < 10; ++drags) {
      const from = { x: now.width - 10, y: now.height - 10 };
      await touch.touchStart(from.x, from.y);
      for (let step = 1; step <= 4; ++step) await touch.touchMove(from.x - 20 * step, from.y - 20 * step);
      await touch.touchEnd();
      const next = await boxes(game);
      if (next.left === now.left && next.top === now.top) break;
      now = next;
    }
    return now;
  }

  // Headless Chromium's phone emulation scrolls for no synthesised finger,
  // so the phone is a touch screen of a phone's size in a desktop browser.
  for (const [what, viewport, source] of [
    ['240 x 200 with a mouse wheel', { width: 240, height: 200 }, 'mouse'],
    ['a 240 x 320 touch screen with a finger', { width: 240, height: 320, hasTouch: true }, 'touch'],
  ]) {
    test(`${what}: the page scrolls to every edge of the window, and the surface hits where it points`, async () => {
      const game = await open_game(viewport);
      const start = await boxes(game);
      assert.ok(start.right > start.width, `the window is wider than the viewport: ${JSON.stringify(start)}`);
      assert.ok(start.left >= 0 && start.top >= 0, `its top left corner in view: ${JSON.stringify(start)}`);
      const end = await scroll_to_the_end(game, source);
      assert.ok(end.right <= end.width + 0.5 && end.bottom <= end.height + 0.5,
                `its bottom right corner in view: ${JSON.stringify(end)}`);
      assert.ok(Number.isInteger((await game.client()).device_scale));
      // Scrolled, the surface still takes the point under the pointer.
      const p = await game.surface_point(180, 150);
      if (source === 'touch') await game.tab.touchscreen.tap(p.x, p.y);
      else await game.click(p.x, p.y);
      await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
      const c = await game.client(), cross = await game.crosshair();
      assert.deepEqual(surface_pixel_at(c, cross), [180, 150], JSON.stringify({ p, c, cross, end }));
      assert.notEqual(await game.awaited('window.sound_started(1)'), -1);
      assert.deepEqual(sound_names(await game.read('window.heard')), ['hit']);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  test('a throw past the viewport\'s edge goes on past it: held still, the next stroke misses', async () => {
    const game = await open_game({ width: 240, height: 200 });
    // The whole hit band in view, so wherever the cursor is out of view it is off the trunk.
    const c0 = await game.client();
    const band_top = await game.surface_point(167, 22), band_bottom = await game.surface_point(198, 194);
    const v = await boxes(game);
    await game.read(`window.scrollBy(${Math.round((band_top.x + band_bottom.x - v.width) / 2)},
                                     ${Math.round((band_top.y + band_bottom.y - v.height) / 2)})`);
    const c = await game.client();
    assert.ok(c.left !== c0.left || c.top !== c0.top, 'the page scrolled');
    const top_left = await game.surface_point(167, 22), bottom_right = await game.surface_point(198, 194);
    assert.ok(top_left.x >= 0 && top_left.y >= 0 && bottom_right.x < v.width && bottom_right.y < v.height,
              `the hit band in view: ${JSON.stringify({ top_left, bottom_right, v })}`);
    const in_view = (p) => p.x >= 0 && p.y >= 0 && p.x < v.width && p.y < v.height;
    // Each aim on a row of its own, so no row is cut through and the tree stands.
    const rows = Array.from({ length: 16 }, (_, i) => 30 + 10 * i);
    // Every stroke counted by its sound: a click off the surface lets the
    // page's sound start, and the round waits until both are ready to play.
    await game.click(2, 2);
    await game.until('the sounds', 'window.decoded === 2', 5000);
    await game.click_surface(182, rows[0]);
    await game.until('the lock', 'document.pointerLockElement === document.body', 3000);
    let strokes = 0, aims = 1, past_edge = 0;
    for (let throws = 0; throws < 30 && past_edge < 3; ++throws) {
      // Strokes until one hits and throws the cursor (at once, when the last
      // stroke held still hit).
      while ((await game.read('window.moves.length')) === throws) {
        assert.equal(await game.awaited(`window.sound_started(${strokes + 1})`), strokes + 1, `stroke ${strokes + 1}`);
        strokes += 1;
      }
      assert.equal(sound_names(await game.read('window.heard'))[strokes - 1], 'hit');
      // Where the game threw it, and where the page shows it.
      const moves = await game.read('window.moves');
      assert.equal(moves.length, throws + 1, `one throw a hit: ${JSON.stringify(moves)}`);
      const [tx, ty] = moves[throws];
      const thrown = { x: c.left + tx / c.ratio, y: c.top + ty / c.ratio };
      const cross = await game.crosshair();
      assert.ok(Math.abs(cross.x - thrown.x) < 0.5 && Math.abs(cross.y - thrown.y) < 0.5,
                `the crosshair ${JSON.stringify(cross)} where it was thrown, ${JSON.stringify(thrown)}`);
      const away = await game.read('!document.getElementById("away").hidden');
      assert.equal(away, !in_view(thrown), 'an arrow on the edge exactly when the cursor is out of view');
      // Held still: the next stroke is decided where the cursor truly is.
      const at = surface_pixel_at(c, thrown);
      assert.equal(await game.awaited(`window.sound_started(${strokes + 1})`), strokes + 1, `stroke ${strokes + 1}`);
      strokes += 1;
      const outcome = sound_names(await game.read('window.heard'))[strokes - 1];
      assert.equal(outcome, in_hit_band(at) ? 'hit' : 'miss', `held at surface pixel (${at}) after a throw`);
      if (!in_view(thrown)) {
        past_edge += 1;
        assert.equal(outcome, 'miss', `thrown out of view to (${at})`);
      }
      // A hit threw it again: the next throw is taken from there.
      if (outcome === 'hit') continue;
      await aim_at(game, 182, rows[aims++ % rows.length]);
    }
    assert.ok(past_edge > 0, 'a throw went past the viewport\'s edge');
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});

describe('a whole round', () => {
  let game, result, heard, throws, presents, strokes, clicked_at, busy_in_round;

  before(async () => {
    game = await open_game({ width: 800, height: 600 });
    // The click that starts the round puts the cursor on the first aim.
    clicked_at = await game.read('performance.now()');
    const busy_before = await game.task_time();
    await game.click_surface(...golden_aims[0]);
    await game.until('the pointer locked onto the page', 'document.pointerLockElement === document.body', 3000);
    const locked_at = await game.crosshair();
    // The player counts the strokes as the page sounds them and takes up
    // each aim the moment the stroke before it has sounded.
    throws = await play_strokes(game, golden_aims);
    strokes = throws.length + 1;
    busy_in_round = busy_percent(busy_before, await game.task_time(), 1);
    await game.until('the result screen', '!document.pointerLockElement', 10000);
    // The result screen is drawn once the fall is over; let its last frame land.
    await game.until('a still screen', `(() => {
      const last = window.presents[window.presents.length - 1];
      return performance.now() - last > 300;
    })()`, 10000);
    result = await game.surface_picture();
    heard = await game.read('window.heard');
    presents = await game.read('window.presents');
    game.locked_at = locked_at;
  });

  test('the click that starts it locks the pointer and the page draws the crosshair', () => {
    assert.ok(game.locked_at, 'a crosshair while locked');
  });

  test('its result screen equals the stored one pixel for pixel', () => {
    assert.equal(result.picture.differences(golden('round-result.ppm')), '');
    assert.ok(result.crisp);
  });

  test('the pointer is released on the result screen', async () => {
    assert.equal(await game.locked(), false);
    assert.equal(await game.crosshair(), null);
  });

  test('every throw lands within 200 game pixels of the hit', () => {
    const after_hits = throws.filter((_, i) => golden_outcomes[i] === 'hit');
    assert.ok(after_hits.length >= 10, `${after_hits.length} throws seen`);
    for (const d of after_hits) assert.ok(d <= 200, `a throw of ${d} px`);
    assert.ok(after_hits.some((d) => d > 0), 'the cursor was thrown');
    const after_misses = throws.filter((_, i) => golden_outcomes[i] === 'miss');
    assert.deepEqual(after_misses, [0, 0], 'a miss leaves the cursor where it is');
  });

  test('the sounds come in the order of the strokes, each cutting off the last', () => {
    assert.deepEqual(sound_names(heard), golden_outcomes);
    const starts = heard.filter((h) => h.event === 'start');
    // Firefox's context states are the sound's own business; shown, not asked.
    if (firefox) console.log(`sound: Firefox's audio context at each start: ${[...new Set(starts.map((h) => h.context))]}`);
    else assert.ok(starts.every((h) => h.context === 'running'), 'the audio ran after the first click');
    for (let i = 1; i < starts.length; ++i) {
      const stop = heard.find((h) => h.event === 'stop' && h.id === starts[i - 1].id);
      assert.ok(stop && stop.at <= starts[i].at, `sound ${i} cut off sound ${i - 1}`);
    }
  });

  test('no page errors', () => {
    assert.deepEqual(game.errors, []);
  });

  test('pacing: 50 ms steps (figures only)', () => {
    // The swing loop's steps, from the first frame of play to the felling stroke.
    const felled = heard.filter((h) => h.event === 'start').at(-1).at;
    const steps = presents.filter((t) => t > clicked_at && t <= felled);
    const periods = steps.slice(1).map((t, i) => t - steps[i]);
    const mean = periods.reduce((a, b) => a + b, 0) / periods.length;
    const p99 = percentile(periods.map((p) => Math.abs(p - 50)), 99);
    console.log(`pacing: ${periods.length} steps over ${strokes} strokes, mean period ` +
                `${mean.toFixed(3)} ms, p99 deviation ${p99.toFixed(2)} ms; the page's main ` +
                `thread busy ${busy_in_round} of the round`);
    assert.ok(periods.length > 100);
  });

  after(async () => { if (game) await game.close(); });
});

describe('input inside the waits', () => {
  // The game takes its input through the page's queue; the test notes when,
  // and how many frames had been put on the screen by then.
  async function open_noting_input() {
    const game = await open_game({ width: 800, height: 600 });
    await game.read(`(() => {
      const take = Module.page.take_input;
      window.taken = [];
      // When the page's own listener saw each release, in frames too.
      window.seen = [];
      document.addEventListener('mouseup', () => window.seen.push({ frames: window.presents.length }), true);
      Module.page.take_input = (deadline) => {
        const input = take(deadline);
        if (input) window.taken.push({ at: input.at, when: performance.now(), frames: window.presents.length });
        return input;
      };
    })()`);
    return game;
  }

  // Releases dispatched by DevTools, stamped with a moment of the page's clock.
  function release_at(game, origin, ms) {
    const at = { x: game.mouse_at.x, y: game.mouse_at.y, button: 'left', clickCount: 1 };
    return [game.devtools.send('Input.dispatchMouseEvent', { ...at, type: 'mousePressed', timestamp: (origin + ms - 1) / 1000 }),
            game.devtools.send('Input.dispatchMouseEvent', { ...at, type: 'mouseReleased', timestamp: (origin + ms) / 1000 })];
  }

  // The page is made busy from just after a step's frame until well after
  // the step's deadline (at most 50 ms after the frame), as a slow page or
  // machine would be, and one release comes in meanwhile, stamped before or
  // after the deadline. A trial counts when the browser handed the release
  // to the page before the wait woke, so it was in the queue when the wait
  // looked, after the deadline.
  chromium_only('a release that came before a step\'s deadline is taken in that wait even when read after it; one after it waits', async () => {
    const game = await open_noting_input();
    await game.click_surface(20, 20);  // a round of misses that goes on
    await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
    const origin = await game.read('performance.timeOrigin');
    const trials = { early: 0, late: 0 };
    for (let attempt = 0; attempt < 40 && (trials.early < 2 || trials.late < 2); ++attempt) {
      const kind = attempt % 2 === 0 ? 'early' : 'late';
      const count = await game.read('window.presents.length');
      await game.until('a new step', `window.presents.length > ${count}`, 3000, 1);
      const { step, frames, taken, heard } = await game.read(`({ step: window.presents.at(-1),
        frames: window.presents.length, taken: window.taken.length, heard: window.seen.length })`);
      const busy = game.devtools.send('Runtime.evaluate', { expression: `(() => {
        window.busy_from = performance.now();
        while (performance.now() < ${step} + 70) {}
      })()` });
      await Promise.all([busy, ...release_at(game, origin, step + (kind === 'early' ? 40 : 56))]);
      await game.until('the release taken', `window.taken.length > ${taken}`, 3000);
      const r = await game.read(`({ from: window.busy_from, taken: window.taken[${taken}],
                                   seen: window.seen[${heard}], next: window.presents.find((p) => p > ${step}) })`);
      // The release may also reach the page before the busy script starts: it
      // is then taken at once, and the trial shows nothing.
      if (r.from > step + 35 || r.next < r.from || r.seen.frames !== frames ||
          r.taken.when < r.from) continue;
      trials[kind] += 1;
      assert.ok(r.taken.when > step + 50, 'read after the deadline');
      if (kind === 'early') assert.equal(r.taken.frames, frames, `taken in its wait: ${JSON.stringify(r)}`);
      else assert.ok(r.taken.frames > frames, `taken in the next wait: ${JSON.stringify(r)}`);
    }
    console.log(`input: trials with the page busy across a deadline: ${trials.early} early, ${trials.late} late`);
    assert.ok(trials.early >= 1 && trials.late >= 1, `trials: ${JSON.stringify(trials)}`);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  // The page is busy for 300 ms across the deadline of a stroke after a
  // miss. Meanwhile the mouse moves onto the trunk before the deadline and
  // off it again after it: the stroke hits, as on a desktop, whose pointer is
  // wherever the mouse had taken it at the stroke, though the page is handed
  // the moves only after the deadline.
  // Raw updates come as soon as the page is free; plain moves (all there is
  // on a page served over plain HTTP) wait for the next frame.
  const page_js = fs.readFileSync(path.join(site, 'page.js'));
  for (const [moves, replaced] of [
    ['raw updates', new Map()],
    ['moves only', new Map([['page.js', Buffer.concat([Buffer.from('delete window.onpointerrawupdate;\n'), page_js])]])],
  ]) chromium_only(`a stroke after a long task reads the cursor where the moves before its deadline left it (${moves})`, async () => {
    const host = await serve(site, new Set(), { replaced });
    for (let attempt = 1; ; ++attempt) {
      const game = await GamePage.open(chromium.browser, host.url, { width: 800, height: 600 });
      try {
        await game.until('the title screen', 'window.presents.length > 0 && !document.getElementById("window").hidden');
        await game.click_surface(20, 100);  // misses, a stroke every 32 steps
        await game.until('the lock', 'document.pointerLockElement === document.body', 3000);
        for (const n of [1, 2]) assert.equal(await game.awaited(`window.sound_started(${n})`), n);
        const second = (await game.read('window.heard')).filter((h) => h.event === 'start')[1].at;
        const origin = await game.read(`(() => {
          window.handed = [];
          for (const type of ['pointerrawupdate', 'pointermove']) {
            document.addEventListener(type, () => window.handed.push(performance.now()), true);
          }
          return performance.timeOrigin;
        })()`);
        const { scale } = await game.client();
        const dx = (180 - 20) * scale;
        const at = { ...game.mouse_at };
        // The frame of the step before the stroke: the stroke reads the cursor
        // at that step's deadline.
        const step = await game.until('the step before the stroke',
                                      `window.presents.find((p) => p > ${second} + 1600 - 75)`, 5000, 1);
        const deadline = Math.floor(step) + 50;
        const move = (x, ms) => game.devtools.send('Input.dispatchMouseEvent',
          { type: 'mouseMoved', x, y: at.y, timestamp: (origin + deadline + ms) / 1000 });
        const busy = game.devtools.send('Runtime.evaluate', { expression: `(() => {
          window.busy_from = performance.now();
          while (performance.now() < ${deadline} + 250) {}
        })()` });
        await Promise.all([busy, move(at.x + dx / 3, -24), move(at.x + (2 * dx) / 3, -20), move(at.x + dx, -9),
                           move(at.x, 30)]);
        game.mouse_at = at;
        assert.equal(await game.awaited('window.sound_started(3)'), 3);
        const r = await game.read('({ from: window.busy_from, handed: window.handed[0] })');
        // Counts only when the page was busy from before the moves, and was
        // handed them after the deadline.
        if (!(r.from < deadline - 30 && r.handed > deadline)) {
          assert.ok(attempt < 3, `no trial in ${attempt} attempts: ${JSON.stringify({ ...r, deadline })}`);
          continue;
        }
        assert.deepEqual(sound_names(await game.read('window.heard')), ['miss', 'miss', 'hit'],
                         JSON.stringify({ ...r, deadline }));
        assert.deepEqual(game.errors, []);
        break;
      } finally {
        await game.close();
      }
    }
    await host.close();
  });

  both('releases across the waits, and the cost of waiting (figures only)', async () => {
    const game = await open_noting_input();
    await game.click_surface(20, 20);
    await game.until('the round', '!document.getElementById("crosshair").hidden', 3000);
    // The player holds still for two seconds: what the page costs in a round.
    const before = await game.task_time();
    await game.awaited('new Promise((resolve) => setTimeout(resolve, 2000))');
    const busy = busy_percent(before, await game.task_time(), 2);
    // 100 releases at random moments of the steps.
    for (let i = 0; i < 100; ++i) {
      await new Promise((resolve) => setTimeout(resolve, Math.random() * 50));
      await game.tab.mouse.down();
      await game.tab.mouse.up();
    }
    await game.until('all taken', 'window.taken.length >= 100', 5000);
    const { taken, presents } = await game.read('({ taken: window.taken, presents: window.presents })');
    let in_wait = 0;
    const lag = [], late = [];
    for (const t of taken) {
      // The frame of the next step; taken before it was put on the screen.
      const next = presents.findIndex((p) => p > t.at + 1);
      if (next < 0 || t.frames <= next) in_wait += 1;
      else late.push({ ...t, next: presents[next], before: presents[next - 1] });
      lag.push(t.when - t.at);
    }
    console.log(`input: ${in_wait} of ${taken.length} releases taken in the wait they arrived in; ` +
                `taken ${percentile(lag, 50).toFixed(1)} ms after arriving (median), ${Math.max(...lag).toFixed(1)} ms at most; ` +
                `the page's main thread busy ${busy} of a round held still` +
                (late.length ? `; late: ${JSON.stringify(late)}` : ''));
    await game.close();
  });
});

describe('leaving and ending', () => {
  // Esc, a tab switch and a frozen page all take the lock away mid-round.
  for (const [how, leave] of [
    ['Esc', async (game) => game.read('document.exitPointerLock()')],
    ['a switch to another tab and a frozen page', async (game) => {
      const other = await chromium.browser.newPage();
      await other.bringToFront();
      await game.until('the lock lost', 'document.pointerLockElement === null', 3000);
      await game.devtools.send('Page.setWebLifecycleState', { state: 'frozen' });
      await other.close();
      await game.tab.bringToFront();
      await game.devtools.send('Page.setWebLifecycleState', { state: 'active' });
    }],
  ].slice(0, firefox ? 1 : 2)) {  // Firefox has no frozen pages to ask for
    both(`after ${how} the throw still holds, and a click on the surface locks again`, async () => {
      const game = await open_game({ width: 800, height: 600 });
      // The round starts with the cursor on the trunk: the first stroke hits.
      await game.click_surface(180, 150);
      await game.until('the lock', 'document.pointerLockElement === document.body', 3000);
      await leave(game);
      await game.until('the lock left', 'document.pointerLockElement === null', 3000);
      // The player holds the mouse still: after the first hit every stroke
      // misses, because the game's cursor was thrown off the trunk.
      const before = await game.read('window.heard.filter((h) => h.event === "start").length');
      const held = await play_strokes(game, null, before + 3);
      const outcomes = sound_names(await game.read('window.heard'));
      assert.equal(outcomes.length, 3, outcomes.join());
      assert_held_strokes(outcomes, held, [180, 150]);
      assert.notEqual(await game.crosshair(), null, 'the page still draws the game\'s cursor');
      // A click with the game's cursor on the surface locks again. The
      // browser's pointer cannot leave the page, so the player brings the
      // crosshair to the nearest part of the surface.
      const [gx, gy] = surface_pixel_at(await game.client(), await game.crosshair());
      await aim_at(game, Math.min(Math.max(gx, 5), 250), Math.min(Math.max(gy, 5), 206));
      const p = await game.crosshair();
      await game.tab.mouse.down();
      await game.tab.mouse.up();
      await game.until('the lock again', 'document.pointerLockElement === document.body', 3000);
      assert.deepEqual(await game.crosshair(), p, 'the click did not move the cursor');
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  chromium_only('a right click on the surface ends the game and offers to start it again', async () => {
    const game = await open_game({ width: 800, height: 600 });
    await game.click_surface(20, 20);
    await game.until('the lock', 'document.pointerLockElement === document.body', 3000);
    await game.until('a swing', 'window.presents.length > 5');
    await game.click_surface(20, 20, 'right');
    await game.until('the end', '!document.getElementById("notice").hidden', 3000);
    assert.equal(await game.read('document.getElementById("window").hidden'), true);
    assert.equal(await game.locked(), false);
    assert.match(await game.read('document.getElementById("notice-text").textContent'), /ended/);
    const count = await game.read('window.presents.length');
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await game.read('window.presents.length'), count, 'nothing is drawn any more');
    // Starting again loads a new game.
    const button = await game.read(`(() => {
      const r = document.getElementById('again').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    await Promise.all([game.tab.waitForNavigation({ waitUntil: 'load' }), game.click(button.x, button.y)]);
    await game.until('the title again', 'window.presents.length > 0 && !document.getElementById("window").hidden');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  chromium_only('the browser\'s context menu is refused over the surface only', async () => {
    const game = await open_game({ width: 800, height: 600 });
    const middle_of = (id) => game.read(`(() => {
      const r = document.getElementById('${id}').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    const caption = await middle_of('caption');
    // The right button on the surface ends the game, so it comes last but one.
    for (const [where, point, refused] of [
      ['the caption', caption, false],
      ['the page round the window', { x: 5, y: 5 }, false],
      ['the surface', await game.surface_point(20, 20), true],
      ['the notice', null, false],
    ]) {
      const at = point || await middle_of('notice-text');
      const before = await game.read('window.menus.length');
      await game.click(at.x, at.y, 'right');
      const menu = await game.until('the menu', `window.menus[${before}]`, 3000);
      assert.equal(menu.refused, refused, `over ${where} (${menu.target})`);
      if (where === 'the surface') await game.until('the end', '!document.getElementById("notice").hidden', 3000);
      else if (where !== 'the notice') assert.equal(await game.read('document.getElementById("window").hidden'), false);
    }
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  chromium_only('the close button ends the game', async () => {
    const game = await open_game({ width: 800, height: 600 });
    const close = await game.read(`(() => {
      const r = document.getElementById('close').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    await game.click(close.x, close.y);
    await game.until('the end', '!document.getElementById("notice").hidden', 3000);
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});

describe('a site with a file missing', { concurrency: true }, () => {
  // Runs `check` on a game served without `file`, and cleans up whatever happens.
  async function without(file, check) {
    const bare = await serve(site, new Set([file]));
    let game;
    try {
      game = await GamePage.open(chromium.browser, bare.url);
      await check(game);
    } finally {
      if (game) await game.close();
      bare.close();
    }
  }

  // The notice the player is left with, once it names a failure.
  async function failure_notice(game, timeout_ms = 10000) {
    await game.until('the message', `(() => {
      const b = document.getElementById('again');
      return b && !b.hidden;
    })()`, timeout_ms);
    return game.read(`(() => {
      const n = document.getElementById('notice').getBoundingClientRect();
      return { text: document.getElementById('notice-text').textContent,
               button: document.getElementById('again').textContent,
               window_hidden: document.getElementById('window').hidden,
               left: n.left, right: n.right, width: document.documentElement.clientWidth };
    })()`);
  }

  const phone = { width: 320, height: 568 };
  const wasm = fs.readFileSync(path.join(site, 'marutawari.wasm'));
  // Each case: how the site is served, what the notice must say. All on a
  // 320-pixel-wide viewport, where the notice must fit.
  for (const [what, hidden, options, says, timeout_ms, loaded = 'domcontentloaded'] of [
    ['marutawari.wasm missing', ['marutawari.wasm'], {}, /marutawari\.wasm could not be loaded \(HTTP 404/],
    ['marutawari.js missing', ['marutawari.js'], {}, /marutawari\.js could not be loaded \(HTTP 404/],
    ['page.js missing', ['page.js'], {}, /page\.js could not be loaded \(HTTP 404/],
    ['a module page.js imports missing', ['layout.js'], {}, /layout\.js could not be loaded \(HTTP 404/],
    ['marutawari.wasm refused (not a program)', [], { replaced: new Map([['marutawari.wasm', Buffer.from('<html>no</html>')]]) },
     /marutawari\.wasm is not a program this browser can run \(HTTP 200/],
    ['marutawari.wasm truncated (not a program)', [], { replaced: new Map([['marutawari.wasm', wasm.subarray(0, wasm.length >> 1)]]) },
     /marutawari\.wasm is not a program this browser can run \(HTTP 200/],
    ['marutawari.wasm cut off by the server', [], { cut: new Set(['marutawari.wasm']) },
     /marutawari\.wasm could not be loaded \(HTTP 200.*cut off/],
    ['marutawari.wasm stalled after its headers', [], { stalled: new Set(['marutawari.wasm']) },
     /marutawari\.wasm could not be loaded \(HTTP 200.*nothing for 15 s/, 30000],
    ['marutawari.js stalled after its headers', [], { stalled: new Set(['marutawari.js']) },
     /marutawari\.js could not be loaded \(HTTP 200.*nothing for 15 s/, 30000],
    ['page.js stalled after its headers', [], { stalled: new Set(['page.js']) },
     /page\.js could not be loaded \(no answer within 20 s/, 35000, null],
  ]) {
    chromium_only(`${what}: the page says which file and what the server said, and offers to reload`, async () => {
      const bare = await serve(site, new Set(hidden), options);
      const game = await GamePage.open(chromium.browser, bare.url, phone, { waitUntil: loaded });
      try {
        // Something shows at once, before the program is there.
        const loading = await game.until('a notice', `(() => {
          const n = document.getElementById('notice');
          return n && !n.hidden && document.getElementById('notice-text').textContent;
        })()`);
        assert.ok(loading.length > 0, 'a loading notice at once');
        const notice = await failure_notice(game, timeout_ms);
        assert.match(notice.text, says);
        assert.match(notice.button, /Reload/);
        assert.equal(notice.window_hidden, true);
        assert.ok(notice.left >= 0 && notice.right <= notice.width, `the notice fits: ${JSON.stringify(notice)}`);
      } finally {
        await game.close();
        bare.close();
      }
    });
  }

  chromium_only('without a sound the game plays on in silence', () => without('tobaru-suka.wav', async (game) => {
    await game.until('the title screen', 'window.presents.length > 0');
    await game.click_surface(20, 20);  // a miss
    await game.until('the lock', 'document.pointerLockElement === document.body', 3000);
    await game.until('the stroke and what follows', 'window.presents.length > 25', 5000);
    assert.equal(await game.read('window.heard.filter((h) => h.event === "start").length'), 0);
    assert.ok(game.errors.every((e) => /404|tobaru-suka/.test(e)), game.errors.join('\n'));
  }));

  both('in a frame sandboxed without allow-same-origin, the page says the frame must allow it', async () => {
    const frame = '<!doctype html><iframe sandbox="allow-scripts" src="./" width="600" height="400"></iframe>';
    const host = await serve(site, new Set(), { replaced: new Map([['frame.html', Buffer.from(frame)]]) });
    const game = await GamePage.open(chromium.browser, `${host.url}frame.html`);
    try {
      const inner = () => game.tab.frames().find((f) => f !== game.tab.mainFrame());
      await game.until('the frame', 'document.querySelector("iframe").contentWindow !== null');
      let text = '';
      for (const until = Date.now() + 10000; Date.now() < until && !/allow same-origin/.test(text);) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        text = inner() ? await inner().evaluate('document.getElementById("notice-text").textContent').catch(() => '') : '';
      }
      assert.match(text, /the frame must allow same-origin/);
      assert.deepEqual(game.errors.filter((e) => /error/i.test(e) && !/favicon|404/.test(e)), []);
    } finally {
      await game.close();
      await host.close();
    }
  });

  chromium_only('with JavaScript off, the page says the game needs it', async () => {
    const tab = await chromium.browser.newPage();
    try {
      await tab.setJavaScriptEnabled(false);
      await tab.goto(server.url, { waitUntil: 'load' });
      const text = await tab.$eval('body', (body) => body.innerText);
      assert.match(text, /The game needs JavaScript/);
      assert.doesNotMatch(text, /Loading/, 'no notice that waits for ever');
    } finally {
      await tab.close();
    }
  });

  chromium_only('opened as a file, the page says it needs a web server', async () => {
    const game = await GamePage.open(chromium.browser, `file://${path.join(site, 'index.html')}`);
    try {
      await game.until('the message', '!document.getElementById("notice").hidden', 10000);
      assert.match(await game.read('document.getElementById("notice-text").textContent'),
                   /web server/);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
});

describe('offline and installable', () => {
  // The time from the start of a load to the title screen on the page's clock.
  const title_after = (game) => game.until('the title screen',
    'window.presents.length > 0 && !document.getElementById("window").hidden && window.presents[0]', 30000);

  // A copy of the site in a folder of its own, served as a host that can be
  // ended (offline: the browser's offline switch does not cover the service
  // worker's own fetches) and come back on the same origin.
  async function hosted_copy(folders = ['']) {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'marutawari-site-'));
    for (const folder of folders) fs.cpSync(site, path.join(root, folder), { recursive: true });
    const host = { root, server: await serve(root) };
    host.url = host.server.url;
    host.end = () => host.server.close();
    host.serve = async (options = {}) => {
      await host.server.close();
      host.server = await serve(root, options.hidden, { ...options, port: new URL(host.url).port });
    };
    host.remove = async () => {
      await host.server.close();
      fs.rmSync(root, { recursive: true, force: true });
    };
    return host;
  }

  // Puts a new version of a file into a copy of the site, with the service
  // worker the build would make for it. Returns the version.
  function publish(folder, name, contents) {
    fs.writeFileSync(path.join(folder, name), contents);
    const worker = path.join(folder, 'sw.js');
    const digest = crypto.createHash('sha256').update(contents).digest('hex');
    const version = digest.slice(0, 16);
    let text = fs.readFileSync(worker, 'utf8');
    text = text.replace(new RegExp(`\\['${name.replace('.', '\\.')}', '[0-9a-f]+'\\]`), `['${name}', '${digest}']`);
    text = text.replace(/const version = '[^']*'/, `const version = '${version}'`);
    fs.writeFileSync(worker, text);
    return version;
  }

  // The names of the caches of the origin, and the files each holds.
  const kept = (game) => game.awaited(`(async () => {
    const all = {};
    for (const name of await caches.keys()) {
      all[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
    }
    return all;
  })()`);

  // Once the version given has been tried: its install has begun (its cache
  // is made first) and ended. Returns whether it was installed.
  const tried = (game, version) => game.until('the install tried', `(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    const begun = (await caches.keys()).some((name) => name.includes('${version}'));
    return begun && r.installing === null && { installed: r.waiting !== null };
  })()`, 20000, 50);

  const reload = async (game) => {
    await game.tab.reload({ waitUntil: 'load' });
    return title_after(game);
  };

  both('once loaded the game plays offline; a lost file is fetched again when online', async () => {
    const host = await hosted_copy();
    const game = await GamePage.open(chromium.browser, host.url);
    try {
      await title_after(game);
      await game.until('the files kept', 'navigator.serviceWorker.controller !== null');
      const manifest = await game.awaited(`fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json())`);
      assert.equal(manifest.name, 'ころぽランド 『ざくろの丸太割』');
      for (const size of ['192x192', '512x512']) {
        const icon = manifest.icons.find((i) => i.sizes === size);
        assert.ok(icon, `an icon of ${size}`);
        assert.ok(fs.existsSync(path.join(host.root, icon.src)), icon.src);
      }
      // With the server ended, a reload plays from the kept files.
      await host.end();
      await reload(game);
      await game.click_surface(20, 20);
      await game.until('a round offline', '!document.getElementById("crosshair").hidden', 3000);
      // A file lost from the copy cannot come from anywhere while offline...
      const lose_wasm = `(async () => {
        for (const name of await caches.keys()) await (await caches.open(name)).delete('marutawari.wasm');
        return true;
      })()`;
      await game.awaited(lose_wasm);
      await game.tab.reload({ waitUntil: 'load' });
      await game.until('the failure offline', `/marutawari\\.wasm could not be loaded \\(the connection failed/
        .test(document.getElementById('notice-text').textContent)`);
      assert.deepEqual(game.errors.filter((e) => !/marutawari\.wasm|ERR_FAILED/.test(e)), []);
      game.errors = [];
      // ...and is fetched and kept again once the host is back.
      await host.serve();
      await reload(game);
      await game.until('the copy complete', `(async () => {
        for (const name of await caches.keys()) if (await (await caches.open(name)).match('marutawari.wasm')) return true;
        return false;
      })()`);
      await host.end();
      await reload(game);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
      await host.remove();
    }
  });

  both('a new version is kept only once the host serves all of its files; then it replaces the old', async () => {
    const host = await hosted_copy();
    const game = await GamePage.open(chromium.browser, host.url);
    try {
      await title_after(game);
      await game.until('the files kept', 'navigator.serviceWorker.controller !== null');
      const old_css = fs.readFileSync(path.join(host.root, 'page.css'));
      const version = publish(host.root, 'page.css', Buffer.concat([old_css, Buffer.from('\n/* the new version */\n')]));
      // The new worker first, the old page.css still served (a proxy's copy).
      await host.serve({ replaced: new Map([['page.css', old_css]]) });
      await game.tab.reload({ waitUntil: 'load' });
      assert.deepEqual(await tried(game, version), { installed: false }, 'the install refused');
      for (const [name, files] of Object.entries(await kept(game))) {
        if (name.includes(version)) assert.ok(!files.includes('/page.css'), `${name} holds the old page.css`);
      }
      await reload(game);
      assert.doesNotMatch(await game.awaited(`fetch('page.css').then((r) => r.text())`), /the new version/);
      // The whole new version: the next load keeps it, the one after plays it.
      await host.serve();
      await game.tab.reload({ waitUntil: 'load' });
      await game.until('the new version kept', `caches.keys().then((names) =>
        names.length === 1 && names[0].includes('${version}'))`, 20000, 100);
      await reload(game);
      assert.match(await game.awaited(`fetch('page.css').then((r) => r.text())`), /the new version/);
      await host.end();
      await reload(game);
      assert.match(await game.awaited(`fetch('page.css').then((r) => r.text())`), /the new version/);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
      await host.remove();
    }
  });

  both('two copies on one origin keep their own offline copies', async () => {
    const host = await hosted_copy(['a', 'b']);
    publish(path.join(host.root, 'b'), 'page.css', '/* another version */\n');
    // Copies kept by an earlier build, whose caches were named by version
    // alone: one of /a/, one of a copy in /c/.
    fs.writeFileSync(path.join(host.root, 'earlier.html'), `<!doctype html><script>
      window.made = Promise.all([['a', 'aaaaaaaaaaaaaaaa'], ['c', 'cccccccccccccccc']].map(async ([folder, version]) =>
        (await caches.open('marutawari-' + version)).put(folder + '/', new Response('earlier'))));
    </script>`);
    const earlier = await GamePage.open(chromium.browser, `${host.url}earlier.html`);
    await earlier.awaited('window.made.then(() => true)');
    await earlier.close();
    const a = await GamePage.open(chromium.browser, `${host.url}a/`);
    const b = await GamePage.open(chromium.browser, `${host.url}b/`);
    try {
      for (const game of [a, b]) {
        await title_after(game);
        await game.until('the files kept', 'navigator.serviceWorker.controller !== null');
      }
      const names = Object.keys(await kept(a));
      assert.equal(names.length, 3, JSON.stringify(names));
      assert.ok(names.includes('marutawari-cccccccccccccccc'), `the earlier copy of /c/ kept: ${JSON.stringify(names)}`);
      await host.end();
      for (const game of [a, b]) {
        await reload(game);
        assert.deepEqual(game.errors, []);
      }
    } finally {
      await a.close();
      await b.close();
      await host.remove();
    }
  });

  both('a host without the manifest or an icon still gets an offline copy', async () => {
    const host = await hosted_copy();
    await host.serve({ hidden: new Set(['manifest.webmanifest', 'icon-512.png']) });
    const game = await GamePage.open(chromium.browser, host.url);
    try {
      await title_after(game);
      await game.until('the files kept', 'navigator.serviceWorker.controller !== null', 20000);
      await host.end();
      await reload(game);
      // Offline the browser asks in vain for the manifest that was never kept.
      assert.ok(game.errors.every((e) => /404|manifest|icon|ERR_FAILED/i.test(e)), game.errors.join('\n'));
    } finally {
      await game.close();
      await host.remove();
    }
  });

  both('Reload after a damaged copy failed brings a whole version, the kept one or a new one', async () => {
    const host = await hosted_copy();
    const game = await GamePage.open(chromium.browser, host.url);
    const damage = (file, type) => `(async () => {
      const name = (await caches.keys())[0];
      await (await caches.open(name)).put('${file}', new Response('damaged(', { headers: { 'Content-Type': '${type}' } }));
      return true;
    })()`;
    const damage_wasm = damage('marutawari.wasm', 'application/wasm');
    const press_reload = async (failure = /not a program/) => {
      await game.until('the failure', `${failure}.test(document.getElementById('notice-text').textContent)`);
      const button = await game.read(`(() => {
        const r = document.getElementById('again').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      })()`);
      await Promise.all([game.tab.waitForNavigation({ waitUntil: 'load', timeout: 30000 }), game.click(button.x, button.y)]);
      await title_after(game);
    };
    try {
      await title_after(game);
      await game.until('the files kept', 'navigator.serviceWorker.controller !== null');
      // The same version on the host.
      await game.awaited(damage_wasm);
      await game.tab.reload({ waitUntil: 'load' });
      await press_reload();
      // A module of the page itself: the page's own Reload still works.
      await game.awaited(damage('cursor.js', 'text/javascript'));
      await game.tab.reload({ waitUntil: 'load' });
      await press_reload(/cursor\.js could not be loaded \(it came, but did not run/);
      // A fixed version on the host.
      await game.awaited(damage_wasm);
      publish(host.root, 'page.css', '/* the fixed version */\n');
      await game.tab.reload({ waitUntil: 'load' });
      await press_reload();
      assert.match(await game.awaited(`fetch('page.css').then((r) => r.text())`), /the fixed version/);
      await host.end();
      await reload(game);
      game.errors = game.errors.filter((e) => !/program|wasm|WebAssembly|Unexpected end of input|got end of script/i.test(e));
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
      await host.remove();
    }
  });

  chromium_only('a cold load on a slow line, and a second load offline (figures only)', async () => {
    const host = await serve(site);  // an origin of its own: nothing kept yet
    const tab = await chromium.browser.newPage();
    const game = new GamePage(tab);
    try {
      await tab.evaluateOnNewDocument(() => {
        window.presents = [];
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          if (this.canvas.id === 'client') window.presents.push(performance.now());
          return put.apply(this, args);
        };
      });
      game.devtools = await tab.createCDPSession();
      await game.devtools.send('Network.enable');
      await game.devtools.send('Network.emulateNetworkConditions', {
        offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
      await tab.goto(host.url, { waitUntil: 'load' });
      const cold = await title_after(game);
      await game.until('the files kept', 'navigator.serviceWorker.controller !== null', 30000);
      await host.close();
      await tab.reload({ waitUntil: 'load' });
      const offline = await title_after(game);
      console.log(`load: the first title frame ${cold.toFixed(0)} ms into a cold load at 10 Mbit/s ` +
                  `with 40 ms latency, ${offline.toFixed(0)} ms into a load offline`);
    } finally {
      await tab.close();
      host.close();
    }
  });
});

chromium_only('download size (figures only)', () => {
  // What a browser fetches to play, and what the offline copy adds (the
  // installed app's large icons, the service worker); the licence is served
  // but not fetched.
  // Every script but the service worker is the page's or the program's.
  const to_play = new Set(['index.html', 'page.css', 'marutawari.wasm', 'tobaru-hit.wav', 'tobaru-suka.wav',
                           'icon-16.png', 'icon-32.png', 'manifest.webmanifest']);
  const played = (name) => to_play.has(name) || (name.endsWith('.js') && name !== 'sw.js');
  const play = download_size(site, played);
  const kept = download_size(site, (name) => !played(name) && !name.endsWith('.txt'));
  console.log(`download: ${play.raw} bytes to play, ${play.gzip} bytes with gzip -9; ` +
              `the offline copy adds ${kept.raw} bytes, ${kept.gzip} with gzip -9`);
});
