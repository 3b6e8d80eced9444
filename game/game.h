#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chance.h"
#include "colour.h"
#include "game_record.h"
#include "platform.h"
#include "printed_texts.h"

class Surface;

// The title screen's legend line: the label, the amount in decimal and "円".
std::string legend_line(std::int16_t legend);

// The game: its record, the scene flow and the screens. It draws only on the
// surface and reaches the machine only through the platform.
class Game final : public InputHandlers {
 public:
  Game(Platform& platform, Surface& surface);

  // Start-up: draws the title, shows the window and prepares the record.
  void on_load();
  void on_release(MouseButton button) override;
  void on_close_request() override;

  const GameRecord& record() const { return rec_; }
  // The random numbers of the cursor's throws, seeded as the game loads.
  Chance& chance() { return chance_; }

 private:
  // The screens and loops.
  void title();
  void game_start();
  void game_main();
  void resolve_stroke();
  void throw_cursor(PointXY at);
  void ending(std::int32_t Ch);
  void settle(std::int32_t Ch);
  void animation();

  // ex_print in the size Fs and weight Bf of the text's own entry.
  void ex_print(std::int16_t Ix, std::int16_t Iy, const PrintedText& Pst, Colour Cc,
                std::uint8_t Al);
  // A text put together from entries' characters (an amount, a part of the
  // gauge), in the size and weight of the entry `like`.
  void ex_print(std::int16_t Ix, std::int16_t Iy, std::string_view Pst, const PrintedText& like,
                Colour Cc, std::uint8_t Al);
  void wait(std::int32_t Bt, std::int32_t Wt);
  std::int32_t tick() { return static_cast<std::int32_t>(platform_.tick()); }

  Platform& platform_;
  Surface& surface_;
  GameRecord rec_;
  Chance chance_;
};
