#include <windows.h>

#include <cstdio>

#include "backend.h"
#include "wide_text.h"

void report_start_failure(const std::string& message) {
  // Standard error reaches a console or a redirect; a player who started the
  // game from Explorer sees the box.
  std::fprintf(stderr, "marutawari: %s\n", message.c_str());
  std::fflush(stderr);
  MessageBoxW(nullptr, to_wide(message).c_str(), L"marutawari", MB_OK | MB_ICONERROR);
}
