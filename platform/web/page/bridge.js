// What the program calls, under Module.page: one function for each call in
// page_bridge.cpp, of the same name, taking what that call passes. Each is
// called from inside the game's waits; none calls back into the game.
import * as cursor from './cursor.js';
import * as input from './input.js';
import * as layout from './layout.js';
import * as sound from './sound.js';

// `shown` is told when the program first shows its window, `ended` when the
// game has ended, `failed` with the message when it could not start.
export function connect(module, { shown, ended, failed }) {
  module.page = {
    // The input queued, as page_bridge.h's Input: {kind (InputKind), button, x, y, at}.
    take_input: (deadline) => input.take(deadline),
    sleep: (ms) => input.sleep(ms),
    can_draw: () => layout.can_draw(),
    // `l` names every field of page_bridge.h's WindowLayout.
    show_window(l) {
      shown();
      return layout.show(l);
    },
    scale: () => layout.device_scale(),
    present: (pixels, left, top, width, height) => layout.present(pixels, left, top, width, height),
    cursor_in_client: (as_of) => cursor.in_client(as_of),
    move_cursor_in_client: (x, y) => cursor.move_in_client(x, y),
    set_in_round: (yes) => cursor.set_in_round(yes),
    play_sound: (url) => sound.play(url),
    directory: () => new URL('.', location.href).href.replace(/\/$/, ''),
    ended: () => ended(),
    start_failed: (message) => failed(message),
  };
}
