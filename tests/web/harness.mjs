// What the browser tests stand on: a static server for the built site, a
// headless Chromium or Firefox ESR (MARUTAWARI_BROWSER=firefox) driven
// through puppeteer-core, and readers for the screenshots and stored pictures
// the tests compare.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const mime = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.wav': 'audio/wav',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on a free port of the loopback address, compressed as a web
// host would. Files named in `hidden` answer 404, as on a server they were
// never put on; files named in `stalled` send their headers and a first part
// and then nothing, as from a server that hangs; files named in `cut` send a
// first part and then drop the connection; `replaced` maps names to other
// contents (or adds them); `port` serves on that port, as the same host
// coming back after it was ended.
export async function serve(root, hidden = new Set(),
                            { stalled = new Set(), cut = new Set(), replaced = new Map(), port = 0 } = {}) {
  const hanging = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name.endsWith('/') ? `${name}index.html` : name);
    const exists = replaced.has(path.basename(file)) || (fs.existsSync(file) && fs.statSync(file).isFile());
    if (!file.startsWith(root) || hidden.has(path.basename(file)) || !exists) {
      response.writeHead(404).end();
      return;
    }
    const bytes = replaced.get(path.basename(file)) || fs.readFileSync(file);
    const headers = {
      'Content-Type': mime[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    if (stalled.has(path.basename(file))) {
      response.writeHead(200, { ...headers, 'Content-Length': bytes.length });
      response.write(bytes.subarray(0, Math.min(1000, bytes.length >> 1)));
      hanging.add(response);
      return;
    }
    if (cut.has(path.basename(file))) {
      response.writeHead(200, { ...headers, 'Content-Length': bytes.length });
      response.write(bytes.subarray(0, bytes.length >> 1), () => response.destroy());
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '') &&
                 !/\.(png|wav)$/.test(file);
    const body = gzip ? zlib.gzipSync(bytes, { level: 9 }) : bytes;
    if (gzip) Object.assign(headers, { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
    response.writeHead(200, { ...headers, 'Content-Length': body.length });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    // Ended once the port is free again.
    close: () => {
      for (const r of hanging) r.destroy();
      const closed = new Promise((resolve) => server.close(resolve));
      server.closeAllConnections();
      return closed;
    },
  };
}

export const browser_name = process.env.MARUTAWARI_BROWSER === 'firefox' ? 'firefox' : 'chromium';
const firefox = browser_name === 'firefox';

// No call the tests make takes more than 20 s; one that has not answered in
// a minute is stuck (a hung or crashed tab) and fails, naming the call,
// before the file's own three minutes are up.
const protocolTimeout = 60000;

export async function launch_browser() {
  if (!firefox) return launch_chromium();
  // Driven through WebDriver BiDi; puppeteer makes and removes its profile.
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    protocolTimeout,
  });
  return { browser, close: () => browser.close() };
}

