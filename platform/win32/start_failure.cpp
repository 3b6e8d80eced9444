#include <windows.h>

#include "backend.h"
#include "error_line.h"
#include "wide_text.h"

void report_start_failure(const std::string& message) {
  // Standard error reaches a console or a redirect; a player who started the
  // game from Explorer sees the box.
  error_line(message);
  MessageBoxW(nullptr, to_wide(message).c_str(), L"marutawari", MB_OK | MB_ICONERROR);
}
