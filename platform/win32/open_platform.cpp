#include "backend.h"
#include "windows_platform.h"

std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error) {
  return WindowsPlatform::create(surface, error);
}
