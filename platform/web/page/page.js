// The page around the game. It loads the program, lays the window out, keeps
// the game's cursor during a round, queues the player's input and plays the
// sounds. None of its handlers calls into the game: the game sleeps inside its
// own waits and takes the queued input when it wakes (see
// platform/web/page_bridge.cpp).
'use strict';

// emscripten's script picks this object up as its Module.
var Module = window.Module || {};

(() => {
  if (window.page_gave_up) return;  // index.html already said this script came too late
  window.page_running = true;

  // Fetched with the page so the first stroke is heard at once.
  const sound_files = ['tobaru-hit.wav', 'tobaru-suka.wav'];
  // A file that sends nothing for this long is taken as lost.
  const stall_ms = 15000;
  // A movement of a finger further than this (CSS pixels) is a drag, not a tap.
  const tap_slop = 8;

  const element = (id) => document.getElementById(id);
  const clamp = (v, low, high) => Math.min(Math.max(v, low), high);
  const canvas = element('client');

  const page = {
    queue: [],          // input for the game: {kind, button, x, y, at}
    wake: null,         // ends the game's sleep early when input arrives
    layout: null,       // the window in game pixels, from the program
    scale: 1,           // device pixels per game pixel
    cursor: { x: 0, y: 0 },       // the game's cursor, CSS pixels of the viewport
    locked: false,
    in_round: false,
    over: false,        // the game has ended or could not start
    audio: null,
    sound_data: new Map(),     // file name -> fetched bytes
    sound_buffers: new Map(),  // file name -> decoded AudioBuffer
    playing: null,
    image: null,        // the client area as last presented
  };

  // The tick of the game (the page's clock in whole milliseconds) at which the
  // browser received an event; never later than now.
  function arrival(event) {
    const now = performance.now();
    const stamp = event && event.timeStamp > 0 && event.timeStamp <= now ? event.timeStamp : now;
    return Math.floor(stamp) >>> 0;
  }

  function queue(event) {
    if (page.over) return;
    page.queue.push(event);
    if (page.wake) page.wake();
  }

  // --- layout: the window centred at the largest whole number of device
  // pixels per game pixel that fits, so every game pixel is a solid square.
  function layout() {
    // A window that does not fit brings scroll bars, which take from the
    // viewport: lay it out once more for what is left.
    const d = document.documentElement;
    for (let tries = 0; tries < 2; ++tries) {
      const before = [d.clientWidth, d.clientHeight];
      lay_out_window();
      if (d.clientWidth === before[0] && d.clientHeight === before[1]) break;
    }
  }

  function lay_out_window() {
    const l = page.layout;
    if (!l) return;
    const ratio = window.devicePixelRatio || 1;
    const outer_w = l.client_width + 2 * l.frame;
    const outer_h = l.client_height + l.caption + 2 * l.frame;
    const vw = Math.floor(document.documentElement.clientWidth * ratio + 1e-6);
    const vh = Math.floor(document.documentElement.clientHeight * ratio + 1e-6);
    const s = Math.max(1, Math.min(Math.floor(vw / outer_w), Math.floor(vh / outer_h)));
    // The canvas's corner on a whole device pixel, so its pixels are the
    // screen's. Browsers place boxes in 1/64 CSS pixels, so the corner is
    // moved to the nearest device pixel whose CSS position they can hold,
    // and to a whole CSS pixel where one is near: Chromium draws a canvas
    // whose corner is on half a CSS pixel one device pixel off at ratio 2.
    const held = (d, parts) => Math.abs((d / ratio) * parts - Math.round((d / ratio) * parts)) < 1e-6;
    const near = (device, parts, reach) => {
      for (let d = device; d < device + reach * Math.ceil(ratio); ++d) if (held(d, parts)) return d;
      return null;
    };
    const corner = (device) => near(device, 1, 8) ?? near(device, 64, 64) ?? device;
    const left = corner(Math.max(0, Math.floor((vw - outer_w * s) / 2)) + l.frame * s);
    const top = corner(Math.max(0, Math.floor((vh - outer_h * s) / 2)) + (l.frame + l.caption) * s);
    const css = (device) => `${device / ratio}px`;
    // The window's frame and caption behind it, drawn by page.css.
    const win = element('window');
    win.style.setProperty('--s', css(s));
    win.style.setProperty('--frame', l.frame);
    win.style.setProperty('--caption', l.caption);
    win.style.left = css(left - l.frame * s);
    win.style.top = css(top - (l.frame + l.caption) * s);
    // The canvas and the surface over it are placed here, not by page.css,
    // so the game maps the pointer right even without the style sheet.
    const place = (box, x, y, w, h) => {
      Object.assign(box.style, { position: 'absolute', left: css(x), top: css(y), width: css(w), height: css(h) });
    };
    // The canvas holds game pixels and the browser scales it up by s,
    // nearest-neighbour: a canvas of the screen's own pixels costs several
    // times as much to put on the screen. Its CSS size must be one the
    // browser holds exactly too, or it is resampled and a column of game
    // pixels comes out a device pixel short: a few game pixels of the
    // frame's colour right and below the client area make it up.
    const fit = (count) => {
      for (let n = count; n < count + 64 * Math.ceil(ratio); ++n) if (held(n * s, 64)) return n;
      return count;
    };
    const width = fit(l.client_width), height = fit(l.client_height);
    win.style.width = css((width + 2 * l.frame) * s);
    win.style.height = css((height + 2 * l.frame + l.caption) * s);
    place(canvas, left, top, width * s, height * s);
    canvas.style.imageRendering = 'pixelated';
    place(element('surface'), left + l.surface_left * s, top + l.surface_top * s,
          l.surface_width * s, l.surface_height * s);
    page.scale = s;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      draw_client();
    }
    set_cursor(page.cursor.x, page.cursor.y);
  }

  // Where the client area is now and how many of the canvas's device pixels
  // one CSS pixel holds, read from the canvas itself.
  function client_box() {
    const r = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    // The box's width is rounded to the browser's layout units; the ratio is exact.
    const device_width = canvas.width * page.scale;
    const per_css = Math.abs(r.width * ratio - device_width) < 1 ? ratio : r.width > 0 ? device_width / r.width : 1;
    return { left: r.left, top: r.top, per_css };
  }

  // A point of the viewport (CSS pixels) as device pixels from the client
  // area's corner. The small bias keeps a point that was set from device
  // pixels (a throw) in the same device pixel after the round trip.
  function in_client(x, y) {
    const c = client_box();
    return [Math.floor((x - c.left) * c.per_css + 1e-6), Math.floor((y - c.top) * c.per_css + 1e-6)];
  }

  // The drawable surface: a click there locks the pointer again. The game
  // makes its own decision on every release from the position queued with it.
  function over_surface(x, y) {
    const l = page.layout;
    if (!l || canvas.hidden) return false;  // the game has ended: nothing is the surface's
    const [dx, dy] = in_client(x, y);
    const gx = Math.floor(dx / page.scale), gy = Math.floor(dy / page.scale);
    return gx >= l.surface_left && gx < l.surface_left + l.surface_width &&
           gy >= l.surface_top && gy < l.surface_top + l.surface_height;
  }

  function queue_release(button, x, y, event) {
    const [cx, cy] = in_client(x, y);
    queue({ kind: 1, button, x: cx, y: cy, at: arrival(event) });
  }

  // --- the cursor. Out of a round it is the browser's pointer. In a round
  // the page keeps its own, moved by the mouse's motion, so the game can
  // throw it, locked or not.
  function viewport() {
    return { w: document.documentElement.clientWidth, h: document.documentElement.clientHeight };
  }

  // Where the kept cursor can go, in CSS pixels of the viewport: the whole
  // page, scrolled out of sight or not, and all round the client area as far
  // as a throw reaches. A desktop stops the pointer only at the screen's edge,
  // far from the window; stopped at the viewport's, a throw off a small
  // viewport would stay on the trunk and hit.
  function desktop() {
    const d = document.documentElement;
    const left = -window.scrollX, top = -window.scrollY;
    const box = { left, top, right: left + Math.max(d.scrollWidth, d.clientWidth),
                  bottom: top + Math.max(d.scrollHeight, d.clientHeight) };
    if (page.layout) {
      const r = canvas.getBoundingClientRect();
      const reach = (page.layout.throw_reach * page.scale) / (window.devicePixelRatio || 1);
      box.left = Math.min(box.left, r.left - reach);
      box.top = Math.min(box.top, r.top - reach);
      box.right = Math.max(box.right, r.right + reach);
      box.bottom = Math.max(box.bottom, r.bottom + reach);
    }
    return box;
  }

  // Where the cursor was put lately, each place with the tick it was put
  // there (for a move, when the browser received it), so a stroke can read
  // it as of its deadline, also when the page was handed moves after it.
  const trail = [];
  const trail_ms = 1000;

  function set_cursor(x, y, at = arrival(null)) {
    const d = desktop();
    page.cursor.x = clamp(x, d.left, d.right - 1);
    page.cursor.y = clamp(y, d.top, d.bottom - 1);
    trail.push({ at, x: page.cursor.x, y: page.cursor.y });
    while (trail.length > 1 && ((at - trail[1].at) | 0) > trail_ms) trail.shift();
    draw_crosshair();
  }

  // The cursor as the moves that arrived before `as_of` (a tick) left it.
  function cursor_as_of(as_of) {
    if (as_of === null) return page.cursor;
    for (let i = trail.length - 1; i >= 0; --i) if (((trail[i].at - as_of) | 0) < 0) return trail[i];
    return trail.length > 0 ? trail[0] : page.cursor;
  }

  // A scroll moves the page under the kept cursor; in a round the cursor
  // stays where it was over the window, as a pointer does when nothing moves it.
  const scrolled = { x: window.scrollX, y: window.scrollY };
  window.addEventListener('scroll', () => {
    const dx = window.scrollX - scrolled.x, dy = window.scrollY - scrolled.y;
    scrolled.x = window.scrollX;
    scrolled.y = window.scrollY;
    if (page.in_round) set_cursor(page.cursor.x - dx, page.cursor.y - dy);
  });

  // Where the crosshair is drawn is where the game's cursor is: not left to page.css.
  Object.assign(element('overlay').style, { position: 'fixed', left: '0', top: '0', width: '100%', height: '100%',
                                            pointerEvents: 'none', overflow: 'hidden', zIndex: '10' });
  Object.assign(element('crosshair').style, { position: 'absolute', left: '-10px', top: '-10px' });
  Object.assign(element('away').style, { position: 'absolute', left: '0', top: '0' });
  Object.assign(element('away-arrow').style, { position: 'absolute', left: '-24px', top: '-8px', transformOrigin: '24px 8px' });
  Object.assign(element('away-distance').style, { position: 'absolute', left: '0', top: '0' });

  // The crosshair where the cursor is; when that is out of the viewport, an
  // arrow on the viewport's edge points at it, with its distance in game
  // pixels, as the Linux backend shows a kept cursor off the surface.
  function draw_crosshair() {
    const cross = element('crosshair');
    const shown = page.in_round && !page.over;
    cross.hidden = !shown;
    cross.style.transform = `translate(${page.cursor.x}px, ${page.cursor.y}px)`;
    const away = element('away');
    const v = viewport();
    const tip = { x: clamp(page.cursor.x, 0, Math.max(0, v.w - 1)), y: clamp(page.cursor.y, 0, Math.max(0, v.h - 1)) };
    const off = { x: page.cursor.x - tip.x, y: page.cursor.y - tip.y };
    const css_distance = Math.hypot(off.x, off.y);
    away.hidden = !shown || css_distance < 1;
    if (away.hidden) return;
    const per_game_pixel = page.scale / (window.devicePixelRatio || 1);
    const toward = { x: off.x / css_distance, y: off.y / css_distance };
    element('away-arrow').style.transform =
        `translate(${tip.x}px, ${tip.y}px) rotate(${Math.atan2(toward.y, toward.x)}rad)`;
    const label = element('away-distance');
    label.textContent = String(Math.round(css_distance / per_game_pixel));
    // The number inside the viewport, behind the arrow.
    const w = label.offsetWidth, h = label.offsetHeight;
    const x = clamp(tip.x - toward.x * 30 - w / 2, 0, Math.max(0, v.w - w));
    const y = clamp(tip.y - toward.y * 30 - h / 2, 0, Math.max(0, v.h - h));
    label.style.transform = `translate(${x}px, ${y}px)`;
  }

  function request_lock() {
    if (page.over || page.locked) return;
    try {
      const asked = document.body.requestPointerLock();
      if (asked && asked.catch) asked.catch(() => {});  // refused: the next click asks again
    } catch (e) {
      // Some browsers throw when there is no gesture; the next click asks again.
    }
  }

  function release_lock() {
    if (document.pointerLockElement) document.exitPointerLock();
  }

  document.addEventListener('pointerlockchange', () => {
    page.locked = document.pointerLockElement === document.body;
    draw_crosshair();
  });
  document.addEventListener('pointerlockerror', () => {});

  // The mouse's position from pointer events, which give fractions of a
  // CSS pixel where mouse events give whole ones: where a game pixel is
  // smaller than a CSS pixel, some would be out of reach. The buttons are
  // still taken from mouse events, which come for each button.
  const exact = { x: 0, y: 0 };
  const note_exact = (e) => {
    if (e.pointerType !== 'touch') Object.assign(exact, { x: e.clientX, y: e.clientY });
  };
  document.addEventListener('pointerdown', note_exact);
  document.addEventListener('pointerup', note_exact);
  // A mouse event's position, as exactly as its pointer event gave it.
  const position = (e) =>
    (Math.abs(exact.x - e.clientX) < 1 && Math.abs(exact.y - e.clientY) < 1 ? [exact.x, exact.y] : [e.clientX, e.clientY]);

  // Without the lock the motion is taken from the pointer's own positions:
  // browsers report none for the first move after the lock ends, or invent
  // some when a tab comes back to the front.
  const pointer = { x: 0, y: 0 };
  function moved_by(e, [x, y]) {
    const by = page.locked ? [e.movementX, e.movementY] : [x - pointer.x, y - pointer.y];
    pointer.x = x;
    pointer.y = y;
    return by;
  }

  // Where the browser has them, raw updates come as soon as the page is
  // free; plain moves may wait for the browser's next frame. Either may stand
  // for several moves that came while the page was busy, each kept with its
  // own moment.
  const motion = 'onpointerrawupdate' in window ? 'pointerrawupdate' : 'pointermove';
  document.addEventListener(motion, (e) => {
    if (e.pointerType === 'touch') return;  // a finger has its own listeners
    const parts = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const part of parts.length > 0 ? parts : [e]) {
      const [dx, dy] = moved_by(part, [part.clientX, part.clientY]);
      if (page.in_round) {
        set_cursor(page.cursor.x + dx, page.cursor.y + dy, arrival(part));
      } else {
        set_cursor(part.clientX, part.clientY, arrival(part));
      }
    }
    note_exact(e);
  });

  document.addEventListener('mousedown', (e) => {
    const [x, y] = position(e);
    moved_by(e, [x, y]);
    start_audio();
    if (!page.in_round) set_cursor(x, y, arrival(e));
    if (over_surface(page.cursor.x, page.cursor.y)) e.preventDefault();
  });

  document.addEventListener('mouseup', (e) => {
    const [ex, ey] = position(e);
    moved_by(e, [ex, ey]);
    start_audio();
    if (!page.in_round) set_cursor(ex, ey, arrival(e));
    const x = page.cursor.x, y = page.cursor.y;
    // Back into the lock after the player left it in a round.
    if (page.in_round && !page.locked && e.button !== 2 && over_surface(x, y)) request_lock();
    queue_release(e.button, x, y, e);
  });

  // The right button is the game's over the surface (it ends the game); the
  // rest of the page keeps the browser's menu. With the pointer locked in a
  // round the page has the mouse, and a menu would open at a hidden pointer.
  document.addEventListener('contextmenu', (e) => {
    const x = page.in_round ? page.cursor.x : e.clientX, y = page.in_round ? page.cursor.y : e.clientY;
    if (page.locked || over_surface(x, y)) e.preventDefault();
  });

  // --- touch: a finger moves the game's cursor as on a trackpad while a
  // round is in play, so a throw still throws it; a tap is a left click.
  const touch = { id: null, x: 0, y: 0, start_x: 0, start_y: 0, dragged: false };

  function finger(e) {
    for (const t of e.changedTouches) if (t.identifier === touch.id) return t;
    return null;
  }

  document.addEventListener('touchstart', (e) => {
    start_audio();
    // The page's buttons keep their own taps.
    if (e.target.closest && e.target.closest('button')) return;
    // Out of a round a drag scrolls a window too large for the screen; in a
    // round it moves the crosshair, and nothing scrolls or zooms. A tap makes
    // no mouse events either way (see touchend).
    if (page.in_round) e.preventDefault();
    if (touch.id !== null) return;  // one finger plays
    const t = e.changedTouches[0];
    Object.assign(touch, { id: t.identifier, x: t.clientX, y: t.clientY,
                           start_x: t.clientX, start_y: t.clientY, dragged: false });
    if (!page.in_round) set_cursor(t.clientX, t.clientY);
  }, { passive: false });

  document.addEventListener('touchmove', (e) => {
    const t = finger(e);
    if (!t) return;
    if (page.in_round) e.preventDefault();
    if (Math.hypot(t.clientX - touch.start_x, t.clientY - touch.start_y) > tap_slop) touch.dragged = true;
    if (page.in_round) set_cursor(page.cursor.x + t.clientX - touch.x, page.cursor.y + t.clientY - touch.y);
    touch.x = t.clientX;
    touch.y = t.clientY;
  }, { passive: false });

  document.addEventListener('touchend', (e) => {
    const t = finger(e);
    if (!t) return;
    if (e.cancelable) e.preventDefault();  // not once the drag has scrolled
    touch.id = null;
    if (touch.dragged) return;
    if (!page.in_round) set_cursor(t.clientX, t.clientY);
    queue_release(0, page.cursor.x, page.cursor.y, e);
  }, { passive: false });

  document.addEventListener('touchcancel', (e) => {
    if (finger(e)) touch.id = null;
  });

  // --- sound: WebAudio. Browsers let it run only from an event they count
  // as the player's gesture: touchstart is none (a context made there stays
  // suspended), touchend, a pointer's or mouse's press and release, and click
  // are. The context is made at the first of them, on the title, so its
  // output is running and the sounds are decoded before the first stroke;
  // every later gesture resumes it if the browser suspended it.
  function start_audio() {
    if (page.over) return;
    if (!page.audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      // The lowest latency the device gives: a sound belongs to its stroke's frame.
      page.audio = new Context({ latencyHint: 0 });
      for (const [name, bytes] of page.sound_data) decode(name, bytes);
      page.sound_data.clear();
      // A silent moment starts the output now; otherwise some browsers open
      // it only with the first sound, and lose or delay that sound's start.
      if (page.audio.createConstantSource) {
        const silence = page.audio.createConstantSource();
        silence.offset.value = 0;
        silence.connect(page.audio.destination);
        silence.start();
        silence.stop(page.audio.currentTime + 0.1);
      }
    }
    if (page.audio.state === 'suspended') page.audio.resume().catch(() => {});
  }
  for (const gesture of ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'touchend', 'click', 'keydown']) {
    document.addEventListener(gesture, start_audio, { capture: true, passive: true });
  }

  function decode(name, bytes) {
    page.audio.decodeAudioData(bytes).then(
      (buffer) => page.sound_buffers.set(name, buffer),
      () => {});  // an unreadable file plays nothing
  }

  function stop_sound() {
    if (!page.playing) return;
    try { page.playing.stop(); } catch (e) { /* already over */ }
    page.playing = null;
  }

  // --- the end and failures
  function show_notice(text, button_text) {
    for (const id of ['window', 'client', 'surface']) element(id).hidden = true;
    element('notice-text').textContent = text;
    const again = element('again');
    again.textContent = button_text;
    again.hidden = false;
    element('notice').hidden = false;
    again.focus();
  }

  function fail(message) {
    if (page.over) return;
    page.over = true;
    page.in_round = false;
    release_lock();
    draw_crosshair();
    program_failed();
    show_notice(`marutawari: ${message}`, 'もう一度読み込む (Reload)');
    element('again').onclick = reload_newest;
  }

  // --- the offline copy. Where the browser keeps none (or refuses it to
  // this page), the page is online only.
  const workers = (() => {
    try {
      return navigator.serviceWorker || null;
    } catch (e) {
      return null;
    }
  })();
  let program_failed = null;
  const program_not_started = new Promise((resolve) => { program_failed = resolve; });

  // Waits for what `start` sets off to call back, or `ms` at most.
  const within = (ms, start) => new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    start(() => { clearTimeout(timer); resolve(); });
  });

  // After a failure Reload loads the newest whole version: a new one on the
  // server takes over first; without one, the kept copy drops what of it is
  // damaged, and the next load fetches that again.
  async function newest_copy() {
    const registration = workers && await workers.getRegistration();
    if (!registration) return;
    await within(10000, (done) => registration.update().then(done, done));
    const next = registration.installing || registration.waiting;
    if (next) {
      if (next.state === 'installing') {
        await within(10000, (done) => next.addEventListener('statechange', done, { once: true }));
      }
      if (next.state === 'installed') {
        await within(5000, (done) => {
          workers.addEventListener('controllerchange', done, { once: true });
          next.postMessage('take over');
        });
        return;
      }
    }
    if (!registration.active) return;
    await within(5000, (done) => {
      workers.addEventListener('message', (e) => { if (e.data === 'checked') done(); });
      registration.active.postMessage('check');
    });
  }

  function reload_newest() {
    element('again').disabled = true;
    newest_copy().catch(() => {}).then(() => location.reload());
  }

  element('close').addEventListener('click', (e) => queue({ kind: 2, button: 0, x: 0, y: 0, at: arrival(e) }));
  element('close').addEventListener('mouseup', (e) => e.stopPropagation());

  window.addEventListener('resize', layout);
  // A zoom or a move to another display changes the ratio, not always the size.
  (function follow_ratio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => { query.removeEventListener('change', changed); layout(); follow_ratio(); };
    query.addEventListener('change', changed);
  })();

  // --- the game's waits. A timer set from a message task is not nested in
  // the chain of earlier timers, which browsers clamp and wake late; the
  // game's steps land within a millisecond of their deadline with the main
  // thread free for input until then.
  const channel = new MessageChannel();
  let on_message = null;
  channel.port1.onmessage = () => {
    const run = on_message;
    on_message = null;
    if (run) run();
  };

  function draw_client() {
    if (!page.image) return;
    const context = canvas.getContext('2d');
    if (canvas.width > page.image.width || canvas.height > page.image.height) {
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    }
    context.putImageData(page.image, 0, 0);
  }

  let program_ready = null;
  const program_loaded = new Promise((resolve) => { program_ready = resolve; });

  // --- what the game calls, from inside its waits
  Module.page = {
    show_window(l) {
      program_ready();
      page.layout = l;
      page.image = canvas.getContext('2d').createImageData(l.client_width, l.client_height);
      layout();
      element('notice').hidden = true;
      for (const id of ['window', 'client', 'surface']) element(id).hidden = false;
      const c = client_box();
      return [Math.round(c.left * c.per_css), Math.round(c.top * c.per_css)];
    },
    scale: () => page.scale,
    // The oldest queued input that arrived before `deadline` (a tick; null:
    // whenever it arrived), or null.
    take_input(deadline) {
      const next = page.queue[0];
      if (!next) return null;
      if (deadline !== null && ((next.at - deadline) | 0) >= 0) return null;
      return page.queue.shift();
    },
    // Sleeps up to `ms`, less when input arrives.
    sleep(ms) {
      if (page.queue.length > 0) return Promise.resolve();
      const asked = performance.now();
      return new Promise((resolve) => {
        let timer = 0;
        const done = () => {
          clearTimeout(timer);
          on_message = null;
          page.wake = null;
          resolve();
        };
        page.wake = done;
        on_message = () => { timer = setTimeout(done, Math.max(0, ms - (performance.now() - asked))); };
        channel.port2.postMessage(0);
      });
    },
    cursor_in_client(as_of) {
      const at = cursor_as_of(as_of);
      return in_client(at.x, at.y);
    },
    move_cursor_in_client(x, y) {
      // Only the page's own cursor can be moved, and it is the page's only in a round.
      if (!page.in_round) return;
      const c = client_box();
      set_cursor(c.left + x / c.per_css, c.top + y / c.per_css);
    },
    // Puts the box given (client pixels) of the whole client area `pixels` on the canvas.
    present(pixels, left, top, width, height) {
      const row = page.image.width * 4;
      for (let y = top; y < top + height; ++y) {
        page.image.data.set(pixels.subarray(y * row + left * 4, y * row + (left + width) * 4), y * row + left * 4);
      }
      canvas.getContext('2d').putImageData(page.image, 0, 0, left, top, width, height);
    },
    can_draw: () => !!canvas.getContext('2d'),
    set_in_round(yes) {
      page.in_round = yes;
      document.body.classList.toggle('in-round', yes);
      if (yes) request_lock(); else release_lock();
      draw_crosshair();
    },
    play_sound(url) {
      if (!page.audio) return;
      const name = new URL(url, location.href).pathname.split('/').pop();
      const buffer = page.sound_buffers.get(name);
      stop_sound();  // a new sound cuts off the last
      if (!buffer) return;
      const source = page.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(page.audio.destination);
      source.start();
      page.playing = source;
    },
    directory: () => new URL('.', location.href).href.replace(/\/$/, ''),
    ended() {
      page.over = true;
      page.in_round = false;
      release_lock();
      stop_sound();
      if (page.audio) page.audio.close().catch(() => {});
      page.locked = false;
      draw_crosshair();
      show_notice('おしまい。ゲームは終了しました。 (The game has ended.)',
                  'もう一度はじめる (Start again)');
    },
    start_failed: (message) => fail(message),
  };
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.error(text);
  Module.onAbort = (what) => fail(`the program could not run (${what}).`);

  // --- loading. Every file is fetched here, so a missing, refused or stalled
  // one is named with what the server said.
  class LoadFailure extends Error {}

  function http_status(response) {
    return `HTTP ${response.status}${response.statusText ? ` ${response.statusText}` : ''}`;
  }

  async function fetch_file(name) {
    const control = new AbortController();
    let timer = 0, waiting_for = '';
    const watch = (what) => {
      clearTimeout(timer);
      waiting_for = what;
      timer = setTimeout(() => control.abort(), stall_ms);
    };
    const lost = (what) => new LoadFailure(`${name} could not be loaded (${what}).`);
    watch(`no answer within ${stall_ms / 1000} s`);
    try {
      let response;
      try {
        response = await fetch(name, { signal: control.signal });
      } catch (e) {
        throw lost(control.signal.aborted ? waiting_for : 'the connection failed');
      }
      if (!response.ok) throw lost(http_status(response));
      const status = http_status(response);
      const reader = response.body.getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        watch(`${status}, then nothing for ${stall_ms / 1000} s after ${size} bytes`);
        let part;
        try {
          part = await reader.read();
        } catch (e) {
          throw lost(control.signal.aborted ? waiting_for : `${status}, cut off after ${size} bytes`);
        }
        if (part.done) break;
        parts.push(part.value);
        size += part.value.length;
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      return { bytes, status };
    } finally {
      clearTimeout(timer);
    }
  }

  function show_failure(e) {
    fail(e instanceof LoadFailure ? e.message : `the program could not run (${e && e.message}).`);
  }

  function start_program() {
    const wasm = fetch_file('marutawari.wasm');
    wasm.catch(() => {});  // reported where it is used
    // The program's runtime takes the wasm from here, not by its own fetch.
    Module.instantiateWasm = (imports, accept) => {
      wasm.then(({ bytes, status }) =>
        WebAssembly.instantiate(bytes, imports).then(
          (made) => accept(made.instance, made.module),
          () => { throw new LoadFailure(`marutawari.wasm is not a program this browser can run (${status}, ${bytes.length} bytes).`); }))
        .catch(show_failure);
      return {};
    };
    fetch_file('marutawari.js').then(({ bytes }) => {
      if (page.over) return;
      const program = document.createElement('script');
      program.textContent = new TextDecoder().decode(bytes);
      document.body.appendChild(program);
    }).catch(show_failure);
  }

  // Browsers refuse WebAssembly to pages opened as files: say so instead.
  if (location.protocol === 'file:') {
    fail('the page must come from a web server, not from a file: ' +
         'run scripts/serve-web, or put the folder on a web host.');
    return;
  }
  // A frame sandboxed without allow-same-origin gives the page an origin of
  // its own, which may fetch none of the site's files.
  if (window.origin === 'null') {
    fail('the page is in a frame that keeps it from its own files: the frame must allow same-origin ' +
         '(sandbox="allow-scripts allow-same-origin").');
    return;
  }
  start_program();
  for (const name of sound_files) {
    fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((bytes) => {
      if (!bytes || page.over) return;
      if (page.audio) decode(name, bytes); else page.sound_data.set(name, bytes);
    }, () => {});
  }

  // Installable and kept for playing offline; a new version replaces it (see
  // sw.js). Only for a page that came from a server: browsers refuse both to files.
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  if (workers) {
    window.addEventListener('load', () => {
      workers.register('sw.js').then((registration) => {
        // A new version takes over once this page has its program, or once
        // it could not start it: the next load then plays the new version.
        const take_over = (worker) => { if (worker) worker.postMessage('take over'); };
        Promise.race([program_loaded, program_not_started]).then(() => {
          take_over(registration.waiting);
          registration.addEventListener('updatefound', () => {
            const worker = registration.installing;
            if (!worker) return;
            worker.addEventListener('statechange', () => {
              if (worker.state === 'installed') take_over(worker);
            });
          });
        });
      }, () => {});  // online only, then
    });
  }
})();
