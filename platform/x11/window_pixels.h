#pragma once

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Window;
struct XServer;
struct SDL_Rect;

// Where the presenter's pixels go and how they reach the X server: SDL's
// window surface when SDL knows the display's pixel format, else an image of
// our own in the format of the visual the server offers (30-bit deep colour).
class WindowPixels {
 public:
  // What the window's display can show; null, with a sentence for the user
  // naming the display's depth, when the game has no way to convert to it.
  static std::unique_ptr<WindowPixels> open(SDL_Window* window, const XServer& x, int scale,
                                            std::string& error);
  virtual ~WindowPixels() = default;

  // Converts `from` of `source` (XBGR8888) into the window's pixels with its
  // top-left corner at client pixel (x, y), each pixel a scale x scale square.
  virtual void draw(const SDL_Surface& source, const SDL_Rect& from, int x, int y) = 0;
  // Shows the client pixels of `box` drawn so far.
  virtual void show(const SDL_Rect& box) = 0;
  // Where the kept cursor's overlay is drawn in window pixels; null when the
  // pixels are in a format of our own (deep colour), which then shows none.
  virtual SDL_Surface* overlay_target() { return nullptr; }
};
