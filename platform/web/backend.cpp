// What the browser backend gives the composition root (backend.h).
#include "backend.h"

#include "error_line.h"
#include "page_bridge.h"
#include "web_platform.h"

// A page is started by the browser, with nothing of a process to put right.
void prepare_process() {}

std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error) {
  if (!page_bridge::can_draw()) {
    error = "this browser cannot draw the game: it offers no 2D canvas";
    return nullptr;
  }
  return std::make_unique<WebPlatform>(surface);
}

// A page has no message boxes of its own: the message takes the window's place.
void report_start_failure(const std::string& message) {
  error_line(message);
  page_bridge::start_failed(message);
}

// A page gets no signals: the browser ends it by closing the tab.
void end_on_termination_signals() {}
