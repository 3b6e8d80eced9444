/*
 * Prepares the process before opening the platform, and reports the error text if opening fails.
 */
#include "start_up.h"

#include <string>

#include "backend.h"

std::unique_ptr<Platform> start_up(const Surface& surface) {
  prepare_process();
  end_on_termination_signals();

  std::string error;
  std::unique_ptr<Platform> platform = open_platform(surface, error);
  if (!platform) report_start_failure(error);
  return platform;
}
