// Windows has no signals: a console's Ctrl+C, Ctrl+Break and close, and the
// end of the session, are what ask a program to end. The game has nothing to
// save, so each ends it at once with status 0, like a right click. (A window
// closed from outside, by the taskbar or a task manager, is a close request
// and ends it the same way.)
#include <windows.h>

#include "backend.h"

namespace {

BOOL WINAPI end_at_once(DWORD) { ExitProcess(0); }

}  // namespace

void end_on_termination_signals() { SetConsoleCtrlHandler(end_at_once, TRUE); }