export async function launch_chromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marutawari-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    // Canvas pixels reach the screenshot unchanged.
    '--force-color-profile=srgb',
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout,
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Counted by the page itself before any of its scripts runs: every sound
// started or stopped, every picture put on the game's canvas, every error.
export function record_what_happens() {
  window.heard = [];
  window.presents = [];
  let next_id = 0;
  const { start, stop } = AudioBufferSourceNode.prototype;
  AudioBufferSourceNode.prototype.start = function (...args) {
    this.test_id = next_id++;
    window.heard.push({ id: this.test_id, at: performance.now(), event: 'start',
                        duration: this.buffer ? this.buffer.duration : 0,
                        context: this.context.state });
    const started = start.apply(this, args);
    news();
    return started;
  };
  AudioBufferSourceNode.prototype.stop = function (...args) {
    window.heard.push({ id: this.test_id, at: performance.now(), event: 'stop' });
    return stop.apply(this, args);
  };
  // The test waits on the page's own news: sound_started(n) resolves with
  // the number of sounds started once it reaches n, or at once when the round
  // has left play (the page no longer draws the game's cursor), or with -1
  // after five seconds.
  const waiting = [];
  const in_play = () => {
    const cross = document.getElementById('crosshair');
    return cross !== null && !cross.hidden;
  };
  const news = () => {
    const started = window.heard.filter((h) => h.event === 'start').length;
    for (const w of waiting.splice(0)) {
      if (started >= w.count || !in_play()) w.resolve(started);
      else waiting.push(w);
    }
  };
  document.addEventListener('DOMContentLoaded', () => {
    const cross = document.getElementById('crosshair');
    if (cross) new MutationObserver(news).observe(cross, { attributes: true, attributeFilter: ['hidden'] });
  });
  window.sound_started = (count) => new Promise((resolve) => {
    const w = { count, resolve };
    waiting.push(w);
    setTimeout(() => {
      const at = waiting.indexOf(w);
      if (at >= 0) {
        waiting.splice(at, 1);
        resolve(-1);
      }
    }, 5000);
    news();
  });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === 'client') window.presents.push(performance.now());
    return put.apply(this, args);
  };
  // How many sounds the page has decoded, ready to play.
  window.decoded = 0;
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (...args) {
    return decode.apply(this, args).then((buffer) => {
      window.decoded += 1;
      return buffer;
    });
  };
  // Where the game put its cursor each time it moved it (a throw), in device
  // pixels of the client area, as it asked the page to.
  window.moves = [];
  const module = window.Module || {};
  let calls;
  Object.defineProperty(module, 'page', {
    configurable: true,
    enumerable: true,
    get: () => calls,
    // The program's runtime sets it again to what it already is: wrapped once.
    set: (given) => {
      const move = given.move_cursor_in_client;
      if (!move.recorded) {
        given.move_cursor_in_client = (x, y) => {
          window.moves.push([x, y]);
          return move(x, y);
        };
        given.move_cursor_in_client.recorded = true;
      }
      calls = given;
    },
  });
  window.Module = module;
  // Every context menu the browser was about to open, and whether the page refused it.
  window.menus = [];
  window.addEventListener('contextmenu', (e) => {
    window.menus.push({ target: e.target.id || e.target.tagName, refused: e.defaultPrevented });
  });
}

// One tab with the game. Everything the tests read goes through a DevTools
// session of its own, which is not a user gesture (puppeteer's evaluate is):
// the only gestures are the ones made with the mouse.
export class GamePage {
  static async open(browser, url, viewport = { width: 800, height: 600 }, { waitUntil = 'load' } = {}) {
    const tab = await browser.newPage();
    const game = new GamePage(tab);
    await tab.setViewport(viewport);
    tab.on('pageerror', (e) => game.errors.push(`page error: ${e.message}`));
    tab.on('console', (m) => {
      if (m.type() === 'error') game.errors.push(`console error: ${m.text()}`);
    });
    tab.on('requestfailed', (r) => game.errors.push(`request failed: ${r.url()}`));
    // A crashed tab answers nothing more, so the test's next wait cannot say it.
    tab.on('error', (e) => {
      game.errors.push(`tab crashed: ${e.message}`);
      console.error(`the tab crashed: ${e.message}`);
    });
    await tab.evaluateOnNewDocument(record_what_happens);
    game.devtools = firefox ? null : await tab.createCDPSession();
    // With no waitUntil the page is left loading: for a file that never comes.
    if (waitUntil) await tab.goto(url, { waitUntil });
    else tab.goto(url, { timeout: 0 }).catch(() => {});
    game.mouse_at = { x: 0, y: 0 };
    return game;
  }

  constructor(tab) {
    this.tab = tab;
    this.errors = [];
  }

  async read(expression) {
    if (firefox) return this.awaited(expression);
    const answer = await this.devtools.send('Runtime.evaluate',
                                            { expression, returnByValue: true });
    if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
    return answer.result.value;
  }

