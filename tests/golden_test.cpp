#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace {

// One scripted round, the same every time: misses, stray hits and a felling
// on row 150. Its result screen is compared with the stored picture, so any
// change in what the game draws shows at once. To accept a deliberate change,
// run the test with MARUTAWARI_UPDATE_GOLDEN=1 and look at the new picture.
const char* const golden_path = MARUTAWARI_GOLDEN_DIR "/round-result.ppm";

std::string as_ppm(const Surface& s) {
  std::ostringstream out;
  out << "P6\n" << Surface::width << " " << Surface::height << "\n255\n";
  for (Colour c : s.pixels()) {
    out << static_cast<char>(red_of(c)) << static_cast<char>(green_of(c))
        << static_cast<char>(blue_of(c));
  }
  return out.str();
}

Surface from_ppm(const std::string& ppm) {
  Surface s;
  std::istringstream in(ppm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P6" || w != Surface::width || h != Surface::height) return s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto r = static_cast<unsigned char>(in.get());
      const auto g = static_cast<unsigned char>(in.get());
      const auto b = static_cast<unsigned char>(in.get());
      s.put_pixel(x, y, rgb(r, g, b));
    }
  }
  return s;
}

// Compares the surface with a stored picture, or stores it when asked to.
void expect_as_recorded(const Surface& surface, const std::string& path) {
  const std::string picture = as_ppm(surface);
  if (std::getenv("MARUTAWARI_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << picture;
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream stored(path, std::ios::binary);
  ASSERT_TRUE(stored) << "no stored picture at " << path;
  const std::string golden((std::istreambuf_iterator<char>(stored)), {});
  EXPECT_EQ(differences(surface, from_ppm(golden), 0, 0, 255, 211), "");
}

// The title screen as the game first shows it. The browser build's test
// compares its own title with this picture.
TEST(GoldenTitle, TitleScreenStaysAsRecorded) {
  LoadedGame run;
  expect_as_recorded(run.surface, MARUTAWARI_GOLDEN_DIR "/title.ppm");
}

TEST(GoldenRound, ResultScreenAndPayStayAsRecorded) {
  LoadedGame run;
  run.aim_at({{10, 10}, {180, 100}, {198, 60}, {170, 22}, {300, 150}, {180, 150}});
  run.play_round();
  const GameRecord& r = run.game.record();
  EXPECT_EQ(r.score[0], 950);
  EXPECT_EQ(r.score[1], -15);
  EXPECT_EQ(r.score[2], -100);
  EXPECT_EQ(r.legend, 835);

  expect_as_recorded(run.surface, golden_path);
}

}  // namespace
