/*
 * Plays scripted rounds of the game and checks the strokes, cuts, pay, fall and sounds they leave
 * behind. A plan given to aim_at says where the cursor is at successive strokes, and its last
 * point goes on serving once the plan runs out. play_round then carries the game through the
 * felling to the pay, while play_until_closed stops it at a chosen tick. Watchers set as on_pump
 * look at the record and the surface between steps, so plans and watchers must be in place before
 * the round starts. Time is the scripted platform's, which makes exact ticks and pixels
 * comparable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "swing_table.h"
#include "test_support.h"
#include "text_placement.h"

namespace {

// Row 155 is the one that pays the full 1000, and column 180 lies well inside the hit band, so a
// stroke here both hits and costs nothing.
constexpr PointXY ideal{180, 155};
// The first stroke of a round started at time t lands 15 steps later.
constexpr std::uint32_t first_stroke = 15 * 50;

struct Round : GameFixture {
  // The platform's tick before any play. Stroke times are counted from it, since the round's first
  // step begins there.
  std::uint32_t start = 0;
  Round() { start = platform.now; }
};

// The band runs over columns 167 to 198 and rows 22 to 194, ends included. The hits take its four
// corners, the misses one step beyond a side with the other coordinate inside, so a limit off by
// one shows up in one named case.
TEST_F(Round, HitBandCornersHitAndTheRowsAndColumnsJustOutsideMiss) {
  const struct {
    PointXY at;
    bool hit;
  } cases[] = {
      {{167, 22}, true},   {{198, 194}, true},  {{167, 194}, true}, {{198, 22}, true},
      {{166, 100}, false}, {{199, 100}, false}, {{180, 21}, false}, {{180, 195}, false},
  };
  for (const auto& c : cases) {
    // A new game for each case, because notches, scores and recorded sounds would otherwise carry
    // over from the case before.
    LoadedGame fresh;
    auto& [p, s, g] = fresh;
    fresh.aim_at({c.at});
    // Closing 10 ms after the first stroke leaves room for no second one, which comes 800 ms later
    // at the earliest. The counts of one below rest on this.
    fresh.play_until_closed(p.now + first_stroke + 10);
    const GameRecord& r = g.record();
    SCOPED_TRACE(::testing::Message() << "cursor at " << c.at.x << ", " << c.at.y);
    ASSERT_EQ(p.cursor_reads.size(), 1u);
    if (c.hit) {
      // Notches are indexed from the trunk's first row: row 22 is entry 0 and row 194 entry 172. A
      // hit deepens its row by 2.
      EXPECT_EQ(r.notch[static_cast<std::size_t>(c.at.y - 22)], 2);
      EXPECT_EQ(r.score[2], 0);
      EXPECT_EQ(r.last_hit, -1);
      EXPECT_EQ(p.sounds, std::vector<std::string>{"/opt/game/tobaru-hit.wav"});
      EXPECT_EQ(p.cursor_moves.size(), 1u);
      // The cut starts at the trunk's left column whichever column was hit, so column 167 is black
      // even for a cursor at 198.
      EXPECT_EQ(s.pixel(167, c.at.y), colours::black) << "the cut";
    } else {
      for (std::uint8_t depth : r.notch) ASSERT_EQ(depth, 0);
      EXPECT_EQ(r.score[2], -50);
      EXPECT_EQ(r.last_hit, 0);
      EXPECT_EQ(p.sounds, std::vector<std::string>{"/opt/game/tobaru-suka.wav"});
      EXPECT_TRUE(p.cursor_moves.empty()) << "a miss leaves the cursor alone";
    }
  }
}

// A row gives way at depth 24, which is twelve hits of 2. The state after eleven is inspected on
// the way, when the trunk still stands.
TEST_F(Round, TwelfthHitOnOneRowFellsTheTreeAfterAnUnbrokenCut) {
  aim_at({{175, 120}});
  platform.on_pump = [&](InputHandlers&) {
    // True in the pauses between the eleventh stroke and the twelfth, when the row is at depth 22.
    // The eleventh cut began at depth 20, so it reaches from column 187 to 190 and joins the
    // earlier ones without a gap.
    if (game.record().scene == Scene::play && platform.cursor_reads.size() == 11) {
      EXPECT_EQ(game.record().notch[120 - 22], 22);
      // Each cut spans its depth before the hit to 3 columns further, ends included.
      for (int x = 167; x <= 190; ++x) ASSERT_EQ(surface.pixel(x, 120), colours::black) << x;
      EXPECT_EQ(surface.pixel(191, 120), colours::ochre) << "the depth guide";
      EXPECT_EQ(surface.pixel(192, 120), colours::bark_brown);
    }
  };
  play_round();
  EXPECT_EQ(platform.cursor_reads.size(), 12u);
  EXPECT_EQ(game.record().notch[120 - 22], 24);
  EXPECT_EQ(platform.sounds.size(), 12u);
  EXPECT_EQ(platform.cursor_moves.size(), 11u) << "the felling hit throws nothing";
}

// Depth counts row by row, not in total: 22 hits over two neighbouring rows bring each to 22 and
// fell nothing. The 23rd takes row 30 to 24 and ends the round, with row 31 still at 22.
TEST_F(Round, HitsSpreadOverRowsNeverFellUntilOneRowIsDeepEnough) {
  std::vector<PointXY> plan;
  plan.reserve(24);
  for (int i = 0; i < 11; ++i) plan.push_back({170, 30});
  for (int i = 0; i < 11; ++i) plan.push_back({170, 31});
  plan.push_back({170, 30});
  aim_at(plan);
  play_round();
  EXPECT_EQ(platform.cursor_reads.size(), 23u);
  EXPECT_EQ(game.record().notch[31 - 22], 22);
}

TEST_F(Round, StrokesLandSixteenStepsAfterAHitAndThirtyTwoAfterAMiss) {
  aim_at({ideal, {10, 10}, {10, 10}, ideal});
  // The strokes fall at 750, 1550, 3150, 4750 and 5550 ms. The fifth repeats the plan's last
  // point, and is needed to measure the gap after the fourth, a hit.
  play_until_closed(start + 6000);
  const auto& reads = platform.cursor_reads;
  ASSERT_GE(reads.size(), 5u);
  EXPECT_EQ(reads[0] - start, first_stroke);
  EXPECT_EQ(reads[1] - reads[0], 16u * 50) << "after a hit";
  EXPECT_EQ(reads[2] - reads[1], 32u * 50) << "after a miss";
  EXPECT_EQ(reads[3] - reads[2], 32u * 50) << "after a miss";
  EXPECT_EQ(reads[4] - reads[3], 16u * 50) << "after a hit";
}

TEST_F(Round, HitThrowsTheCursorFromWhereItWas) {
  aim_at({ideal});
  // Fixes the first three random fractions the game draws: the first sets the throw's distance,
  // the second its sideways part, the third the sign of its vertical part. Without them the
  // landing point would differ from run to run.
  game.chance().hand_out_first({0.999f, 0.25f, 0.9f});
  play_until_closed(start + first_stroke + 10);
  ASSERT_EQ(platform.cursor_moves.size(), 1u);
  // m = 200, o = floor(0.25 * 401) - 200 = -100, r = -floor(sqrt(200² - 100²)).
  const PointXY landed = platform.cursor_moves[0];
  // Cursor moves are recorded in screen coordinates, hence the window's origin is added. The
  // square root of 30000 is 173.2, cut to 173, and upwards is negative.
  EXPECT_EQ(landed.x, test_origin.x + ideal.x - 100);
  EXPECT_EQ(landed.y, test_origin.y + ideal.y - 173);
}

TEST_F(Round, ArmsSwingInXorAndTheGaugeRunsYellowThenRedAfterAMiss) {
  aim_at({{10, 10}});
  Surface field;
  bool checked_first_step = false, saw_red = false;
  platform.on_pump = [&](InputHandlers&) {
    const GameRecord& r = game.record();
    if (!checked_first_step) {
      checked_first_step = true;
      // Undo the first step's arms by drawing them again: the bare field remains.
      field = surface;
      // With the xor pen, a line drawn twice restores what lay under it. Both arms meet in the
      // same hand point, so redrawing them from the two shoulders takes them off the copy while
      // the surface itself stays untouched.
      field.draw_mode = DrawMode::xor_pen;
      field.line({111, 139}, r.swing_pts[0], colours::bright_white);
      field.line({143, 139}, r.swing_pts[0], colours::bright_white);
      EXPECT_NE(differences(field, surface, 0, 0, 255, 211), "");
      EXPECT_EQ(field.pixel(127, 139), colours::bright_white) << "the shoulders come back";
      EXPECT_EQ(field.pixel(108, 137), colours::black);
    }
    // The stroke lands at position 15, 750 ms into the round, and a miss lets the swing run on.
    // Position 20 comes five steps later, at 1000 ms, before the close at 1200. The
    // follow-through's marks start at position 16, so 20 is mark 4.
    if (r.swing_pos[1] == 20) {
      // Position 20 was drawn: marks 0 to 4 of the follow-through are red.
      for (int mark = 0; mark < 16; ++mark) {
        const InkBox box = ink_box(surface, 6 + 6 * mark, 199, 11 + 6 * mark, 210);
        ASSERT_FALSE(box.empty());
        const Colour c = surface.pixel(box.left, box.top);
        const Colour want = mark <= 4 ? colours::light_red : colours::light_yellow;
        EXPECT_EQ(c, want) << "mark " << mark;
      }
      saw_red = true;
    }
  };
  play_until_closed(start + 1200);
  // Guards against an empty pass: had position 20 not been seen, none of the colour checks above
  // would have run.
  EXPECT_TRUE(saw_red);
}

TEST_F(Round, StrokeWordStaysUntilTheSwingPassesZero) {
  aim_at({{10, 10}});
  int steps_with_word = 0;
  platform.on_pump = [&](InputHandlers&) {
    if (!ink_box(surface, 0, 64, 95, 99).empty()) ++steps_with_word;
  };
  // The word shows in 17 steps, from the stroke's own to 16 steps later. The close comes 10 ms
  // after the following step, so the surface checked last is one from which the word has been
  // wiped.
  play_until_closed(start + first_stroke + 17 * 50 + 10);
  EXPECT_EQ(steps_with_word, 17) << "from position 15 to 31 after a miss";
  EXPECT_TRUE(ink_box(surface, 0, 64, 95, 99).empty());
}

// Adds the pay to a round: rounds that end on a chosen row, the sum of the three scores, and a
// check of the amounts as drawn.
struct Settlement : Round {
  // Plays a round that ends on `row` after the given earlier strokes.
  void fell_at(int row, std::vector<PointXY> before = {}) {
    // Twelve hits fell an untouched row. Earlier strokes in `before` must not hit the same row, or
    // the tree falls sooner and the rest of the plan goes unused.
    for (int i = 0; i < 12; ++i) before.push_back({180, row});
    aim_at(before);
    play_round();
  }
  std::int16_t total() const {
    const auto& s = game.record().score;
    // The sum is formed as int and then narrowed to 16 bits. The lowest one met here, 1000 - 32768
    // = -31768, still fits.
    return static_cast<std::int16_t>(s[0] + s[1] + s[2]);
  }
  // Whether `text` right-aligned at (109, y) is on the surface in `c`.
  void expect_amount(int y, std::string_view text, Colour c) {
    // The expected picture starts as a copy, but its text box is blanked before the amount is
    // written. Without that, stray ink on the surface would be in both pictures and go unnoticed.
    // Alignment at 109 makes 108 the text's last column.
    Surface expected = surface;
    const int w = text_width(test_font(), text, 12, false);
    expected.filled_box({109 - w, y}, {108, y + 11}, colours::black);
    ex_print(expected, test_font(), 109, static_cast<std::int16_t>(y), text, c, 9, 0, 1);
    EXPECT_EQ(differences(surface, expected, 109 - w, y, 108, y + 11), "") << text;
  }
};

// The felling row pays 1000 less 10 for each row away from 155: row 22 is 133 rows off and gives
// -330, row 194 is 39 off and gives 610. A hit on another row costs 5 and a miss 50.
TEST_F(Settlement, PayForTheFellingRowScarsAndMisses) {
  const struct {
    int row;
    std::vector<PointXY> before;
    std::int16_t base, scars, misses;
  } cases[] = {
      {155, {}, 1000, 0, 0},
      {22, {}, -330, 0, 0},
      {194, {}, 610, 0, 0},
      {150, {{180, 100}, {180, 100}, {180, 100}}, 950, -15, 0},
      {155, {{10, 10}}, 1000, 0, -50},
  };
  for (const auto& c : cases) {
    LoadedGame fresh;
    std::vector<PointXY> plan = c.before;
    for (int i = 0; i < 12; ++i) plan.push_back({180, c.row});
    fresh.aim_at(plan);
    fresh.play_round();
    const GameRecord& r = fresh.game.record();
    SCOPED_TRACE(::testing::Message() << "felled at row " << c.row);
    EXPECT_EQ(r.scene, Scene::result);
    EXPECT_EQ(r.score[0], c.base);
    EXPECT_EQ(r.score[1], c.scars);
    EXPECT_EQ(r.score[2], c.misses);
    const int total = c.base + c.scars + c.misses;
    // The legend of a new game is 0, so a loss leaves it there and a gain replaces it.
    EXPECT_EQ(r.legend, total > 0 ? total : 0);
  }
}

TEST_F(Settlement, ResultScreenWritesTheAmountsAndANewLegendInYellow) {
  fell_at(155, {{10, 10}});
  expect_amount(48, "1000円", colours::white);
  expect_amount(72, "0円", colours::light_red);
  expect_amount(84, "-50円", colours::light_red);
  expect_amount(108, "950円", colours::light_yellow);
  EXPECT_FALSE(ink_box(surface, 110, 108, 168, 119).empty()) << "the new-legend note shows";
  EXPECT_EQ(game.record().legend, 950);

  // Back on the title the legend line is longer by the new digits.
  game.on_release(MouseButton::left);
  Surface expected;
  ex_print(expected, test_font(), 7, 84, "伝説の高給取り:950円", colours::light_yellow, 9, 0, 0);
  // Whole rows are compared with an otherwise empty surface, so remains of the result screen
  // beside the line would fail as well.
  EXPECT_EQ(differences(surface, expected, 0, 84, 255, 95), "");
  EXPECT_EQ(game.record().scene, Scene::title);
}

// A record must be beaten, not equalled. Both rounds are played in one game because the legend
// lives on from round to round.
TEST_F(Settlement, TotalEqualToTheLegendIsNoNewRecord) {
  fell_at(155);
  ASSERT_EQ(game.record().legend, 1000);
  game.on_release(MouseButton::left);
  fell_at(155);
  EXPECT_EQ(game.record().legend, 1000);
  expect_amount(108, "1000円", colours::bright_white);
  EXPECT_TRUE(ink_box(surface, 110, 108, 168, 119).empty()) << "the note is drawn in black";
}

TEST_F(Settlement, NegativeTotalIsLightRedAndLeavesTheLegend) {
  fell_at(22, {{10, 10}});
  EXPECT_EQ(total(), -380);
  expect_amount(108, "-380円", colours::light_red);
  EXPECT_EQ(game.record().legend, 0);
}

// Notches left from the first round's rows 60, 70 and 100 would be charged as scars in the second,
// so a score of 0 there shows they were cleared. Only the legend carries over, and 1000 beats the
// first round's 390.
TEST_F(Settlement, EveryRoundStartsFromZeroNotchesAndScores) {
  fell_at(100, {{10, 10}, {180, 60}, {180, 70}});
  EXPECT_EQ(total(), 450 - 10 - 50);
  game.on_release(MouseButton::left);
  fell_at(155);
  EXPECT_EQ(game.record().score[1], 0);
  EXPECT_EQ(game.record().score[2], 0);
  EXPECT_EQ(game.record().legend, 1000);
}

TEST_F(Settlement, ScoresSaturateInsteadOfWrappingAfterHundredsOfMisses) {
  // 700 misses at 50 come to -35000, past the 16-bit minimum of -32768. Wrapped, that would be
  // +30536 and make a splendid legend.
  std::vector<PointXY> misses(700, PointXY{10, 10});
  fell_at(155, misses);
  const GameRecord& r = game.record();
  EXPECT_EQ(r.score[2], std::numeric_limits<std::int16_t>::min());
  EXPECT_EQ(total(), 1000 + std::numeric_limits<std::int16_t>::min());
  EXPECT_LT(total(), 0);
  EXPECT_EQ(r.legend, 0);
}

struct Felling : Round {
  std::vector<Surface> frames;  // the surface during each pause of the fall
  // Keeps each frame of the fall, and releases the left button once during
  // the pause after frame `release_after` (none when it is 0).
  void watch_the_fall(std::size_t release_after = 0) {
    platform.on_pump = [this, release_after, released = false](InputHandlers& h) mutable {
      // Pauses during play and after the fall are skipped, so the number of frames kept is the
      // number drawn in the fall.
      if (game.record().scene != Scene::falling) return;
      frames.push_back(surface);
      // The frame is stored before the comparison, so the size is at least 1 here and a
      // `release_after` of 0 matches nothing.
      if (!released && frames.size() == release_after) {
        released = true;
        h.on_release(MouseButton::left);
      }
    };
  }
};

TEST_F(Felling, TreeStandsInFrameZeroAndLiesFlatInFrameNine) {
  aim_at({ideal});
  watch_the_fall();
  play_round();
  ASSERT_EQ(frames.size(), 10u) << "ten frames, each followed by its pause";
  const Surface& upright = frames.front();
  for (const PointXY p : {PointXY{128, 1}, {136, 64}, {120, 64}, {128, 30}}) {
    EXPECT_EQ(upright.pixel(p.x, p.y), colours::light_green) << p.x << ", " << p.y;
  }
  // The standing trunk covers 42 rows, 65 to 106. In the flat frame the same 42 pixels are shared
  // out: 33 lie along row 106 and 9 remain as the stump.
  for (int y = 65; y <= 106; ++y) EXPECT_EQ(upright.pixel(128, y), colours::bark_brown) << y;
  EXPECT_EQ(upright.pixel(128, 107), colours::black);

  const Surface& flat = frames.back();
  for (const PointXY p : {PointXY{233, 106}, {170, 114}, {170, 98}, {200, 106}}) {
    EXPECT_EQ(flat.pixel(p.x, p.y), colours::light_green) << p.x << ", " << p.y;
  }
  for (int x = 137; x <= 169; ++x) EXPECT_EQ(flat.pixel(x, 106), colours::bark_brown) << x;
  EXPECT_EQ(flat.pixel(136, 106), colours::black);
  for (int y = 98; y <= 106; ++y) EXPECT_EQ(flat.pixel(128, y), colours::bark_brown) << y;
  EXPECT_EQ(flat.pixel(128, 97), colours::black);
  EXPECT_EQ(game.record().fell_pts[4], (PointXY{128, 97}));
}

TEST_F(Felling, ReleaseDuringTheFirstPauseSkipsToTheLastFrame) {
  aim_at({ideal});
  watch_the_fall(1);
  play_round();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].pixel(233, 106), colours::light_green) << "the second frame is flat";
}

// Even a release in the tenth pause, with the last frame already showing, leads to that frame
// being drawn and waited on again, hence eleven.
TEST_F(Felling, LateReleaseDrawsTheLastFrameOnceMore) {
  aim_at({ideal});
  watch_the_fall(10);
  play_round();
  EXPECT_EQ(frames.size(), 11u);
}

TEST_F(Felling, FallTakesAtLeastASecondWithoutARelease) {
  aim_at({ideal});
  std::uint32_t fall_start = 0;
  platform.on_pump = [&](InputHandlers&) {
    // Zero stands for "not yet noted", so only the fall's first pause sets the start.
    if (game.record().scene == Scene::falling && fall_start == 0) fall_start = platform.now;
  };
  play_round();
  EXPECT_GE(platform.now - fall_start, 1000u);
}

TEST(FellingAtTheLastMillisecond, AReleaseBelongsToTheWaitItCameIn) {
  // The felling stroke's tick, and the end of the fall, without releases.
  LoadedGame quiet;
  quiet.aim_at({ideal});
  quiet.play_round();
  // Strokes read the cursor, so the last read marks the felling. These ticks are used for the
  // other games below, which works because each loaded game starts at the same tick and plays the
  // same plan alike.
  const std::uint32_t felled = quiet.platform.cursor_reads.back();
  const std::uint32_t fall_end = quiet.platform.now;
  ASSERT_EQ(fall_end - felled, 1000u);

  const struct {
    std::uint32_t release;
    std::uint32_t fall_takes;
    Scene after;
  } cases[] = {
      // In the last step of play: it does nothing, and the tree falls in full.
      {felled - 1, 1000, Scene::result},
      // After that step: the fall's first pause, which skips to the last frame.
      {felled, 200, Scene::result},
      // In the fall's last pause: the last frame once more, then the pay.
      {fall_end - 1, 1100, Scene::result},
      // After the fall: on the pay screen, which it leaves for the title.
      {fall_end, 1000, Scene::title},
  };
  for (const auto& c : cases) {
    LoadedGame g;
    g.aim_at({ideal});
    g.platform.release_at(c.release, MouseButton::left);
    g.play_round();
    // A pause of the fall lasts 100 ms: ten make 1000, a skip after the first frame leaves two,
    // and one more frame makes 1100. This is checked before the extra pump below, which may move
    // the clock.
    EXPECT_EQ(g.platform.now - felled, c.fall_takes) << "release at " << c.release;
    // A release at the very tick the fall ends is still undelivered when the round returns. One
    // more pump hands it to the pay screen.
    if (c.after == Scene::title) g.platform.pump(g.game);
    EXPECT_EQ(g.game.record().scene, c.after) << "release at " << c.release;
  }
}

TEST_F(Round, LeftReleasesDuringPlayChangeNothing) {
  const auto play = [&](bool with_clicks) {
    LoadedGame fresh;
    auto& [p, s, g] = fresh;
    fresh.aim_at({{180, 100}, ideal});
    if (with_clicks) {
      // The step of 37 is odd, so middle and left releases alternate. The last comes at 8991 ms,
      // while the thirteenth hit fells the tree at 750 + 12 * 800 = 10350, so none reaches the
      // fall, where a left release would skip frames.
      for (std::uint32_t t = 0; t < 9000; t += 37) {
        p.release_at(p.now + t, t % 2 ? MouseButton::left : MouseButton::middle);
      }
    }
    // Called directly on the title, this starts the round, and the record is read as soon as it
    // returns: the whole round is played inside the call.
    g.on_release(MouseButton::left);
    return std::pair{g.record(), s};
  };
  const auto [quiet, quiet_surface] = play(false);
  const auto [busy, busy_surface] = play(true);
  EXPECT_EQ(busy.score, quiet.score);
  EXPECT_EQ(busy.legend, quiet.legend);
  EXPECT_EQ(busy.notch, quiet.notch);
  EXPECT_EQ(differences(busy_surface, quiet_surface, 0, 0, 255, 211), "");
}

TEST_F(Round, TheSwingBeginsWithTheRoundAndEndsAsTheTreeFalls) {
  const std::string begin = "begin /opt/game/tobaru-hit.wav /opt/game/tobaru-suka.wav";
  const std::string hit = "play /opt/game/tobaru-hit.wav";
  aim_at({{20, 20}, {175, 120}});  // a miss, then hits on one row
  std::vector<std::string> at_the_fall;
  platform.on_pump = [&](InputHandlers&) {
    // Copies the calls at the first pause of the fall, so an "end" that came later would be
    // missing from the copy.
    if (game.record().scene == Scene::falling && at_the_fall.empty()) {
      at_the_fall = platform.sound_calls;
    }
  };
  EXPECT_TRUE(platform.sound_calls.empty()) << "nothing sounds on the title";
  play_round();
  std::vector<std::string> round{begin, "play /opt/game/tobaru-suka.wav"};
  round.insert(round.end(), 12, hit);
  round.emplace_back("end");
  EXPECT_EQ(at_the_fall, round) << "ended before the fall's first frame";
  EXPECT_EQ(platform.sound_calls, round) << "the result screen plays nothing";
  game.on_release(MouseButton::left);  // back to the title
  play_round();
  ASSERT_GT(platform.sound_calls.size(), round.size());
  // The platform's list keeps growing over both rounds, so the entry just past the first round's
  // calls is the second round's first.
  EXPECT_EQ(platform.sound_calls[round.size()], begin) << "every round begins again";
  EXPECT_EQ(platform.sound_calls.back(), "end");
}

TEST(RoundSounds, WithoutAProgramDirectoryNoFileIsNamed) {
  LoadedGame fresh;
  // Emptied after the game has loaded, so the round must ask for the directory itself. The two
  // spaces in "begin  " are the separators before two empty names.
  fresh.platform.directory.clear();
  fresh.aim_at({{20, 20}});
  fresh.play_until_closed(fresh.platform.now + first_stroke + 10);
  // Empty names, which play nothing: never a file in the working directory.
  EXPECT_EQ(fresh.platform.sound_calls, (std::vector<std::string>{"begin  ", "play "}));
}

}  // namespace
