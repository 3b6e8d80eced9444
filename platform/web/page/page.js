// The page around the game. It lays the window out, keeps the cursor while the
// pointer is locked, queues the player's input and plays the sounds. None of
// its handlers calls into the game: the game sleeps inside its own waits and
// takes the queued input when it wakes (see platform/web/page_bridge.cpp).
'use strict';

// emscripten's script picks this object up as its Module.
var Module = window.Module || {};

(() => {
  const client_width = 276;   // the window's client area in game pixels
  const client_height = 232;
  const caption_height = 18;  // the window's caption bar, in game pixels
  const frame = 1;            // the window's outer frame, in game pixels
  // Fetched with the page so the first stroke is heard at once.
  const sound_files = ['tobaru-hit.wav', 'tobaru-suka.wav'];

  const element = (id) => document.getElementById(id);
  const clamp = (v, low, high) => Math.min(Math.max(v, low), high);

  const page = {
    queue: [],          // input for the game: {kind, button, x, y}
    wake: null,         // ends the game's sleep early when input arrives
    scale: 1,
    client: { left: 0, top: 0 },  // CSS pixels of the client area's corner
    cursor: { x: 0, y: 0 },       // the page's cursor, CSS pixels of the viewport
    locked: false,
    in_round: false,
    over: false,        // the game has ended
    audio: null,
    sound_data: new Map(),     // file name -> fetched bytes
    sound_buffers: new Map(),  // file name -> decoded AudioBuffer
    playing: null,
    image: null,
  };

  function queue(event) {
    if (page.over) return;
    page.queue.push(event);
    if (page.wake) page.wake();
  }

  // --- layout: the window centred at the largest whole-number scale that fits
  function layout() {
    const outer_w = client_width + 2 * frame;
    const outer_h = client_height + caption_height + 2 * frame;
    const vw = document.documentElement.clientWidth;
    const vh = document.documentElement.clientHeight;
    const s = Math.max(1, Math.min(Math.floor(vw / outer_w), Math.floor(vh / outer_h)));
    const left = Math.max(0, Math.floor((vw - outer_w * s) / 2));
    const top = Math.max(0, Math.floor((vh - outer_h * s) / 2));
    const win = element('window');
    win.style.setProperty('--s', s);
    win.style.left = `${left}px`;
    win.style.top = `${top}px`;
    page.scale = s;
    page.client.left = left + frame * s;
    page.client.top = top + (frame + caption_height) * s;
    page.cursor.x = clamp(page.cursor.x, 0, vw - 1);
    page.cursor.y = clamp(page.cursor.y, 0, vh - 1);
    draw_crosshair();
  }

  // --- the cursor
  function viewport() {
    return { w: document.documentElement.clientWidth, h: document.documentElement.clientHeight };
  }

  function set_cursor(x, y) {
    const v = viewport();
    // A desktop stops the pointer at the screen's edge; the page stops it at the viewport's.
    page.cursor.x = clamp(Math.round(x), 0, v.w - 1);
    page.cursor.y = clamp(Math.round(y), 0, v.h - 1);
    draw_crosshair();
  }

  function draw_crosshair() {
    const cross = element('crosshair');
    cross.hidden = !page.locked;
    cross.style.transform = `translate(${page.cursor.x}px, ${page.cursor.y}px)`;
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

  document.addEventListener('mousemove', (e) => {
    if (page.locked) {
      set_cursor(page.cursor.x + e.movementX, page.cursor.y + e.movementY);
    } else {
      set_cursor(e.clientX, e.clientY);
    }
  });

  // The drawable surface inside the client area (surface/window_face.h): a
  // click there locks the pointer again. The game makes its own decision on
  // every release from the position queued with it.
  function over_surface(x, y) {
    const s = page.scale;
    const gx = Math.floor((x - page.client.left) / s);
    const gy = Math.floor((y - page.client.top) / s);
    return gx >= 10 && gx < 10 + 256 && gy >= 10 && gy < 10 + 212;
  }

  document.addEventListener('mousedown', (e) => {
    start_audio();
    if (!page.locked && over_surface(e.clientX, e.clientY)) e.preventDefault();
  });

  document.addEventListener('mouseup', (e) => {
    start_audio();
    if (!page.locked) set_cursor(e.clientX, e.clientY);
    const x = page.cursor.x, y = page.cursor.y;
    // Back into the lock after the player left it in a round.
    if (page.in_round && !page.locked && e.button !== 2 && over_surface(x, y)) request_lock();
    queue({ kind: 1, button: e.button, x: x - page.client.left, y: y - page.client.top });
  });

  document.addEventListener('contextmenu', (e) => e.preventDefault());

  // --- sound: WebAudio, allowed to start only with the player's first click
  function start_audio() {
    if (page.audio || page.over) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    page.audio = new Context();
    for (const [name, bytes] of page.sound_data) decode(name, bytes);
    page.sound_data.clear();
  }

  function decode(name, bytes) {
    page.audio.decodeAudioData(bytes).then(
      (buffer) => page.sound_buffers.set(name, buffer),
      () => {});  // an unreadable file plays nothing
  }

  if (location.protocol !== 'file:') for (const name of sound_files) {
    fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((bytes) => {
      if (!bytes) return;
      if (page.audio) decode(name, bytes); else page.sound_data.set(name, bytes);
    }, () => {});
  }

  function stop_sound() {
    if (!page.playing) return;
    try { page.playing.stop(); } catch (e) { /* already over */ }
    page.playing = null;
  }

  // --- the end and failures
  function show_notice(text, button_text) {
    element('window').hidden = true;
    element('notice-text').textContent = text;
    const again = element('again');
    again.textContent = button_text;
    element('notice').hidden = false;
    again.focus();
  }

  element('again').addEventListener('click', () => location.reload());
  element('close').addEventListener('click', () => queue({ kind: 2, button: 0, x: 0, y: 0 }));
  element('close').addEventListener('mouseup', (e) => e.stopPropagation());

  window.addEventListener('resize', layout);
  layout();

  // --- what the game calls, from inside its waits
  Module.page = {
    show_window() {
      layout();
      element('window').hidden = false;
      return [page.client.left, page.client.top];
    },
    scale: () => page.scale,
    // The next queued input; null when there is none.
    take_input: () => page.queue.shift() || null,
    // Sleeps up to `ms`, less when input arrives.
    sleep(ms) {
      if (page.queue.length > 0) return Promise.resolve();
      return new Promise((resolve) => {
        const done = () => { clearTimeout(timer); page.wake = null; resolve(); };
        const timer = setTimeout(done, ms);
        page.wake = done;
      });
    },
    cursor_in_client: () => [page.cursor.x - page.client.left, page.cursor.y - page.client.top],
    move_cursor_in_client(x, y) {
      // Only a locked pointer is the page's to move.
      if (page.locked) set_cursor(page.client.left + x, page.client.top + y);
    },
    present(pixels) {
      const canvas = element('client');
      const context = canvas.getContext('2d');
      if (!page.image) page.image = context.createImageData(client_width, client_height);
      page.image.data.set(pixels);
      context.putImageData(page.image, 0, 0);
    },
    can_draw: () => !!element('client').getContext('2d'),
    set_in_round(yes) {
      page.in_round = yes;
      if (yes) request_lock(); else release_lock();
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
    start_failed(message) {
      page.over = true;
      show_notice(`marutawari: ${message}`, 'もう一度読み込む (Reload)');
    },
  };
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.error(text);
  Module.onAbort = (what) => {
    page.over = true;
    release_lock();
    show_notice(`marutawari: the program could not run (${what}).`, 'もう一度読み込む (Reload)');
  };

  // Browsers refuse WebAssembly to pages opened as files: say so instead.
  if (location.protocol === 'file:') {
    Module.page.start_failed('the page must come from a web server, not from a file: ' +
                             'run scripts/serve-web, or put the folder on a web host.');
    return;
  }
  const program = document.createElement('script');
  program.src = 'marutawari.js';
  document.body.appendChild(program);
})();
