#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "surface.h"
#include "tick_arithmetic.h"
#include "windows_platform.h"

namespace {

struct CloseCounter final : InputHandlers {
  int closes = 0;
  void on_release(MouseButton) override {}
  void on_close_request() override { ++closes; }
};

// Waits, reading no messages, until the tick has passed `deadline` by `ms`.
void wait_past(WindowsPlatform& platform, std::uint32_t deadline, std::int32_t ms) {
  while (ticks_after(platform.tick(), deadline) < ms) Sleep(5);
}

}  // namespace

// A close request stands for any message: it is kept whether or not the
// window is shown yet.
TEST(WindowsEvents, AMessageCountsByWhenItArrivedNotWhenItIsRead) {
  Surface surface;
  std::string error;
  std::unique_ptr<WindowsPlatform> platform = WindowsPlatform::create(surface, error);
  ASSERT_NE(platform, nullptr) << error;
  HWND window = FindWindowW(L"marutawari", nullptr);
  ASSERT_NE(window, nullptr);
  // The margins are well beyond the 10-16 ms steps of the message clock.
  constexpr std::int32_t margin_ms = 50;

  for (const bool arrives_before : {true, false}) {
    SCOPED_TRACE(arrives_before ? "arrived before the deadline" : "arrived after it");
    // The close request alone in the queue: what window creation posted goes.
    for (MSG msg; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&msg);
    CloseCounter handlers;
    std::uint32_t deadline = 0;
    if (arrives_before) {
      PostMessageW(window, WM_CLOSE, 0, 0);
      deadline = platform->tick() + margin_ms;
    } else {
      deadline = platform->tick();
      wait_past(*platform, deadline, margin_ms);
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // Read late: the step that ends at the deadline is long over.
    wait_past(*platform, deadline, 2 * margin_ms);
    platform->pump_until(deadline, handlers);
    EXPECT_EQ(handlers.closes, arrives_before ? 1 : 0) << "in the pump for that deadline";
    if (!arrives_before) {
      // Nothing is lost: the next pump has it, and returns as soon as it has.
      platform->pump_until(platform->tick() + 10'000, handlers);
      EXPECT_EQ(handlers.closes, 1) << "in the next pump";
    }
  }
}
