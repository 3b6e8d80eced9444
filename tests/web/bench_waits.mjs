// The ways a page can wait for a step's deadline, side by side in headless
// Chromium: 50 ms steps as the game paces them, with releases at random
// moments (QUIET=1: none). Prints each way's step period, the main thread's
// busy share and how long a release waited for its listener.
//   node tests/web/bench_waits.mjs   (STEPS=200, WAYS=timer,post_task,...)
import http from 'node:http';
import { launch_chromium } from './harness.mjs';
const html = `<!doctype html><html><body><script>
'use strict';
const now = () => performance.now();
let wake = null;
const queue = [];
document.addEventListener('mouseup', (e) => { queue.push({stamp: e.timeStamp, seen: now()}); if (wake) wake(); });
const chan = new MessageChannel();
let chan_cb = null;
chan.port1.onmessage = () => { const c = chan_cb; chan_cb = null; c(); };
const yield_task = () => new Promise((r) => { chan_cb = r; chan.port2.postMessage(0); });
const sleep_timer = (ms) => new Promise((r) => { const t = setTimeout(() => { wake = null; r(); }, ms); wake = () => { clearTimeout(t); wake = null; r(); }; });
const sleep_post = (ms) => new Promise((r) => { const c = new AbortController(); scheduler.postTask(() => { wake = null; r(); }, {delay: ms, signal: c.signal}).catch(() => {}); wake = () => { c.abort(); wake = null; r(); }; });
// Each returns when floor(now) >= deadline, taking input meanwhile.
const ways = {
  async timer_spin4(deadline) {     // today's: sleep, spin the last 4 ms
    for (;;) { take(deadline); const n = now(); if (n >= deadline) return; if (deadline - n > 4) { await sleep_timer(deadline - n - 4); continue; } while (now() < deadline) {} return; } },
  async timer(deadline) {           // timer to the deadline, no spin
    for (;;) { take(deadline); const n = now(); if (n >= deadline) return; await sleep_timer(deadline - n); } },
  async timer_from_message(deadline) { // timer set from a message task: not nested, not clamped
    for (;;) { take(deadline); const n = now(); if (n >= deadline) return; await yield_task(); const m = now(); if (m >= deadline) continue; await sleep_timer(deadline - m); } },
  async timer_then_yield(deadline) {  // timer to 2 ms before, then message-channel yields
    for (;;) { take(deadline); const n = now(); if (n >= deadline) return; if (deadline - n > 2) await sleep_timer(deadline - n - 2); else await yield_task(); } },
  async post_task(deadline) {
    for (;;) { take(deadline); const n = now(); if (n >= deadline) return; await sleep_post(deadline - n); } },
  async post_task_then_yield(deadline) {
    for (;;) { take(deadline); const n = now(); if (n >= deadline) return; if (deadline - n > 2) await sleep_post(deadline - n - 2); else await yield_task(); } },
};
const handled = [];
function take(deadline) { while (queue.length) { const e = queue.shift(); handled.push({...e, taken: now(), deadline}); } }
window.run = async (name, steps) => {
  handled.length = 0; const starts = [];
  let t0 = Math.floor(now());
  for (let i = 0; i < steps; ++i) {
    t0 = Math.floor(now()); starts.push(now());
    const deadline = t0 + 50;
    await ways[name](deadline);
    take(deadline); // what arrived before the deadline is still delivered in this wait
  }
  return { starts, handled: handled.slice() };
};
</script></body></html>
`;
const server = http.createServer((q, r) => { r.writeHead(200, {'Content-Type': 'text/html'}); r.end(html); });
await new Promise((res) => server.listen(0, '127.0.0.1', res));
const { browser, close } = await launch_chromium();
const tab = await browser.newPage();
await tab.goto(`http://127.0.0.1:${server.address().port}/`);
const cdp = await tab.createCDPSession();
const steps = Number(process.env.STEPS || 120);
const pct = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(p / 100 * s.length) - 1)]; };
for (const name of (process.env.WAYS || 'timer_spin4,timer,timer_from_message,timer_then_yield,post_task,post_task_then_yield').split(',')) {
  const m0 = await tab.metrics();
  const done = tab.evaluate((n, s) => window.run(n, s), name, steps);
  // releases at random moments while it runs
  let sending = !process.env.QUIET;
  const sender = (async () => { while (sending) { await new Promise((r) => setTimeout(r, 20 + Math.random() * 60));
    if (!sending) break; await cdp.send('Input.dispatchMouseEvent', {type: 'mousePressed', x: 5, y: 5, button: 'left', clickCount: 1});
    await cdp.send('Input.dispatchMouseEvent', {type: 'mouseReleased', x: 5, y: 5, button: 'left', clickCount: 1}); } })();
  const { starts, handled } = await done; sending = false; await sender;
  const m1 = await tab.metrics();
  const periods = starts.slice(1).map((t, i) => t - starts[i]);
  const mean = periods.reduce((a, b) => a + b, 0) / periods.length;
  const p99 = pct(periods.map((p) => Math.abs(p - 50)), 99);
  const busy = (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp);
  const late = handled.filter((h) => Math.floor(h.stamp) < h.deadline - 0 && h.taken - h.stamp > 0).map((h) => h.seen - h.stamp);
  console.log(`${name.padEnd(22)} mean ${mean.toFixed(3)} p99dev ${p99.toFixed(2)} busy ${(100*busy).toFixed(2)}% releases ${handled.length} listener-lag p50 ${(pct(late,50)||0).toFixed(2)} max ${Math.max(...late).toFixed(2)} ms`);
}
await close(); server.close();
