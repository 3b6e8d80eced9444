#include "placement.h"

#include <gtest/gtest.h>

TEST(WindowsPlacement, CentresTheClientAndKeepsTheFrameOnTheMonitorWhereItFits) {
  const RECT caption{3, 25, 3, 3}, heavy_bottom{3, 3, 3, 25};
  const struct {
    RECT monitor;
    int width, height;
    RECT frame;
    PointXY want;
  } cases[] = {
      // Room round it: centred.
      {{0, 0, 900, 700}, 552, 464, caption, {174, 118}},
      {{1920, -100, 2820, 600}, 552, 464, caption, {2094, 18}},
      // Centred, the caption would be above the monitor: moved down.
      {{0, 0, 900, 272}, 276, 232, caption, {312, 25}},
      // Centred, the bottom of the frame would be below it: moved up.
      {{0, 0, 900, 272}, 276, 232, heavy_bottom, {312, 15}},
      // Too tall for the frame to fit at all: centred down, as tall as it is.
      {{0, 0, 900, 700}, 828, 696, caption, {36, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placement::centred_client(c.monitor, c.width, c.height, c.frame), c.want)
        << c.width << " x " << c.height << " on a monitor from " << c.monitor.left << ", "
        << c.monitor.top;
  }
}

TEST(WindowsPlacement, TheFrameAtADpiHasACaptionAboveTheClient) {
  HWND window = CreateWindowExW(placement::ex_style, L"STATIC", L"", placement::style, 0, 0, 100,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  for (int dpi : {96, 192, 288}) {
    const RECT frame = placement::frame_at(window, dpi);
    EXPECT_GT(frame.top, frame.bottom) << dpi << " dpi";
    EXPECT_GE(frame.left, 0) << dpi << " dpi";
    EXPECT_EQ(frame.left, frame.right) << dpi << " dpi";
  }
  DestroyWindow(window);
}
