#pragma once

#include <cstdint>
#include <optional>

#include "cursor_overlay.h"
#include "kept_cursor.h"
#include "point_xy.h"
#include "relative_motion.h"

class GameWindow;
struct SDL_Cursor;
struct SDL_MouseMotionEvent;
union SDL_Event;

// The mouse pointer: where it is and where the game puts it, in game pixels,
// and its shape (a crosshair over the play surface, an arrow elsewhere).
//
// Where a warp does not take (Xwayland, or another client's grab cuts it
// short) the game keeps the cursor itself while a round is in play: the real
// pointer is hidden and held by SDL's relative mode, the kept cursor moves by
// its motion and is drawn over the window, and releases count where it is.
class Pointer {
 public:
  explicit Pointer(GameWindow& window);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // Once, when the window shows its first frame: whether warps can be
  // trusted on this server, and the pointer's shape.
  void start();

  PointXY read();
  void warp(PointXY game);
  // For a pointer at (window_x, window_y) in the window's screen pixels.
  void update_shape(int window_x, int window_y);
  // The same for wherever the pointer is now.
  void update_shape();

  // Events and the game's waits, as the event loop sees them.
  void motion(const SDL_MouseMotionEvent& motion);
  // Whether `event` is the server's relative motion, which it takes.
  bool relative_motion(const SDL_Event& event);
  // Whether a release at (window_x, window_y) lands on the play surface.
  bool release_over_surface(int window_x, int window_y);
  // The game's swing begins or ends: the kept cursor, where there is one,
  // holds exactly while it swings.
  void swing(bool swinging, std::uint32_t now);
  // At every wait of the swing: a grab another client held may be free now.
  void retry_grab(std::uint32_t now);
  // Before the process ends: the player's pointer back, where the kept one is.
  void give_back();

  CursorOverlay& overlay() { return overlay_; }

 private:
  void detect_xwayland();
  // The kept cursor takes over from the player's pointer, where it is.
  void keep_cursor();
  // Asks for the grab of relative mode, unless it was refused too recently.
  void try_relative_mode(std::uint32_t now);
  void leave_relative_mode();
  // An absolute pointer sends nothing while relative mode holds it: the kept
  // cursor follows its positions instead, with the pointer hidden over the
  // window and free to leave it.
  void follow_positions();
  void stop_following_positions();
  // The player's pointer is the game's cursor again.
  void own_pointer();
  void show_mark();
  PointXY real_screen_position();

  GameWindow& window_;
  SDL_Cursor* crosshair_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;

  bool xwayland_ = false;
  int relative_device_ = 0;  // Xwayland's relative pointer, where it has one
  int xinput_opcode_ = 0;
  RelativeMotion relative_motion_;
  bool warps_take_ = true;  // where they do not, the game keeps the cursor in the swing
  bool swinging_ = false;
  enum class Mode : std::uint8_t {
    own,            // the player's pointer is the game's cursor
    kept_waiting,   // the game keeps the cursor; another client holds the pointer
    kept_relative,  // the game keeps the cursor; SDL's relative mode holds the pointer
    kept_positions  // the game keeps the cursor; the pointer's moves bring it back
  };
  Mode mode_ = Mode::own;
  std::optional<ScreenScale> mark_scale_;
  std::uint32_t next_grab_try_ = 0;
  KeptCursor kept_;
  CursorOverlay overlay_;
};
