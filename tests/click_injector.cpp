/*
 * Holds its own X connection from construction to destruction; connected() must be true before
 * clicking.
 */
#include "click_injector.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

ClickInjector::ClickInjector() : display_(XOpenDisplay(nullptr)) {}

ClickInjector::~ClickInjector() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void ClickInjector::click_and_sync() {
  auto* d = static_cast<Display*>(display_);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  // Xlib buffers requests, so this flushes both events and waits for the server to process them.
  XSync(d, False);
}

void prepare_threads_for_x() { XInitThreads(); }
