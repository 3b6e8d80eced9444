#include "start_up.h"

#include <cstdlib>
#include <string>

#include "backend.h"

std::unique_ptr<Platform> start_up(const Surface& surface) {
  prepare_process();
  end_on_termination_signals();
#ifndef _WIN32
  // The game takes no text input. In the C locale Xlib's input method skips
  // loading its Compose tables, which otherwise cost a quarter of start-up.
  setenv("LC_ALL", "C", 1);
#endif

  std::string error;
  std::unique_ptr<Platform> platform = open_platform(surface, error);
  if (!platform) report_start_failure(error);
  return platform;
}
