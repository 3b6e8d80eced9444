// The page around the game: it loads the program (loading.js), lays the
// window out (layout.js), keeps the game's cursor during a round (cursor.js),
// queues the player's input (input.js), plays the sounds (sound.js) and
// answers the program's calls (bridge.js). This module wires them, and shows
// the game's end and failures. None of the handlers calls into the game: the
// game sleeps inside its own waits and takes the queued input when it wakes
// (see platform/web/page_bridge.cpp). index.html loads this module where it
// can run at all, and says why where it cannot.
import * as bridge from './bridge.js';
import * as cursor from './cursor.js';
import * as input from './input.js';
import * as layout from './layout.js';
import * as loading from './loading.js';
import * as sound from './sound.js';

const element = (id) => document.getElementById(id);
let over = false;  // the game has ended or could not start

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
  if (over) return;
  over = true;
  input.refuse();
  sound.refuse();
  cursor.end();
  loading.program_failed();
  show_notice(`marutawari: ${message}`, 'もう一度読み込む (Reload)');
  element('again').onclick = window.page_reload_newest;  // index.html's
}

function ended() {
  over = true;
  input.refuse();
  sound.close();
  cursor.end();
  show_notice('おしまい。ゲームは終了しました。 (The game has ended.)',
              'もう一度はじめる (Start again)');
}

function start() {
  if (window.page_gave_up) return;  // index.html already said this script came too late
  window.page_running = true;
  // emscripten's script picks this object up as its Module.
  const module = window.Module || {};
  window.Module = module;
  cursor.listen();
  sound.listen();
  layout.follow(cursor.put_again);
  bridge.connect(module, { shown: loading.program_started, ended, failed: fail });
  loading.start_program(module, fail);
  sound.load();
  loading.keep_offline();
}

// The script may come before the page is all there.
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
