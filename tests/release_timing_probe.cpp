// Times releases at the very end of a wait on the real platform: a second X
// client injects a click a little before the deadline while the game's wait
// is pumping, and the probe notes in which wait the release was delivered.
//
//   release_timing_probe TRIALS   prints "lead_us synced_in_time inside total" lines
//
// synced_in_time says the X server had taken the click before the deadline
// (so it was stamped before it); inside says it was delivered in that wait,
// total how often it was delivered in that wait and the next together.
//
//   release_timing_probe read-late TRIALS   prints "early late next" lines
//
// Each pump here reads its clicks only well after its deadline, as a game
// that was busy would: early counts the releases of a click taken well
// before the deadline, late those of one taken after it (both delivered by
// the pump of that deadline), next the late one's in the following wait.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <thread>

#include "click_injector.h"
#include "pacing.h"
#include "screen_origin.h"
#include "start_up.h"
#include "surface.h"
#include "tick_arithmetic.h"

namespace {

std::int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The platform's tick is the monotonic clock in milliseconds, wrapped.
std::int64_t ns_of_tick(std::uint32_t tick) {
  const std::int64_t now_ms = now_ns() / 1'000'000;
  const std::int32_t ahead = ticks_after(tick, static_cast<std::uint32_t>(now_ms));
  return (now_ms + ahead) * 1'000'000;
}

void sleep_until(std::int64_t ns) {
  const timespec until{static_cast<time_t>(ns / 1'000'000'000),
                       static_cast<long>(ns % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
  }
}

struct Releases final : InputHandlers {
  Platform& platform;
  int count = 0;
  explicit Releases(Platform& p) : platform(p) {}
  void on_release(MouseButton b) override {
    if (b == MouseButton::left) ++count;
  }
  void on_close_request() override { platform.end(); }
};

// The clicks lie 50 ms from the deadline and are read 50 ms after it: far
// more than any lag between the server's stamp and our reading of a click
// seen before, so the rule alone decides.
void read_late(Platform& platform, Releases& releases, ClickInjector& injector, int trials) {
  constexpr std::uint32_t margin_ms = 50;
  const auto idle = [&](std::uint32_t ms) { sleep_until(now_ns() + std::int64_t{ms} * 1'000'000); };
  for (int i = 0; i < trials; ++i) {
    injector.click_and_sync();
    const std::uint32_t early_deadline = platform.tick() + margin_ms;
    idle(2 * margin_ms);
    releases.count = 0;
    platform.pump_until(early_deadline, releases);
    const int early = releases.count;

    const std::uint32_t late_deadline = platform.tick();
    idle(margin_ms);
    injector.click_and_sync();
    idle(margin_ms);
    releases.count = 0;
    platform.pump_until(late_deadline, releases);
    const int late = releases.count;
    releases.count = 0;
    wait(platform, releases, static_cast<std::int32_t>(platform.tick()), 200);
    std::printf("%d %d %d\n", early, late, releases.count);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The injecting thread has its own connection, but Xlib's globals are shared.
  prepare_threads_for_x();
  const bool late = argc > 1 && std::string_view(argv[1]) == "read-late";
  const int trials = argc > 1 + int{late} ? std::atoi(argv[1 + int{late}]) : 40;
  static Surface surface;
  const std::unique_ptr<Platform> started = start_up(surface);
  if (!started) return 1;
  Platform& platform = *started;
  platform.show_window();
  const PointXY origin = screen_origin(platform.window_metrics());
  platform.move_cursor({origin.x + 128, origin.y + 106});
  ClickInjector injector;
  if (!injector.connected()) return 1;

  Releases releases(platform);
  wait(platform, releases, static_cast<std::int32_t>(platform.tick()), 300);
  if (late) {
    // Clicks read at once first, so the lag between stamp and reading is known.
    for (int i = 0; i < 3; ++i) {
      injector.click_and_sync();
      wait(platform, releases, static_cast<std::int32_t>(platform.tick()), 100);
    }
    read_late(platform, releases, injector, trials);
    std::fflush(stdout);
    platform.end();
  }
  constexpr int leads_us[] = {1500, 800, 400, 150};
  for (int i = 0; i < trials; ++i) {
    const int lead_us = leads_us[i % 4];
    const std::uint32_t base = platform.tick();
    const std::int64_t deadline_ns = ns_of_tick(base + 50);
    std::int64_t synced_ns = 0;
    std::thread click([&] {
      sleep_until(deadline_ns - std::int64_t{lead_us} * 1000);
      injector.click_and_sync();
      synced_ns = now_ns();
    });
    releases.count = 0;
    wait(platform, releases, static_cast<std::int32_t>(base), 50);
    const int inside = releases.count;
    click.join();
    wait(platform, releases, static_cast<std::int32_t>(platform.tick()), 100);
    std::printf("%d %d %d %d\n", lead_us, synced_ns < deadline_ns ? 1 : 0, inside, releases.count);
  }
  std::fflush(stdout);
  platform.end();
}
