// The window: laid out centred at the largest whole number of device pixels
// per game pixel that fits, so every game pixel is a solid square, and the
// client area's picture on its canvas. The arithmetic is apart from the page
// (arrange, to_device), so it runs without a browser too.

let window_layout = null;  // the window in game pixels, from the program
let scale = 1;             // device pixels per game pixel
let image = null;          // the client area as last presented
let laid_out = () => {};   // told after every layout

const element = (id) => document.getElementById(id);
const canvas = () => element('client');
const device_ratio = () => window.devicePixelRatio || 1;

// Whole device pixels in a length of CSS pixels. The small bias keeps a
// product that comes out a hair under a whole number (100 x 1.15) on it.
export const device_pixels = (css, ratio) => Math.floor(css * ratio + 1e-6);

// Browsers place boxes in 1/64 CSS pixels: whether a length of `device`
// device pixels is a whole number of 1/`parts` CSS pixels.
const held = (device, parts, ratio) =>
  Math.abs((device / ratio) * parts - Math.round((device / ratio) * parts)) < 1e-6;
const near = (device, parts, reach, ratio) => {
  for (let d = device; d < device + reach * Math.ceil(ratio); ++d) if (held(d, parts, ratio)) return d;
  return null;
};

// The canvas's corner on a whole device pixel, so its pixels are the
// screen's: moved from `device` to the nearest device pixel whose CSS
// position the browser can hold, and to a whole CSS pixel where one is near:
// Chromium draws a canvas whose corner is on half a CSS pixel one device
// pixel off at ratio 2.
export const corner = (device, ratio) => near(device, 1, 8, ratio) ?? near(device, 64, 64, ratio) ?? device;

// The canvas holds game pixels and the browser scales it up by `scale`,
// nearest-neighbour: a canvas of the screen's own pixels costs several times
// as much to put on the screen. Its CSS size must be one the browser holds
// exactly too, or it is resampled and a column of game pixels comes out a
// device pixel short: a few game pixels of the frame's colour right and below
// the client area make it up. The game pixels to give the canvas for `count`.
export const fit = (count, scale, ratio) => {
  for (let n = count; n < count + 64 * Math.ceil(ratio); ++n) if (held(n * scale, 64, ratio)) return n;
  return count;
};

// Where the window goes in a viewport of `view` CSS pixels at `ratio` device
// pixels per CSS pixel: the scale, the canvas's corner in device pixels of the
// viewport, and the canvas's size in game pixels.
export function arrange(l, view, ratio) {
  const outer_w = l.client_width + 2 * l.frame;
  const outer_h = l.client_height + l.caption + 2 * l.frame;
  const vw = device_pixels(view.width, ratio), vh = device_pixels(view.height, ratio);
  const s = Math.max(1, Math.min(Math.floor(vw / outer_w), Math.floor(vh / outer_h)));
  return {
    scale: s,
    left: corner(Math.max(0, Math.floor((vw - outer_w * s) / 2)) + l.frame * s, ratio),
    top: corner(Math.max(0, Math.floor((vh - outer_h * s) / 2)) + (l.frame + l.caption) * s, ratio),
    width: fit(l.client_width, s, ratio),
    height: fit(l.client_height, s, ratio),
  };
}

// A point `css` CSS pixels from the client area's corner as device pixels
// from it. The small bias keeps a point that was set from device pixels (a
// throw) in the same device pixel after the round trip.
export const to_device = (css, per_css) => Math.floor(css * per_css + 1e-6);

function lay_out_window() {
  const l = window_layout;
  if (!l) return;
  const ratio = device_ratio();
  const d = document.documentElement;
  const { scale: s, left, top, width, height } = arrange(l, { width: d.clientWidth, height: d.clientHeight }, ratio);
  const css = (device) => `${device / ratio}px`;
  // The window's frame and caption behind it, drawn by page.css.
  const win = element('window');
  win.style.setProperty('--s', css(s));
  win.style.setProperty('--frame', l.frame);
  win.style.setProperty('--caption', l.caption);
  win.style.left = css(left - l.frame * s);
  win.style.top = css(top - (l.frame + l.caption) * s);
  win.style.width = css((width + 2 * l.frame) * s);
  win.style.height = css((height + 2 * l.frame + l.caption) * s);
  // The canvas and the surface over it are placed here, not by page.css,
  // so the game maps the pointer right even without the style sheet.
  const place = (box, x, y, w, h) => {
    Object.assign(box.style, { position: 'absolute', left: css(x), top: css(y), width: css(w), height: css(h) });
  };
  const client = canvas();
  place(client, left, top, width * s, height * s);
  client.style.imageRendering = 'pixelated';
  place(element('surface'), left + l.surface_left * s, top + l.surface_top * s,
        l.surface_width * s, l.surface_height * s);
  scale = s;
  if (client.width !== width || client.height !== height) {
    client.width = width;
    client.height = height;
    draw_client();
  }
  laid_out();
}