  // The value of a promise the page makes, once it settles.
  async awaited(expression) {
    if (firefox) {
      // Not a user gesture either (puppeteer's evaluate makes one in Firefox too).
      const realm = this.tab.mainFrame().mainRealm().realm;
      const answer = await realm.evaluate(`Promise.resolve((${expression})).then((v) => JSON.stringify(v))`, true,
                                          { resultOwnership: 'none', userActivation: false });
      if (answer.type === 'exception') throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
      return answer.result.type === 'string' ? JSON.parse(answer.result.value) : undefined;
    }
    const answer = await this.devtools.send('Runtime.evaluate',
                                            { expression, returnByValue: true, awaitPromise: true });
    if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
    return answer.result.value;
  }

  async until(what, expression, timeout_ms = 10000, interval_ms = 20) {
    const until = Date.now() + timeout_ms;
    for (;;) {
      const value = await this.awaited(expression);  // a promise's value, where it makes one
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, interval_ms));
    }
  }

  // Where the window's client area stands: its corner in CSS pixels, CSS
  // pixels per game pixel (`scale`, fractional at fractional ratios), device
  // pixels per game pixel (`device_scale`) and the device pixel ratio.
  async client() {
    return this.read(`(() => {
      const canvas = document.getElementById('client');
      const r = canvas.getBoundingClientRect();
      const ratio = window.devicePixelRatio;
      const device_scale = Math.round((r.width * ratio) / canvas.width);
      return { left: r.left, top: r.top, scale: device_scale / ratio, device_scale, ratio };
    })()`);
  }

  // A point of the viewport (CSS pixels, as the mouse moves in them) that lies
  // in surface pixel (x, y): the middle of its square, moved to the nearest
  // whole CSS pixel inside it (a finger reaches only those).
  async surface_point(x, y) {
    const c = await this.client();
    const middle = (corner, at) => corner + (10 + at + 0.5) * c.scale;
    const reachable = (corner, at) => {
      const low = corner + (10 + at) * c.scale, high = low + c.scale;
      const m = Math.round(middle(corner, at));
      if (m >= low && m < high) return m;
      return Math.ceil(low) < high ? Math.ceil(low) : middle(corner, at);
    };
    return { x: reachable(c.left, x), y: reachable(c.top, y) };
  }
  async locked() {
    return this.read('document.pointerLockElement === document.body');
  }

  // The middle of the crosshair the page draws, or null when it draws none.
  async crosshair() {
    return this.read(`(() => {
      const cross = document.getElementById('crosshair');
      if (cross.hidden) return null;
      const r = cross.getBoundingClientRect();
      return { x: r.left + 10, y: r.top + 10 };
    })()`);
  }

  async move_mouse(x, y) {
    await this.tab.mouse.move(x, y);
    this.mouse_at = { x, y };
  }

  // Moves the mouse by a distance: under pointer lock the page moves its own
  // cursor by what the mouse moved.
  async move_mouse_by(dx, dy) {
    if (firefox && await this.locked()) {
      // Firefox measures motion under the lock from the viewport's middle,
      // and moves only within the viewport: in hops from the middle and back.
      const v = this.tab.viewport();
      const middle = { x: Math.floor(v.width / 2), y: Math.floor(v.height / 2) };
      let left = { x: Math.round(dx), y: Math.round(dy) };
      while (left.x !== 0 || left.y !== 0) {
        const hop = { x: Math.max(1 - middle.x, Math.min(middle.x - 1, left.x)),
                      y: Math.max(1 - middle.y, Math.min(middle.y - 1, left.y)) };
        await this.tab.mouse.move(middle.x + hop.x, middle.y + hop.y);
        await this.tab.mouse.move(middle.x, middle.y);
        left = { x: left.x - hop.x, y: left.y - hop.y };
      }
      this.mouse_at = middle;
      return;
    }
    await this.move_mouse(this.mouse_at.x + dx, this.mouse_at.y + dy);
  }

  // The time the page's main thread has been busy, where the browser tells
  // (Chromium), for the share of it the page takes: null elsewhere.
  async task_time() {
    if (firefox) return null;
    const m = await this.tab.metrics();
    return { busy: m.TaskDuration, at: m.Timestamp };
  }

  async click(x, y, button = 'left') {
    await this.move_mouse(x, y);
    await this.tab.mouse.down({ button });
    await this.tab.mouse.up({ button });
  }

  async click_surface(x, y, button = 'left') {
    const p = await this.surface_point(x, y);
    await this.click(p.x, p.y, button);
  }

  // The surface as the player sees it: 256 x 212 game pixels, each read from
  // the middle of its square of device pixels; `crisp` is false when a square
  // is not one colour or the squares do not line up with the device pixels.
  async surface_picture() {
    const c = await this.client();
    const s = c.device_scale;
    const png = await this.tab.screenshot({ captureBeyondViewport: false });
    const shot = decode_png(png);
    const left = c.left * c.ratio + 10 * s, top = c.top * c.ratio + 10 * s;
    let crisp = Math.abs(left - Math.round(left)) < 0.01 && Math.abs(top - Math.round(top)) < 0.01;
    const x0 = Math.round(left), y0 = Math.round(top);
    const picture = new Picture(256, 212);
    for (let y = 0; y < 212; ++y) {
      for (let x = 0; x < 256; ++x) {
        const first = shot.pixel(x0 + x * s, y0 + y * s);
        for (let dy = 0; dy < s; ++dy) {
          for (let dx = 0; dx < s; ++dx) {
            if (shot.pixel(x0 + x * s + dx, y0 + y * s + dy) !== first) crisp = false;
          }
        }
        picture.set(x, y, shot.pixel(x0 + x * s + Math.floor(s / 2), y0 + y * s + Math.floor(s / 2)));
      }
    }
    return { picture, crisp };
  }

  async close() {
    await this.tab.close();
  }
}

