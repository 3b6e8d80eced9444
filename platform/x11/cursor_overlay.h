#pragma once

#include <optional>

#include "kept_cursor.h"

struct SDL_Surface;

// The kept cursor drawn over the presented window image (never into the
// game's surface): a crosshair over the play surface, or an arrow on its
// edge with the distance when the cursor is elsewhere.
class CursorOverlay {
 public:
  void show(const CursorMark& mark, int scale);
  void hide();
  // Whether the window needs presenting again for the overlay alone.
  bool changed() const { return changed_; }
  bool shown() const { return mark_.has_value(); }
  // Called by the presenter after the client image is in `target`.
  void draw(SDL_Surface* target);

 private:
  std::optional<CursorMark> mark_;
  int scale_ = 1;
  bool changed_ = false;
};
