#include "scripted_platform.h"

#include <algorithm>

void ScriptedPlatform::at(std::uint32_t time, Action action) {
  // After every event due at the same time or earlier: same-time events keep
  // the order they were scripted in.
  const auto pos = std::find_if(events_.begin(), events_.end(),
                                [&](const Event& e) { return !not_after(e.time, time); });
  events_.insert(pos, Event{time, std::move(action)});
}

void ScriptedPlatform::release_at(std::uint32_t time, MouseButton button) {
  at(time, [button](InputHandlers& h) { h.on_release(button); });
}

void ScriptedPlatform::close_at(std::uint32_t time) {
  at(time, [](InputHandlers& h) { h.on_close_request(); });
}

void ScriptedPlatform::deliver_due(InputHandlers& handlers) {
  // A delivered event may run a whole round that pumps again, so each one
  // leaves the queue before it runs.
  while (!events_.empty() && not_after(events_.front().time, now)) {
    Action action = std::move(events_.front().action);
    events_.erase(events_.begin());
    action(handlers);
  }
}

void ScriptedPlatform::pump_until(std::uint32_t deadline, InputHandlers& handlers) {
  ++pumps;
  if (on_pump) on_pump(handlers);
  // Events before the deadline belong to this wait, those at it or later to
  // the next, as on every real platform.
  if (!events_.empty() && before(events_.front().time, deadline)) {
    if (!not_after(events_.front().time, now)) now = events_.front().time;
    deliver_due(handlers);
  } else if (!not_after(deadline, now)) {
    now = deadline;
  }
}

void ScriptedPlatform::pump(InputHandlers& handlers) {
  ++pumps;
  if (on_pump) on_pump(handlers);
  if (events_.empty()) throw ScriptFinished{};
  if (!not_after(events_.front().time, now)) now = events_.front().time;
  deliver_due(handlers);
}

void ScriptedPlatform::swing_begins(const std::vector<std::string>& files) {
  swinging = true;
  std::string call = "begin";
  for (const std::string& f : files) call += " " + f;
  sound_calls.push_back(call);
}

PointXY ScriptedPlatform::cursor() {
  cursor_reads.push_back(now);
  return cursor_source ? cursor_source() : cursor_position;
}

void ScriptedPlatform::move_cursor(PointXY screen) {
  cursor_moves.push_back(screen);
  cursor_position = screen;
  if (on_move_cursor) on_move_cursor(screen);
}
