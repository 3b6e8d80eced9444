// The sounds, on WebAudio. Browsers let it run only from an event they count
// as the player's gesture: touchstart is none (a context made there stays
// suspended), touchend, a pointer's or mouse's press and release, and click
// are. The context is made at the first of them, on the title, so its output
// is running and the sounds are decoded before the first stroke; every later
// gesture resumes it if the browser suspended it.

// Fetched with the page so the first stroke is heard at once; the build
// writes their names in, from assets/sound_files.txt.
const files = ['@MARUTAWARI_HIT_SOUND@', '@MARUTAWARI_MISS_SOUND@'];

let audio = null;
const fetched = new Map();  // file name -> fetched bytes, until there is a context
const buffers = new Map();  // file name -> decoded AudioBuffer
let playing = null;
let refused = false;  // the game has ended or could not start

function decode(name, bytes) {
  audio.decodeAudioData(bytes).then(
    (buffer) => buffers.set(name, buffer),
    () => {});  // an unreadable file plays nothing
}

function start_audio() {
  if (refused) return;
  if (!audio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    // The lowest latency the device gives: a sound belongs to its stroke's frame.
    audio = new Context({ latencyHint: 0 });
    for (const [name, bytes] of fetched) decode(name, bytes);
    fetched.clear();
    // A silent moment starts the output now; otherwise some browsers open
    // it only with the first sound, and lose or delay that sound's start.
    if (audio.createConstantSource) {
      const silence = audio.createConstantSource();
      silence.offset.value = 0;
      silence.connect(audio.destination);
      silence.start();
      silence.stop(audio.currentTime + 0.1);
    }
  }
  if (audio.state === 'suspended') audio.resume().catch(() => {});
}

function stop() {
  if (!playing) return;
  try { playing.stop(); } catch { /* already over */ }
  playing = null;
}

// Starts the sound at the player's gestures; a finger's touchstart makes the
// context early, and its touchend lets it run.
export function listen() {
  for (const gesture of ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'touchend', 'click', 'keydown']) {
    document.addEventListener(gesture, start_audio, { capture: true, passive: true });
  }
  document.addEventListener('touchstart', start_audio, { capture: true, passive: true });
}

// Fetches the sounds; one that cannot be had is silent.
export function load() {
  for (const name of files) {
    fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((bytes) => {
      if (!bytes || refused) return;
      if (audio) decode(name, bytes); else fetched.set(name, bytes);
    }, () => {});
  }
}

// Plays the sound file at `url`, cutting off the last.
export function play(url) {
  if (!audio) return;
  const name = new URL(url, location.href).pathname.split('/').pop();
  const buffer = buffers.get(name);
  stop();
  if (!buffer) return;
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.destination);
  source.start();
  playing = source;
}

// The game could not start: no sound is started from now on.
export function refuse() {
  refused = true;
}

// The game has ended: the sound stops, and its output is closed.
export function close() {
  refused = true;
  stop();
  if (audio) audio.close().catch(() => {});
}
