/*
 * Checks waiting, event stamping, random numbers and cursor throws with scripted ticks and draws.
 * The wait tests set the platform's tick, let wait pump until base plus span, then read the tick
 * and the deliveries back, so a deadline is checked to the millisecond. The other tests need no
 * platform: they feed stamps, bits or draws straight in and compare the results. Chance and throw
 * belong together, because a throw stays in range only while its draws stay below 1.
 */
#include "pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chance.h"
#include "cursor_throw.h"
#include "event_arrival.h"
#include "scripted_platform.h"

namespace {

// For waits whose outcome must not depend on input: releases and close requests change nothing.
struct NoInput final : InputHandlers {
  void on_release(MouseButton) override {}
  void on_close_request() override {}
};

// Ends the process from inside the handler. On the scripted platform end() throws ProcessEnded,
// which unwinds through the pump and the wait that delivered the event.
struct RightClickEnds final : InputHandlers {
  Platform& platform;
  explicit RightClickEnds(Platform& p) : platform(p) {}
  void on_release(MouseButton b) override {
    if (b == MouseButton::right) platform.end();
  }
  void on_close_request() override { platform.end(); }
};

TEST(Wait, ReturnsAtOnceWithoutPumpingWhenTheTimeHasPassed) {
  ScriptedPlatform p;
  NoInput input;
  p.now = 5000;
  // The deadlines are 5000, 4997, 4990 and 5000. One equal to the current tick counts as passed,
  // and a negative span is allowed.
  const struct {
    std::int32_t base, span;
  } cases[] = {{5000, 0}, {5000, -3}, {4940, 50}, {4950, 50}};
  for (const auto& c : cases) {
    wait(p, input, c.base, c.span);
    EXPECT_EQ(p.pumps, 0) << "base " << c.base << ", span " << c.span;
    EXPECT_EQ(p.now, 5000u);
  }
}

TEST(Wait, PumpsUntilTheDeadlineAcrossAWrapOfTheTick) {
  ScriptedPlatform p;
  NoInput input;
  // Adding 50 to 0xFFFFFFF0 wraps to 0x22. A plain unsigned comparison would take that deadline
  // for long past and return without pumping.
  p.now = 0xFFFFFFF0u;
  wait(p, input, static_cast<std::int32_t>(p.now), 50);
  EXPECT_EQ(p.now, 0x22u);
  EXPECT_GE(p.pumps, 1);
}

TEST(Wait, EventsArriveInsideTheWaitAndARightReleaseNeverReturns) {
  ScriptedPlatform p;
  RightClickEnds input(p);
  int delivered = 0;
  p.at(1010, [&](InputHandlers&) { ++delivered; });
  wait(p, input, 1000, 50);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(p.now, 1050u);

  p.release_at(1070, MouseButton::right);
  bool returned = false;
  EXPECT_THROW(
      {
        wait(p, input, 1050, 50);
        returned = true;
      },
      ProcessEnded);
  // The tick stays at the release's 1070 instead of reaching the deadline of 1100, because the
  // exception leaves the wait at once.
  EXPECT_FALSE(returned);
  EXPECT_EQ(p.now, 1070u);
}

TEST(Wait, AnEventBeforeTheDeadlineIsDeliveredInItAndOneAtTheDeadlineInTheNext) {
  // A wait covers the ticks before its deadline and not the deadline itself, so the event at 1050
  // is left for the wait that starts there.
  const struct {
    std::uint32_t at;
    int in_first, in_second;
  } cases[] = {{1049, 1, 0}, {1050, 0, 1}};
  for (const auto& c : cases) {
    ScriptedPlatform p;
    NoInput input;
    int delivered = 0;
    p.at(c.at, [&](InputHandlers&) { ++delivered; });
    wait(p, input, 1000, 50);
    EXPECT_EQ(delivered, c.in_first) << "event at " << c.at;
    EXPECT_EQ(p.now, 1050u);
    wait(p, input, 1050, 50);
    EXPECT_EQ(delivered, c.in_first + c.in_second) << "event at " << c.at;
  }
}

TEST(EventArrival, MapsTheServersStampsOntoTheTickByTheSmallestLagSeen) {
  EventArrival same_clock;
  EXPECT_EQ(same_clock.note(5000, 5003), 5003u) << "the first lag is all it knows";
  EXPECT_EQ(same_clock.note(5010, 5010), 5010u);
  EXPECT_EQ(same_clock.note(5020, 5024), 5020u) << "read late, arrived at its stamp";

  // The lags are 70 002, 70 001 and 70 016 ms. The third stamp is therefore mapped with 70 001,
  // giving 0x11 although it was read at 0x20.
  EventArrival remote;  // a server whose clock runs 70 000 ms behind, across a wrap
  const std::uint32_t behind = 70'000;
  EXPECT_EQ(remote.note(0xFFFFFFF0u - behind, 0xFFFFFFF2u), 0xFFFFFFF2u);
  EXPECT_EQ(remote.note(0xFFFFFFFAu - behind, 0xFFFFFFFBu), 0xFFFFFFFBu);
  EXPECT_EQ(remote.note(0x10u - behind, 0x20u), 0x11u);
  EXPECT_EQ(remote.latest(), 0x11u);
}

TEST(Chance, NeverReachesOne) {
  const float largest = Chance::from_bits(std::numeric_limits<std::uint64_t>::max());
  EXPECT_LT(largest, 1.0f);
  // A draw of 1 would give 200 here, one past the last of the 200 outcomes 0 to 199.
  EXPECT_EQ(std::floor(static_cast<double>(largest) * 200), 199);
  EXPECT_EQ(Chance::from_bits(0), 0.0f);
  Chance c;
  c.seed(7);
  for (int i = 0; i < 100000; ++i) {
    const float v = c.next();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
  }
}

TEST(CursorThrow, StaysWithinItsDistanceOverManyThrows) {
  Chance c;
  c.seed(99);
  // Both start outside the range 1 to 200, so the first throw replaces them.
  int longest = 0, shortest = 1000;
  for (int i = 0; i < 100000; ++i) {
    const CursorThrow t = random_cursor_throw([&] { return c.next(); });
    ASSERT_GE(t.distance, 1);
    ASSERT_LE(t.distance, 200);
    ASSERT_LE(std::abs(t.dx), t.distance);
    ASSERT_LE(std::abs(t.dy), t.distance);
    // The offset may fall short of the distance through rounding, but must not exceed it.
    ASSERT_LE(t.dx * t.dx + t.dy * t.dy, t.distance * t.distance);
    longest = std::max(longest, t.distance);
    shortest = std::min(shortest, t.distance);
  }
  EXPECT_EQ(longest, 200);
  EXPECT_EQ(shortest, 1);
}

TEST(CursorThrow, ExtremeDrawsGiveTheExtremeThrows) {
  const float top = Chance::from_bits(~std::uint64_t{0});
  // The draws choose the distance, then dx from minus to plus that distance, then the sign of dy,
  // which is negative from 0.5 up. With all three at 0 the distance is 1 and dx is -1, which
  // leaves 0 for dy.
  const struct {
    float a, b, c;
    CursorThrow want;
  } cases[] = {
      {0, 0, 0, {1, -1, 0}},
      {top, top, top, {200, 200, 0}},
      {top, 0, 0, {200, -200, 0}},
      {top, 0.5f, 0.0f, {200, 0, 200}},
      {top, 0.5f, 0.5f, {200, 0, -200}},
  };
  for (const auto& k : cases) {
    const float draws[] = {k.a, k.b, k.c};
    int i = 0;
    const CursorThrow t = random_cursor_throw([&] { return draws[i++]; });
    EXPECT_EQ(t.distance, k.want.distance);
    EXPECT_EQ(t.dx, k.want.dx);
    EXPECT_EQ(t.dy, k.want.dy);
  }
}

}  // namespace
