#pragma once

struct SDL_Window;

// What the X server says about the pointer beyond what SDL asks it.
namespace x11 {
// Whether the server is Xwayland, where a warp only moves the server's own
// copy of the pointer. Xwayland 22.1 has no extension to ask; its input
// devices carry its name, once the compositor's seat has any.
bool xwayland(SDL_Window* window);
// Whether another client holds the pointer in an active grab: a grab of our
// own (given back at once) is refused. Only while the game holds none.
bool pointer_held_elsewhere(SDL_Window* window);
}  // namespace x11
