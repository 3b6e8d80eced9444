// The cursor. Out of a round it is the browser's pointer. In a round the page
// keeps its own, moved by the mouse's motion or a finger, so the game can
// throw it, locked or not, and draws it on the overlay: a crosshair, or an
// arrow on the viewport's edge when it is out of sight.
import * as layout from './layout.js';
import { InputKind, arrival, queue } from './input.js';

// A movement of a finger further than this (CSS pixels) is a drag, not a tap.
const tap_slop = 8;

const element = (id) => document.getElementById(id);
const clamp = (v, low, high) => Math.min(Math.max(v, low), high);

const cursor = { x: 0, y: 0 };  // the game's cursor, CSS pixels of the viewport
let locked = false;
let in_round = false;
let over = false;  // the game has ended or could not start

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
  const reach = layout.within_throw();
  if (reach) {
    box.left = Math.min(box.left, reach.left);
    box.top = Math.min(box.top, reach.top);
    box.right = Math.max(box.right, reach.right);
    box.bottom = Math.max(box.bottom, reach.bottom);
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
  cursor.x = clamp(x, d.left, d.right - 1);
  cursor.y = clamp(y, d.top, d.bottom - 1);
  trail.push({ at, x: cursor.x, y: cursor.y });
  while (trail.length > 1 && ((at - trail[1].at) | 0) > trail_ms) trail.shift();
  draw_crosshair();
}

// The cursor as the moves that arrived before `as_of` (a tick) left it.
function cursor_as_of(as_of) {
  if (as_of === null) return cursor;
  for (let i = trail.length - 1; i >= 0; --i) if (((trail[i].at - as_of) | 0) < 0) return trail[i];
  return trail.length > 0 ? trail[0] : cursor;
}

// The crosshair where the cursor is; when that is out of the viewport, an
// arrow on the viewport's edge points at it, with its distance in game
// pixels, as the Linux backend shows a kept cursor off the surface.
function draw_crosshair() {
  const cross = element('crosshair');
  const shown = in_round && !over;
  cross.hidden = !shown;
  cross.style.transform = `translate(${cursor.x}px, ${cursor.y}px)`;
  const away = element('away');
  const v = viewport();
  const tip = { x: clamp(cursor.x, 0, Math.max(0, v.w - 1)), y: clamp(cursor.y, 0, Math.max(0, v.h - 1)) };
  const off = { x: cursor.x - tip.x, y: cursor.y - tip.y };
  const css_distance = Math.hypot(off.x, off.y);
  away.hidden = !shown || css_distance < 1;
  if (away.hidden) return;
  const toward = { x: off.x / css_distance, y: off.y / css_distance };
  element('away-arrow').style.transform =
      `translate(${tip.x}px, ${tip.y}px) rotate(${Math.atan2(toward.y, toward.x)}rad)`;
  const label = element('away-distance');
  label.textContent = String(Math.round(css_distance / layout.css_scale()));
  // The number inside the viewport, behind the arrow.
  const w = label.offsetWidth, h = label.offsetHeight;
  const x = clamp(tip.x - toward.x * 30 - w / 2, 0, Math.max(0, v.w - w));
  const y = clamp(tip.y - toward.y * 30 - h / 2, 0, Math.max(0, v.h - h));
  label.style.transform = `translate(${x}px, ${y}px)`;
}

function request_lock() {
  if (over || locked) return;
  try {
    const asked = document.body.requestPointerLock();
    if (asked && asked.catch) asked.catch(() => {});  // refused: the next click asks again
  } catch {
    // Some browsers throw when there is no gesture; the next click asks again.
  }
}

function release_lock() {
  if (document.pointerLockElement) document.exitPointerLock();
}

function queue_release(button, x, y, event) {
  const [cx, cy] = layout.in_client(x, y);
  queue({ kind: InputKind.release, button, x: cx, y: cy, at: arrival(event) });
}

// The mouse's position from pointer events, which give fractions of a
// CSS pixel where mouse events give whole ones: where a game pixel is
// smaller than a CSS pixel, some would be out of reach. The buttons are
// still taken from mouse events, which come for each button.
const exact = { x: 0, y: 0 };
const note_exact = (e) => {
  if (e.pointerType !== 'touch') Object.assign(exact, { x: e.clientX, y: e.clientY });
};
// A mouse event's position, as exactly as its pointer event gave it.
const position = (e) =>
  (Math.abs(exact.x - e.clientX) < 1 && Math.abs(exact.y - e.clientY) < 1 ? [exact.x, exact.y] : [e.clientX, e.clientY]);

// Without the lock the motion is taken from the pointer's own positions:
// browsers report none for the first move after the lock ends, or invent
// some when a tab comes back to the front.
const pointer = { x: 0, y: 0 };
function moved_by(e, [x, y]) {
  const by = locked ? [e.movementX, e.movementY] : [x - pointer.x, y - pointer.y];
  pointer.x = x;
  pointer.y = y;
  return by;
}

// A finger moves the game's cursor as on a trackpad while a round is in
// play, so a throw still throws it; a tap is a left click.
const touch = { id: null, x: 0, y: 0, start_x: 0, start_y: 0, dragged: false };

function finger(e) {
  for (const t of e.changedTouches) if (t.identifier === touch.id) return t;
  return null;
}

