// Loading the program, and the offline copy. Every file of the program is
// fetched here, so a missing, refused or stalled one is named with what the
// server said; the service worker (sw.js) keeps this version's files.

// A file that sends nothing for this long is taken as lost.
const stall_ms = 15000;

class LoadFailure extends Error {}

let gave_up = false;  // the page could not start the program
let loaded = null;
const program_loaded = new Promise((resolve) => { loaded = resolve; });
let not_started = null;
const program_not_started = new Promise((resolve) => { not_started = resolve; });

// Where the browser keeps no offline copy (or refuses it to this page), the
// page is online only.
const workers = (() => {
  try {
    return navigator.serviceWorker || null;
  } catch {
    return null;
  }
})();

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
    } catch {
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
      } catch {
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

// Fetches the program and starts it as the emscripten runtime's `module`;
// `failed` is told why when it cannot run.
export function start_program(module, failed) {
  const show_failure = (e) =>
    failed(e instanceof LoadFailure ? e.message : `the program could not run (${e && e.message}).`);
  module.print = (text) => console.log(text);
  module.printErr = (text) => console.error(text);
  module.onAbort = (what) => failed(`the program could not run (${what}).`);
  const wasm = fetch_file('marutawari.wasm');
  wasm.catch(() => {});  // reported where it is used
  // The program's runtime takes the wasm from here, not by its own fetch.
  module.instantiateWasm = (imports, accept) => {
    wasm.then(({ bytes, status }) =>
      WebAssembly.instantiate(bytes, imports).then(
        (made) => accept(made.instance, made.module),
        () => { throw new LoadFailure(`marutawari.wasm is not a program this browser can run (${status}, ${bytes.length} bytes).`); }))
      .catch(show_failure);
    return {};
  };
  fetch_file('marutawari.js').then(({ bytes }) => {
    if (gave_up) return;
    const program = document.createElement('script');
    program.textContent = new TextDecoder().decode(bytes);
    document.body.appendChild(program);
  }).catch(show_failure);
}

// The program has shown its window.
export const program_started = () => loaded();

// The program could not start: nothing more of it is loaded.
export function program_failed() {
  gave_up = true;
  not_started();
}

// Installable and kept for playing offline; a new version replaces it (see
// sw.js). Only for a page that came from a server: browsers refuse both to files.
export function keep_offline() {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  if (!workers) return;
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
