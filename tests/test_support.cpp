/*
 * Shared helpers that load a game on the scripted platform, steer its cursor, play rounds and
 * compare surfaces.
 */
#include "test_support.h"

#include <sstream>

#include "printed_glyphs.h"

const Font& test_font() { return printed_glyphs(); }

LoadedGame::LoadedGame() {
  // The metrics must be set before on_load(), since the game's screen origin is derived from them.
  platform.metrics = test_window;
  game.on_load();
}

void LoadedGame::aim_at(const std::vector<PointXY>& points) {
  platform.cursor_source = [this, points] {
    // cursor() records a read before it asks for the position, so size() - 1 is the index of the
    // current read, counted from the platform's creation. Once the points run out the last one
    // repeats; the list must not be empty.
    const std::size_t stroke = platform.cursor_reads.size() - 1;
    const PointXY p = points[std::min(stroke, points.size() - 1)];
    return PointXY{test_origin.x + p.x, test_origin.y + p.y};
  };
}

void LoadedGame::play_round() {
  game.on_release(MouseButton::left);
  ASSERT_EQ(game.record().scene, Scene::result);
}

void LoadedGame::play_until_closed(std::uint32_t time) {
  // The time is an absolute tick, and the request must be queued before the release that starts
  // the round.
  platform.close_at(time);
  EXPECT_THROW(game.on_release(MouseButton::left), ProcessEnded);
}

std::string differences(const Surface& a, const Surface& b, int left, int top, int right,
                        int bottom) {
  std::ostringstream out;
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        // The first 8 differences are listed but all are counted; an empty result means the areas
        // match.
        if (count++ < 8) {
          out << "(" << x << ", " << y << "): " << std::hex << a.pixel(x, y) << " vs "
              << b.pixel(x, y) << std::dec << "; ";
        }
      }
    }
  }
  if (count > 0) out << count << " pixels differ";
  return out.str();
}

InkBox ink_box(const Surface& s, int left, int top, int right, int bottom) {
  InkBox box;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (s.pixel(x, y) == colours::black) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}
