// What the Windows backend gives the composition root (backend.h).
#include "backend.h"

#include <windows.h>

#include "error_line.h"
#include "wide_text.h"
#include "windows_platform.h"

// However it was started (Explorer, a shortcut, a script, a console): no
// error boxes of Windows' own for a missing drive or file, and DLLs loaded
// from the system's folders only, never from the current directory.
void prepare_process() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  SetDllDirectoryW(L"");
}

namespace {

BOOL WINAPI end_at_once(DWORD) { ExitProcess(0); }

}  // namespace

// Windows has no signals: a console's Ctrl+C, Ctrl+Break and close, and the
// end of the session, are what ask a program to end. The game has nothing to
// save, so each ends it at once with status 0, like a right click. (A window
// closed from outside, by the taskbar or a task manager, is a close request
// and ends it the same way.)
void end_on_termination_signals() { SetConsoleCtrlHandler(end_at_once, TRUE); }

std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error) {
  return WindowsPlatform::create(surface, error);
}

void report_start_failure(const std::string& message) {
  // Standard error reaches a console or a redirect; a player who started the
  // game from Explorer sees the box.
  error_line(message);
  MessageBoxW(nullptr, to_wide(message).c_str(), L"marutawari", MB_OK | MB_ICONERROR);
}
