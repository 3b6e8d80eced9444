#pragma once

// A second client of the X server that clicks the left button through XTest,
// as a player's mouse would. Kept apart from the game's headers, which Xlib's
// names would clash with.
// Lets threads use Xlib at all; called before any connection is opened.
void prepare_threads_for_x();

class ClickInjector {
 public:
  ClickInjector();
  ~ClickInjector();
  ClickInjector(const ClickInjector&) = delete;
  ClickInjector& operator=(const ClickInjector&) = delete;

  bool connected() const { return display_ != nullptr; }
  // Presses and releases, and returns once the server has taken both.
  void click_and_sync();

 private:
  void* display_ = nullptr;
};
