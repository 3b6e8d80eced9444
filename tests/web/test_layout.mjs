// The page's layout arithmetic without a browser: the window in whole device
// pixels at fractional device pixel ratios, its corner on a whole CSS pixel
// where one is near, and the page's side of the bridge in step with
// page_bridge.h.
//   node --test tests/web/test_layout.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { InputKind } from '../../platform/web/page/input.js';
import { arrange, device_pixels, to_device } from '../../platform/web/page/layout.js';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The game's window as web_platform.cpp lays it out.
const game = { client_width: 276, client_height: 232, surface_left: 10, surface_top: 10,
               surface_width: 256, surface_height: 212, frame: 1, caption: 18, throw_reach: 200 };
// Whether `device` device pixels are a whole number of 1/`parts` CSS pixels.
const whole = (device, ratio, parts = 1) => Math.abs((device / ratio) * parts - Math.round((device / ratio) * parts)) < 1e-6;

describe('layout', () => {
  test('worked cases: scale, corner (device pixels) and canvas size (game pixels)', () => {
    for (const [view, ratio, expected] of [
      [{ width: 800, height: 600 }, 1, { scale: 2, left: 124, top: 86, width: 276, height: 232 }],
      [{ width: 800, height: 600 }, 2, { scale: 4, left: 248, top: 172, width: 276, height: 232 }],
      // Centred, the corner would be at device pixel 249, half a CSS pixel.
      [{ width: 801, height: 600 }, 2, { scale: 4, left: 250, top: 172, width: 276, height: 232 }],
      // 224 and 161 are on no whole CSS pixel at 1.25: 225 and 165 are; a
      // canvas 276 game pixels wide would be 441.6 CSS pixels, 280 is 448.
      [{ width: 800, height: 600 }, 1.25, { scale: 2, left: 225, top: 165, width: 280, height: 235 }],
      [{ width: 320, height: 568 }, 1.5, { scale: 1, left: 102, top: 321, width: 276, height: 234 }],
      // Too small for the window: scale 1 from the viewport's corner.
      [{ width: 200, height: 150 }, 1, { scale: 1, left: 1, top: 19, width: 276, height: 232 }],
    ]) {
      assert.deepEqual(arrange(game, view, ratio), expected, `${view.width} x ${view.height} at ${ratio}`);
    }
  });

  test('a viewport a hair under a whole number of device pixels counts them all', () => {
    assert.equal(100 * 1.15 < 115, true, 'the product as floating point has it');
    assert.equal(device_pixels(100, 1.15), 115);
    assert.equal(device_pixels(1366, 1.1), 1502);
    assert.equal(device_pixels(333, 1.5), 499);
  });

  test('at every ratio the window is whole device pixels the browser can place, centred as near as it can be', () => {
    const ratios = [0.75, 1, 1.1, 1.15, 1.25, 4 / 3, 1.5, 1.75, 2, 2.25, 2.5, 2.625, 3, 3.5];
    let cases = 0, on_whole_css = 0;
    for (const ratio of ratios) {
      for (let width = 240; width <= 2000; width += 41) {
        for (const height of [200, 333, 568, 767, 1080]) {
          const view = { width, height };
          const got = arrange(game, view, ratio);
          const what = `${width} x ${height} at ${ratio}: ${JSON.stringify(got)}`;
          const vw = device_pixels(width, ratio), vh = device_pixels(height, ratio);
          const outer_w = game.client_width + 2 * game.frame;
          const outer_h = game.client_height + game.caption + 2 * game.frame;
          // The largest whole scale that fits, or 1.
          const s = got.scale;
          assert.ok(Number.isInteger(s) && s >= 1, what);
          assert.ok(s === 1 || (outer_w * s <= vw && outer_h * s <= vh), what);
          assert.ok(outer_w * (s + 1) > vw || outer_h * (s + 1) > vh, what);
          for (const [at, centred] of [
            [got.left, Math.max(0, Math.floor((vw - outer_w * s) / 2)) + game.frame * s],
            [got.top, Math.max(0, Math.floor((vh - outer_h * s) / 2)) + (game.frame + game.caption) * s],
          ]) {
            // A whole device pixel at a CSS position the browser holds, moved
            // right or down from the centre by less than a CSS pixel's worth
            // of 64ths...
            assert.ok(Number.isInteger(at) && whole(at, ratio, 64), what);
            assert.ok(at >= centred && at < centred + 64 * Math.ceil(ratio), what);
            // ...and on a whole CSS pixel whenever one is within 8 of them.
            const reach = 8 * Math.ceil(ratio);
            const first = Array.from({ length: reach }, (_, i) => centred + i).find((d) => whole(d, ratio));
            if (first !== undefined) {
              assert.equal(at, first, what);
              on_whole_css += 1;
            }
            cases += 1;
          }
          // The canvas at least the client area, at a CSS size the browser holds.
          for (const [n, count] of [[got.width, game.client_width], [got.height, game.client_height]]) {
            assert.ok(n >= count && n < count + 64 * Math.ceil(ratio), what);
            assert.ok(whole(n * s, ratio, 64), what);
          }
        }
      }
    }
    assert.ok(on_whole_css > cases / 2, `${on_whole_css} of ${cases} corners on whole CSS pixels`);
  });

  test('a point set from device pixels is read back as the same device pixel', () => {
    for (const ratio of [1, 1.1, 1.15, 1.25, 4 / 3, 1.5, 1.75, 2.25, 2.625, 3]) {
      for (const corner of [0, 179.2, 57.6, 1.0 / 3, 640.8]) {
        for (let d = 0; d < 1500; ++d) {
          const x = corner + d / ratio;  // as the page puts a throw
          assert.equal(to_device(x - corner, ratio), d, `device pixel ${d} at ${ratio} from ${corner}`);
        }
      }
    }
  });
});

describe('the bridge', () => {
  const header = fs.readFileSync(path.join(source, 'platform/web/page_bridge.h'), 'utf8');
  const bridge = fs.readFileSync(path.join(source, 'platform/web/page_bridge.cpp'), 'utf8');

  test('the input kinds are numbered as InputKind in page_bridge.h', () => {
    const body = header.match(/enum class InputKind : int \{([^}]*)\}/)[1];
    const kinds = Object.fromEntries(body.split(',').map((k) => k.trim().split(/\s*=\s*/)).map(([n, v]) => [n, Number(v)]));
    assert.deepEqual({ ...InputKind }, kinds);
  });

  test('the layout goes over with every field of WindowLayout by its own name', () => {
    const struct = header.match(/struct WindowLayout \{([^}]*)\}/)[1].replace(/\/\/.*$/gm, '');
    const fields = [...struct.matchAll(/(\w+) = 0/g)].map((m) => m[1]);
    const named = [...bridge.matchAll(/\{"(\w+)", layout\.(\w+)\}/g)];
    assert.deepEqual(named.map((m) => m[1]), named.map((m) => m[2]), 'each name is its field\'s');
    assert.deepEqual(named.map((m) => m[1]).sort(), [...fields].sort());
    assert.deepEqual(Object.keys(game).sort(), [...fields].sort(), 'this test lays out the same fields');
  });
});