function lay_out() {
  // A window that does not fit brings scroll bars, which take from the
  // viewport: lay it out once more for what is left.
  const d = document.documentElement;
  for (let tries = 0; tries < 2; ++tries) {
    const before = [d.clientWidth, d.clientHeight];
    lay_out_window();
    if (d.clientWidth === before[0] && d.clientHeight === before[1]) break;
  }
}

function draw_client() {
  if (!image) return;
  const client = canvas();
  const context = client.getContext('2d');
  if (client.width > image.width || client.height > image.height) {
    context.fillStyle = '#000';
    context.fillRect(0, 0, client.width, client.height);
  }
  context.putImageData(image, 0, 0);
}

// Lays the window out again whenever the viewport changes, and tells `then`
// after each layout.
export function follow(then) {
  laid_out = then;
  window.addEventListener('resize', lay_out);
  // A zoom or a move to another display changes the ratio, not always the size.
  (function follow_ratio() {
    const query = matchMedia(`(resolution: ${device_ratio()}dppx)`);
    const changed = () => { query.removeEventListener('change', changed); lay_out(); follow_ratio(); };
    query.addEventListener('change', changed);
  })();
}

// Lays out the window `l` (game pixels) and shows it; returns the client
// area's corner in device pixels of the viewport.
export function show(l) {
  window_layout = l;
  image = canvas().getContext('2d').createImageData(l.client_width, l.client_height);
  lay_out();
  element('notice').hidden = true;
  for (const id of ['window', 'client', 'surface']) element(id).hidden = false;
  const c = client_box();
  return [Math.round(c.left * c.per_css), Math.round(c.top * c.per_css)];
}

export const device_scale = () => scale;

// CSS pixels per game pixel.
export const css_scale = () => scale / device_ratio();

// Puts the box given (client pixels) of the whole client area `pixels` on the canvas.
export function present(pixels, left, top, width, height) {
  const row = image.width * 4;
  for (let y = top; y < top + height; ++y) {
    image.data.set(pixels.subarray(y * row + left * 4, y * row + (left + width) * 4), y * row + left * 4);
  }
  canvas().getContext('2d').putImageData(image, 0, 0, left, top, width, height);
}

export const can_draw = () => !!canvas().getContext('2d');

// Where the client area is now and how many of the canvas's device pixels
// one CSS pixel holds, read from the canvas itself.
export function client_box() {
  const client = canvas();
  const r = client.getBoundingClientRect();
  const ratio = device_ratio();
  // The box's width is rounded to the browser's layout units; the ratio is exact.
  const device_width = client.width * scale;
  const per_css = Math.abs(r.width * ratio - device_width) < 1 ? ratio : r.width > 0 ? device_width / r.width : 1;
  return { left: r.left, top: r.top, per_css };
}

// A point of the viewport (CSS pixels) as device pixels from the client area's corner.
export function in_client(x, y) {
  const c = client_box();
  return [to_device(x - c.left, c.per_css), to_device(y - c.top, c.per_css)];
}

// The drawable surface: a click there locks the pointer again. The game
// makes its own decision on every release from the position queued with it.
export function over_surface(x, y) {
  const l = window_layout;
  if (!l || canvas().hidden) return false;  // the game has ended: nothing is the surface's
  const [dx, dy] = in_client(x, y);
  const gx = Math.floor(dx / scale), gy = Math.floor(dy / scale);
  return gx >= l.surface_left && gx < l.surface_left + l.surface_width &&
         gy >= l.surface_top && gy < l.surface_top + l.surface_height;
}

// The client area grown by as far as a throw takes the cursor, in CSS pixels
// of the viewport; null before the window is shown.
export function within_throw() {
  if (!window_layout) return null;
  const r = canvas().getBoundingClientRect();
  const reach = window_layout.throw_reach * css_scale();
  return { left: r.left - reach, top: r.top - reach, right: r.right + reach, bottom: r.bottom + reach };
}