function listen_to_mouse() {
  document.addEventListener('pointerlockchange', () => {
    locked = document.pointerLockElement === document.body;
    draw_crosshair();
  });
  document.addEventListener('pointerlockerror', () => {});

  document.addEventListener('pointerdown', note_exact);
  document.addEventListener('pointerup', note_exact);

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
      if (in_round) {
        set_cursor(cursor.x + dx, cursor.y + dy, arrival(part));
      } else {
        set_cursor(part.clientX, part.clientY, arrival(part));
      }
    }
    note_exact(e);
  });

  document.addEventListener('mousedown', (e) => {
    const [x, y] = position(e);
    moved_by(e, [x, y]);
    if (!in_round) set_cursor(x, y, arrival(e));
    if (layout.over_surface(cursor.x, cursor.y)) e.preventDefault();
  });

  document.addEventListener('mouseup', (e) => {
    const [ex, ey] = position(e);
    moved_by(e, [ex, ey]);
    if (!in_round) set_cursor(ex, ey, arrival(e));
    const x = cursor.x, y = cursor.y;
    // Back into the lock after the player left it in a round.
    if (in_round && !locked && e.button !== 2 && layout.over_surface(x, y)) request_lock();
    queue_release(e.button, x, y, e);
  });

  // The right button is the game's over the surface (it ends the game); the
  // rest of the page keeps the browser's menu. With the pointer locked in a
  // round the page has the mouse, and a menu would open at a hidden pointer.
  document.addEventListener('contextmenu', (e) => {
    const x = in_round ? cursor.x : e.clientX, y = in_round ? cursor.y : e.clientY;
    if (locked || layout.over_surface(x, y)) e.preventDefault();
  });

  // The caption's button closes the game; its release is no click of the game's.
  element('close').addEventListener('click', (e) => queue({ kind: InputKind.close, button: 0, x: 0, y: 0, at: arrival(e) }));
  element('close').addEventListener('mouseup', (e) => e.stopPropagation());
}

function listen_to_touch() {
  document.addEventListener('touchstart', (e) => {
    // The page's buttons keep their own taps.
    if (e.target.closest && e.target.closest('button')) return;
    // Out of a round a drag scrolls a window too large for the screen; in a
    // round it moves the crosshair, and nothing scrolls or zooms. A tap makes
    // no mouse events either way (see touchend).
    if (in_round) e.preventDefault();
    if (touch.id !== null) return;  // one finger plays
    const t = e.changedTouches[0];
    Object.assign(touch, { id: t.identifier, x: t.clientX, y: t.clientY,
                           start_x: t.clientX, start_y: t.clientY, dragged: false });
    if (!in_round) set_cursor(t.clientX, t.clientY);
  }, { passive: false });

  document.addEventListener('touchmove', (e) => {
    const t = finger(e);
    if (!t) return;
    if (in_round) e.preventDefault();
    if (Math.hypot(t.clientX - touch.start_x, t.clientY - touch.start_y) > tap_slop) touch.dragged = true;
    if (in_round) set_cursor(cursor.x + t.clientX - touch.x, cursor.y + t.clientY - touch.y);
    touch.x = t.clientX;
    touch.y = t.clientY;
  }, { passive: false });

  document.addEventListener('touchend', (e) => {
    const t = finger(e);
    if (!t) return;
    if (e.cancelable) e.preventDefault();  // not once the drag has scrolled
    touch.id = null;
    if (touch.dragged) return;
    if (!in_round) set_cursor(t.clientX, t.clientY);
    queue_release(0, cursor.x, cursor.y, e);
  }, { passive: false });

  document.addEventListener('touchcancel', (e) => {
    if (finger(e)) touch.id = null;
  });
}

// Places the overlay and takes the mouse and touch from here on.
export function listen() {
  // A scroll moves the page under the kept cursor; in a round the cursor
  // stays where it was over the window, as a pointer does when nothing moves it.
  const scrolled = { x: window.scrollX, y: window.scrollY };
  window.addEventListener('scroll', () => {
    const dx = window.scrollX - scrolled.x, dy = window.scrollY - scrolled.y;
    scrolled.x = window.scrollX;
    scrolled.y = window.scrollY;
    if (in_round) set_cursor(cursor.x - dx, cursor.y - dy);
  });

  // Where the crosshair is drawn is where the game's cursor is: not left to page.css.
  Object.assign(element('overlay').style, { position: 'fixed', left: '0', top: '0', width: '100%', height: '100%',
                                            pointerEvents: 'none', overflow: 'hidden', zIndex: '10' });
  Object.assign(element('crosshair').style, { position: 'absolute', left: '-10px', top: '-10px' });
  Object.assign(element('away').style, { position: 'absolute', left: '0', top: '0' });
  Object.assign(element('away-arrow').style, { position: 'absolute', left: '-24px', top: '-8px', transformOrigin: '24px 8px' });
  Object.assign(element('away-distance').style, { position: 'absolute', left: '0', top: '0' });

  listen_to_mouse();
  listen_to_touch();
}

// Keeps the cursor within reach of the window as it is laid out now.
export const put_again = () => set_cursor(cursor.x, cursor.y);

// The cursor in device pixels from the client area's corner, where the moves
// that arrived before `as_of` (a tick; null: all of them) left it.
export function in_client(as_of) {
  const at = cursor_as_of(as_of);
  return layout.in_client(at.x, at.y);
}

export function move_in_client(x, y) {
  // Only the page's own cursor can be moved, and it is the page's only in a round.
  if (!in_round) return;
  const c = layout.client_box();
  set_cursor(c.left + x / c.per_css, c.top + y / c.per_css);
}

export function set_in_round(yes) {
  in_round = yes;
  document.body.classList.toggle('in-round', yes);
  if (yes) request_lock(); else release_lock();
  draw_crosshair();
}

// The game is over: the pointer is the browser's again, for good.
export function end() {
  over = true;
  in_round = false;
  release_lock();
  locked = false;
  draw_crosshair();
}
