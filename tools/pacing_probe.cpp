// Runs the real game on the real platform, started as the game starts, and
// measures what a player feels: how long start-up takes to the first title
// frame, and how evenly the round's 50 ms steps come. Used by benchmark.py; prints figures, judges
// none.
//
//   pacing_probe STEPS   prints "name value" lines, then ends the process
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game.h"
#include "start_up.h"
#include "surface.h"
#include "tick_arithmetic.h"

namespace {

std::int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Passes everything to the real platform and notes when each wait ends.
class MeasuringPlatform final : public Platform {
 public:
  MeasuringPlatform(Platform& real, std::size_t steps) : real_(real), steps_(steps) {}

  std::uint32_t tick() override { return real_.tick(); }
  // The game draws its title before it shows the window, so the frame sent
  // here is the first title frame.
  void show_window() override {
    const std::int64_t t = now_ns();
    real_.show_window();
    shown_ns = now_ns();
    show_ns = shown_ns - t;
  }
  WindowMetrics window_metrics() override { return real_.window_metrics(); }
  void pump_until(std::uint32_t deadline, InputHandlers& h) override {
    real_.pump_until(deadline, h);
    if (!tick_before(real_.tick(), deadline)) {
      wait_ends.push_back(now_ns());
      if (wait_ends.size() > steps_) report_and_end();
    }
  }
  void pump(InputHandlers& h) override {
    if (first_pump_ns == 0) {
      first_pump_ns = now_ns();
      // Start a round as a left release on the title would.
      h.on_release(MouseButton::left);
    }
    real_.pump(h);
  }
  PointXY cursor() override { return {-1000, -1000}; }  // every stroke misses
  void move_cursor(PointXY p) override { real_.move_cursor(p); }
  void swing_begins(const std::vector<std::string>& files) override { real_.swing_begins(files); }
  void swing_ends() override { real_.swing_ends(); }
  void play_sound(const std::string& path) override { real_.play_sound(path); }
  std::string program_directory() override { return real_.program_directory(); }
  std::uint64_t clock_seed() override { return real_.clock_seed(); }
  [[noreturn]] void end() override {
    real_.end();
    std::abort();  // not reached: the real platform has ended the process
  }

  [[noreturn]] void report_and_end();

  std::int64_t start_ns = 0, create_ns = 0, load_ns = 0, show_ns = 0, shown_ns = 0,
               first_pump_ns = 0;
  std::vector<std::int64_t> wait_ends;

 private:
  Platform& real_;
  std::size_t steps_;
};

void MeasuringPlatform::report_and_end() {
  // The first wait end starts the first measured step.
  std::vector<double> periods;
  for (std::size_t i = 1; i < wait_ends.size(); ++i) {
    periods.push_back(static_cast<double>(wait_ends[i] - wait_ends[i - 1]) / 1e6);
  }
  double sum = 0;
  std::vector<double> deviations;
  for (double p : periods) {
    sum += p;
    deviations.push_back(p > 50 ? p - 50 : 50 - p);
  }
  std::sort(deviations.begin(), deviations.end());
  const auto at = [&](double q) {
    return deviations[std::min(
        deviations.size() - 1,
        static_cast<std::size_t>(q * static_cast<double>(deviations.size())))];
  };
  std::printf("main_entered_ns %" PRId64 "\n", start_ns);
  std::printf("first_title_frame_ns %" PRId64 "\n", shown_ns);
  std::printf("first_pump_ns %" PRId64 "\n", first_pump_ns);
  std::printf("window_system_ms %.3f\n", static_cast<double>(create_ns) / 1e6);
  std::printf("window_placement_ms %.3f\n", static_cast<double>(show_ns) / 1e6);
  std::printf("title_ms %.3f\n", static_cast<double>(load_ns - show_ns) / 1e6);
  std::printf("steps %zu\n", periods.size());
  std::printf("step_mean_ms %.4f\n", sum / static_cast<double>(periods.size()));
  std::printf("step_median_deviation_ms %.4f\n", at(0.5));
  std::printf("step_p99_deviation_ms %.4f\n", at(0.99));
  std::printf("step_max_deviation_ms %.4f\n", deviations.back());
  std::fflush(stdout);
  end();
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t start = now_ns();
  const std::size_t steps = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 250;
  static Surface surface;
  const std::unique_ptr<Platform> started = start_up(surface);
  if (!started) return 1;
  const std::int64_t created = now_ns();
  Platform& real = *started;
  MeasuringPlatform platform(real, steps);
  platform.start_ns = start;
  platform.create_ns = created - start;
  Game game(platform, surface);
  const std::int64_t load_start = now_ns();
  game.on_load();
  // Includes showing the window; the report takes that share out.
  platform.load_ns = now_ns() - load_start;
  for (;;) platform.pump(game);
}
