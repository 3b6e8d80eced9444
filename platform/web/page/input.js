// The player's input, queued for the game, and the game's sleep, which new
// input ends. The handlers only queue: the game takes the input when it wakes
// (see page_bridge.h).

// What a queued input is: InputKind in page_bridge.h.
export const InputKind = Object.freeze({ none: 0, release: 1, close: 2 });

const queued = [];    // {kind, button, x, y, at}
let wake = null;      // ends the game's sleep early when input arrives
let refused = false;  // the game has ended or could not start

// The tick of the game (the page's clock in whole milliseconds) at which the
// browser received an event; never later than now.
export function arrival(event) {
  const now = performance.now();
  const stamp = event && event.timeStamp > 0 && event.timeStamp <= now ? event.timeStamp : now;
  return Math.floor(stamp) >>> 0;
}

export function queue(input) {
  if (refused) return;
  queued.push(input);
  if (wake) wake();
}

// Once the game is over nothing more is queued.
export function refuse() {
  refused = true;
}

// The oldest queued input that arrived before `deadline` (a tick; null:
// whenever it arrived), or null.
export function take(deadline) {
  const next = queued[0];
  if (!next) return null;
  if (deadline !== null && ((next.at - deadline) | 0) >= 0) return null;
  return queued.shift();
}

// A timer set from a message task is not nested in the chain of earlier
// timers, which browsers clamp and wake late; the game's steps land within a
// millisecond of their deadline with the main thread free for input until
// then.
let channel = null;
let on_message = null;
function message_channel() {
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const run = on_message;
      on_message = null;
      if (run) run();
    };
  }
  return channel;
}

// Sleeps up to `ms`, less when input arrives.
export function sleep(ms) {
  if (queued.length > 0) return Promise.resolve();
  const asked = performance.now();
  return new Promise((resolve) => {
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      on_message = null;
      wake = null;
      resolve();
    };
    wake = done;
    on_message = () => { timer = setTimeout(done, Math.max(0, ms - (performance.now() - asked))); };
    message_channel().port2.postMessage(0);
  });
}