// Pixels as 0xRRGGBB numbers.
export class Picture {
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.rgb = new Uint32Array(width * height);
  }
  pixel(x, y) { return this.rgb[y * this.width + x]; }
  set(x, y, v) { this.rgb[y * this.width + x] = v; }

  // Differing pixels, described for a failure message; empty when equal.
  differences(other) {
    const found = [];
    let count = 0;
    for (let y = 0; y < this.height; ++y) {
      for (let x = 0; x < this.width; ++x) {
        const a = this.pixel(x, y), b = other.pixel(x, y);
        if (a !== b && count++ < 8) {
          found.push(`(${x}, ${y}): ${a.toString(16)} vs ${b.toString(16)}`);
        }
      }
    }
    return count === 0 ? '' : `${found.join('; ')}; ${count} pixels differ`;
  }
}

export function read_ppm(file) {
  const data = fs.readFileSync(file);
  const header = data.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file} is not a binary PPM`);
  const picture = new Picture(Number(header[1]), Number(header[2]));
  let at = header[0].length;
  for (let i = 0; i < picture.rgb.length; ++i, at += 3) {
    picture.rgb[i] = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
  }
  return picture;
}

// Enough of PNG for Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
export function decode_png(bytes) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const compressed = [];
  while (at < bytes.length) {
    const size = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + size);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) {
        throw new Error('unexpected PNG format');
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? out[y * stride + i - channels] : 0;
      const up = y > 0 ? out[(y - 1) * stride + i] : 0;
      const up_left = y > 0 && i >= channels ? out[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - up_left;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - up_left);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : up_left;
      }
      out[y * stride + i] = v & 0xff;
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const i = y * stride + x * channels;
      return (out[i] << 16) | (out[i + 1] << 8) | out[i + 2];
    },
  };
}

// Bytes a browser downloads for the site, each file compressed as a web
// server would send it.
export function download_size(root, fetched = () => true) {
  let raw = 0, gzip = 0;
  for (const name of fs.readdirSync(root).filter(fetched)) {
    const file = path.join(root, name);
    if (!fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip };
}
